// image.h - images for the tools: BMP files (the DIB forms the package reads) and PNG files, to
// and from a plain RGB pixel array.
#pragma once

#include "tool.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qxtool {

// Pixels as 0x00RRGGBB, rows top to bottom.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    Image() = default;
    Image(int w, int h, uint32_t fill = 0)
        : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}
    uint32_t &at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Checks a DIB (header, colour table, bits) as the package's picture interpreter reads it: a
// header of 12 bytes or of 16 and more, 1, 4, 8 or 24 bits per pixel, no compression, a colour
// table and pixel rows that fit. Returns an empty string when it is sound, else what is wrong.
std::string check_dib(std::span<const uint8_t> dib);

// A whole BMP file: "BM", its size field, then a sound DIB (check_dib). Empty when sound.
std::string check_bmp_file(std::span<const uint8_t> file);

// Decodes a BMP file (any sound DIB; 32-bit too) or a PNG file, told apart by their signature.
Image read_image(const std::string &path);
Image decode_bmp(const std::string &file, std::span<const uint8_t> bytes);
Image decode_png(const std::string &file, std::span<const uint8_t> bytes);

// A paletted image: colour-table indices, rows top to bottom, and the colour table.
struct IndexedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<uint32_t> palette;
};
// The indices and colour table of a BMP file of 1, 4 or 8 bits per pixel; false for any other
// image (24-bit BMP, PNG), which the caller then reads by colour.
bool read_indexed(const std::string &file, std::span<const uint8_t> bytes, IndexedImage &out);
Bytes encode_indexed_bmp(const IndexedImage &image);

// Packed rows of 2-bit values, 4 pixels a byte, leftmost pixel in the top bits, rows bottom
// first, (width + 3) / 4 bytes a row: the glyph sheet's and the key images' pixel format.
// values are top to bottom, one per pixel.
Bytes pack_rows(const std::vector<uint8_t> &values, int width, int height);
std::vector<uint8_t> unpack_rows(std::span<const uint8_t> packed, int width, int height);

// Encodes a BMP file with a 40-byte header: 4 bits per pixel when the image has at most 16
// colours, 8 when at most 256, else 24; the colour table lists the colours in order of first
// appearance unless `palette` gives it.
Bytes encode_bmp(const Image &image, const std::vector<uint32_t> &palette = {});
Bytes encode_png(const Image &image);
// Writes BMP or PNG by the path's extension (.png, else BMP).
void write_image(const std::string &path, const Image &image);

} // namespace qxtool
