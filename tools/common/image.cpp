// image.cpp - BMP and PNG reading and writing for the tools.

#include "image.h"

#include <png.h>

#include <algorithm>
#include <cstring>
#include <map>

namespace qxtool {
namespace {

uint32_t le32(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
unsigned le16(std::span<const uint8_t> b, size_t at) {
    return b[at] | b[at + 1] << 8;
}

struct DibLayout {
    uint32_t header_size = 0;
    int width = 0;
    int height = 0; // signed: negative means rows run top to bottom
    unsigned bits = 0;
    uint32_t compression = 0;
    size_t colours = 0;     // colour table entries
    size_t entry_size = 4;  // bytes per colour table entry
    size_t bits_offset = 0; // from the DIB's start
    size_t stride = 0;
};

// Reads the DIB layout the way the package's interpreter does; an empty string when usable.
std::string dib_layout(std::span<const uint8_t> dib, DibLayout &layout) {
    if (dib.size() < 12)
        return "the bitmap header is cut short";
    layout.header_size = le32(dib, 0);
    if (layout.header_size < 12 || (layout.header_size > 12 && layout.header_size < 16))
        return "bitmap header size " + std::to_string(layout.header_size) +
               " is neither 12 nor 16 and more";
    if (layout.header_size > dib.size())
        return "the bitmap header is cut short";
    if (layout.header_size == 12) {
        layout.width = static_cast<int16_t>(le16(dib, 4));
        layout.height = static_cast<int16_t>(le16(dib, 6));
        layout.bits = le16(dib, 10);
        layout.entry_size = 3;
        layout.colours = layout.bits == 24 ? 0 : size_t{1} << std::min(layout.bits, 24u);
    } else {
        layout.width = static_cast<int16_t>(le32(dib, 4) & 0xFFFF);
        layout.height = static_cast<int16_t>(le32(dib, 8) & 0xFFFF);
        layout.bits = le16(dib, 14);
        layout.compression = layout.header_size >= 20 ? le32(dib, 16) : 0;
        const uint32_t used = layout.header_size >= 36 ? le32(dib, 32) : 0;
        layout.colours = layout.bits == 24 ? 0
                         : used != 0       ? used
                                           : size_t{1} << std::min(layout.bits, 24u);
    }
    if (layout.bits != 1 && layout.bits != 4 && layout.bits != 8 && layout.bits != 24 &&
        layout.bits != 32)
        return "bitmap has " + std::to_string(layout.bits) + " bits per pixel, not 1, 4, 8 or 24";
    if (layout.bits == 32)
        layout.colours = 0;
    if (layout.compression != 0)
        return "bitmap is compressed";
    if (layout.width <= 0 || layout.height == 0)
        return "bitmap size " + std::to_string(layout.width) + " x " +
               std::to_string(layout.height) + " is empty";
    layout.bits_offset = layout.header_size + layout.colours * layout.entry_size;
    layout.stride = (static_cast<size_t>(layout.width) * layout.bits + 31) / 32 * 4;
    const size_t rows = static_cast<size_t>(std::abs(layout.height));
    if (layout.bits_offset > dib.size() || layout.stride * rows > dib.size() - layout.bits_offset)
        return "bitmap pixels (" + std::to_string(layout.stride * rows) + " bytes after " +
               std::to_string(layout.bits_offset) + ") run past its end at " +
               std::to_string(dib.size());
    return {};
}

} // namespace

std::string check_dib(std::span<const uint8_t> dib) {
    DibLayout layout;
    std::string problem = dib_layout(dib, layout);
    if (problem.empty() && layout.bits == 32)
        problem = "bitmap has 32 bits per pixel, not 1, 4, 8 or 24";
    return problem;
}

std::string check_bmp_file(std::span<const uint8_t> file) {
    if (file.size() < 14 || file[0] != 'B' || file[1] != 'M')
        return "not a BMP file (no \"BM\" signature)";
    const uint32_t size = le32(file, 2);
    if (size < 14 || size > file.size())
        return "BMP size field " + std::to_string(size) + " does not match the " +
               std::to_string(file.size()) + " bytes there";
    return check_dib(file.subspan(14, size - 14));
}

Image decode_bmp(const std::string &file, std::span<const uint8_t> bytes) {
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M')
        fail(file, 0, "not a BMP file");
    const auto dib = bytes.subspan(14);
    DibLayout layout;
    const std::string problem = dib_layout(dib, layout);
    if (!problem.empty())
        fail(file, 0, problem);
    std::vector<uint32_t> table(layout.colours);
    for (size_t i = 0; i < layout.colours; ++i) {
        const size_t at = layout.header_size + i * layout.entry_size;
        table[i] = static_cast<uint32_t>(dib[at + 2]) << 16 | dib[at + 1] << 8 | dib[at];
    }
    Image image(layout.width, std::abs(layout.height));
    for (int y = 0; y < image.height; ++y) {
        const int row = layout.height > 0 ? image.height - 1 - y : y;
        const auto line = dib.subspan(layout.bits_offset + static_cast<size_t>(row) * layout.stride,
                                      layout.stride);
        for (int x = 0; x < image.width; ++x) {
            uint32_t colour = 0;
            if (layout.bits >= 24) {
                const size_t at = static_cast<size_t>(x) * (layout.bits / 8);
                colour = static_cast<uint32_t>(line[at + 2]) << 16 | line[at + 1] << 8 | line[at];
            } else {
                const size_t bit = static_cast<size_t>(x) * layout.bits;
                const unsigned value =
                    (line[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1);
                if (value >= table.size())
                    fail(file, 0,
                         "pixel value " + std::to_string(value) + " lies beyond the colour table");
                colour = table[value];
            }
            image.at(x, y) = colour;
        }
    }
    return image;
}

bool read_indexed(const std::string &file, std::span<const uint8_t> bytes, IndexedImage &out) {
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M')
        return false;
    const auto dib = bytes.subspan(14);
    DibLayout layout;
    const std::string problem = dib_layout(dib, layout);
    if (!problem.empty())
        fail(file, 0, problem);
    if (layout.bits > 8)
        return false;
    out.width = layout.width;
    out.height = std::abs(layout.height);
    out.palette.clear();
    for (size_t i = 0; i < layout.colours; ++i) {
        const size_t at = layout.header_size + i * layout.entry_size;
        out.palette.push_back(static_cast<uint32_t>(dib[at + 2]) << 16 | dib[at + 1] << 8 |
                              dib[at]);
    }
    out.indices.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int y = 0; y < out.height; ++y) {
        const int row = layout.height > 0 ? out.height - 1 - y : y;
        const auto line = dib.subspan(layout.bits_offset + static_cast<size_t>(row) * layout.stride,
                                      layout.stride);
        for (int x = 0; x < out.width; ++x) {
            const size_t bit = static_cast<size_t>(x) * layout.bits;
            out.indices[static_cast<size_t>(y) * out.width + x] = static_cast<uint8_t>(
                (line[bit / 8] >> (8 - layout.bits - bit % 8)) & ((1u << layout.bits) - 1));
        }
    }
    return true;
}

namespace {

// The BMP file header and the 40-byte info header of an uncompressed image whose colour table
// has `table` entries.
void bmp_headers(ByteWriter &out, int width, int height, unsigned bits, size_t table) {
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    const size_t offset = 14 + 40 + table * 4;
    out.append("BM");
    out.u32(static_cast<uint32_t>(offset + stride * height));
    out.u32(0);
    out.u32(static_cast<uint32_t>(offset));
    out.u32(40);
    out.u32(static_cast<uint32_t>(width));
    out.u32(static_cast<uint32_t>(height));
    out.u16(1);
    out.u16(bits);
    out.u32(0);
    out.u32(static_cast<uint32_t>(stride * height));
    out.u32(2835);
    out.u32(2835);
    out.u32(static_cast<uint32_t>(table));
    out.u32(0);
}

} // namespace

Bytes encode_indexed_bmp(const IndexedImage &image) {
    const unsigned bits = image.palette.size() <= 16 ? 4 : 8;
    const size_t table = size_t{1} << bits;
    const size_t stride = (static_cast<size_t>(image.width) * bits + 31) / 32 * 4;
    ByteWriter out;
    bmp_headers(out, image.width, image.height, bits, table);
    for (size_t i = 0; i < table; ++i) {
        const uint32_t c = i < image.palette.size() ? image.palette[i] : 0;
        out.u8(c & 0xFF);
        out.u8((c >> 8) & 0xFF);
        out.u8((c >> 16) & 0xFF);
        out.u8(0);
    }
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const uint8_t v = image.indices[static_cast<size_t>(y) * image.width + x];
            if (bits == 8)
                row[x] = v;
            else
                row[x / 2] = static_cast<uint8_t>(row[x / 2] | v << (x % 2 == 0 ? 4 : 0));
        }
        out.append(row);
    }
    return out.bytes();
}

Bytes pack_rows(const std::vector<uint8_t> &values, int width, int height) {
    const size_t row_bytes = (static_cast<size_t>(width) + 3) / 4;
    Bytes out(row_bytes * height, 0);
    for (int y = 0; y < height; ++y) {
        uint8_t *row = out.data() + static_cast<size_t>(height - 1 - y) * row_bytes;
        for (int x = 0; x < width; ++x) {
            const unsigned v = values[static_cast<size_t>(y) * width + x] & 3u;
            row[x / 4] = static_cast<uint8_t>(row[x / 4] | v << (6 - 2 * (x % 4)));
        }
    }
    return out;
}

std::vector<uint8_t> unpack_rows(std::span<const uint8_t> packed, int width, int height) {
    const size_t row_bytes = (static_cast<size_t>(width) + 3) / 4;
    std::vector<uint8_t> values(static_cast<size_t>(width) * height, 0);
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = packed.data() + static_cast<size_t>(height - 1 - y) * row_bytes;
        for (int x = 0; x < width; ++x)
            values[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>((row[x / 4] >> (6 - 2 * (x % 4))) & 3u);
    }
    return values;
}

namespace {

void png_write_bytes(png_structp png, png_bytep data, png_size_t length) {
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void png_flush_nothing(png_structp) {}

} // namespace

Image decode_png(const std::string &file, std::span<const uint8_t> bytes) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        fail(file, 0, std::string("not a readable PNG file: ") + png.message);
    png.format = PNG_FORMAT_RGB;
    if (png.width > 32767 || png.height > 32767) {
        png_image_free(&png);
        fail(file, 0, "image too large");
    }
    std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr))
        fail(file, 0, std::string("PNG decoding failed: ") + png.message);
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    for (size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] =
            static_cast<uint32_t>(rgb[3 * i]) << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2];
    return image;
}

Image read_image(const std::string &path) {
    const Bytes bytes = read_file(path);
    if (bytes.size() >= 8 && bytes[0] == 0x89 && bytes[1] == 'P' && bytes[2] == 'N' &&
        bytes[3] == 'G')
        return decode_png(path, bytes);
    return decode_bmp(path, bytes);
}

Bytes encode_bmp(const Image &image, const std::vector<uint32_t> &palette) {
    IndexedImage indexed;
    indexed.width = image.width;
    indexed.height = image.height;
    indexed.palette = palette;
    std::map<uint32_t, uint8_t> index;
    for (size_t i = 0; i < palette.size(); ++i)
        index.emplace(palette[i], static_cast<uint8_t>(i));
    bool fits = true;
    for (const uint32_t pixel : image.pixels) {
        auto found = index.find(pixel);
        if (found == index.end()) {
            if (!palette.empty())
                fail("", 0, "the image has a colour outside the given palette");
            if (indexed.palette.size() == 256) {
                fits = false;
                break;
            }
            found = index.emplace(pixel, static_cast<uint8_t>(indexed.palette.size())).first;
            indexed.palette.push_back(pixel);
        }
        indexed.indices.push_back(found->second);
    }
    if (fits)
        return encode_indexed_bmp(indexed);
    const size_t stride = (static_cast<size_t>(image.width) * 3 + 3) / 4 * 4;
    ByteWriter out;
    bmp_headers(out, image.width, image.height, 24, 0);
    for (int y = image.height - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t c = image.at(x, y);
            row[3 * x] = c & 0xFF;
            row[3 * x + 1] = (c >> 8) & 0xFF;
            row[3 * x + 2] = (c >> 16) & 0xFF;
        }
        out.append(row);
    }
    return out.bytes();
}

Bytes encode_png(const Image &image) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info)
        fail("", 0, "cannot start a PNG encoder");
    std::vector<uint8_t> rgb(image.pixels.size() * 3);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        rgb[3 * i] = (image.pixels[i] >> 16) & 0xFF;
        rgb[3 * i + 1] = (image.pixels[i] >> 8) & 0xFF;
        rgb[3 * i + 2] = image.pixels[i] & 0xFF;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        fail("", 0, "PNG encoding failed");
    }
    png_set_write_fn(png, &out, png_write_bytes, png_flush_nothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y)
        png_write_row(png, rgb.data() + static_cast<size_t>(y) * image.width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

void write_image(const std::string &path, const Image &image) {
    const bool png = path.size() > 4 && (path.substr(path.size() - 4) == ".png" ||
                                         path.substr(path.size() - 4) == ".PNG");
    write_file(path, png ? encode_png(image) : encode_bmp(image));
}

} // namespace qxtool
