// case_stream.h - the pixel stream that gdi_cases writes, and small RGB PNG files for goldens
// (8-bit RGB, no interlace, every row with filter 0: what png_write produces and png_read
// accepts).
#pragma once

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace gdi_cases {

struct Image {
    std::string name;
    int width = 0;
    int height = 0;
    bool text = false;
    std::vector<uint32_t> pixels; // 0x00RRGGBB, rows top-down
};

inline uint32_t get_le(const unsigned char *p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline std::optional<std::vector<Image>> read_stream(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 8 || std::memcmp(data.data(), "QXGC", 4) != 0)
        return std::nullopt;
    const uint32_t count = get_le(&data[4]);
    std::vector<Image> images;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (data.size() - at < 60)
            return std::nullopt;
        Image image;
        image.name.assign(reinterpret_cast<const char *>(&data[at]),
                          strnlen(reinterpret_cast<const char *>(&data[at]), 48));
        image.width = static_cast<int>(get_le(&data[at + 48]));
        image.height = static_cast<int>(get_le(&data[at + 52]));
        image.text = get_le(&data[at + 56]) != 0;
        at += 60;
        const size_t n = static_cast<size_t>(image.width) * static_cast<size_t>(image.height);
        if ((data.size() - at) / 4 < n)
            return std::nullopt;
        image.pixels.resize(n);
        for (size_t k = 0; k < n; ++k)
            image.pixels[k] = get_le(&data[at + 4 * k]) & 0xFFFFFF;
        at += 4 * n;
        images.push_back(std::move(image));
    }
    return images;
}

inline void put_be(std::vector<unsigned char> &out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

inline void put_chunk(std::vector<unsigned char> &out, const char *type,
                      const std::vector<unsigned char> &body) {
    put_be(out, static_cast<uint32_t>(body.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    const uLong crc = crc32(0, &out[start], static_cast<uInt>(out.size() - start));
    put_be(out, static_cast<uint32_t>(crc));
}

inline bool write_png(const std::string &path, const Image &image) {
    std::vector<unsigned char> raw;
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const uint32_t p = image.pixels[static_cast<size_t>(y) * image.width + x];
            raw.push_back(static_cast<unsigned char>(p >> 16));
            raw.push_back(static_cast<unsigned char>(p >> 8));
            raw.push_back(static_cast<unsigned char>(p));
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<unsigned char> packed(packed_size);
    if (compress2(packed.data(), &packed_size, raw.data(), static_cast<uLong>(raw.size()), 9) !=
        Z_OK)
        return false;
    packed.resize(packed_size);
    std::vector<unsigned char> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<unsigned char> header;
    put_be(header, static_cast<uint32_t>(image.width));
    put_be(header, static_cast<uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0});
    put_chunk(out, "IHDR", header);
    put_chunk(out, "IDAT", packed);
    put_chunk(out, "IEND", {});
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char *>(out.data()),
               static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(file);
}

inline uint32_t get_be(const unsigned char *p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | uint32_t{p[3]};
}

inline std::optional<Image> read_png(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), {});
    if (data.size() < 8 || data[0] != 0x89 || data[1] != 'P')
        return std::nullopt;
    Image image;
    std::vector<unsigned char> packed;
    size_t at = 8;
    while (data.size() - at >= 12) {
        const uint32_t length = get_be(&data[at]);
        if (data.size() - at - 12 < length)
            return std::nullopt;
        const unsigned char *type = &data[at + 4];
        const unsigned char *body = &data[at + 8];
        if (std::memcmp(type, "IHDR", 4) == 0 && length >= 13) {
            image.width = static_cast<int>(get_be(body));
            image.height = static_cast<int>(get_be(body + 4));
            if (body[8] != 8 || body[9] != 2 || body[12] != 0)
                return std::nullopt;
        } else if (std::memcmp(type, "IDAT", 4) == 0) {
            packed.insert(packed.end(), body, body + length);
        }
        at += 12 + length;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > 4096 || image.height > 4096)
        return std::nullopt;
    const size_t row = 1 + 3 * static_cast<size_t>(image.width);
    std::vector<unsigned char> raw(row * static_cast<size_t>(image.height));
    uLongf raw_size = static_cast<uLongf>(raw.size());
    if (uncompress(raw.data(), &raw_size, packed.data(), static_cast<uLong>(packed.size())) !=
            Z_OK ||
        raw_size != raw.size())
        return std::nullopt;
    image.pixels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; ++y) {
        const unsigned char *r = &raw[row * static_cast<size_t>(y)];
        if (r[0] != 0)
            return std::nullopt;
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<size_t>(y) * image.width + x] =
                uint32_t{r[1 + 3 * x]} << 16 | uint32_t{r[2 + 3 * x]} << 8 | r[3 + 3 * x];
    }
    return image;
}

} // namespace gdi_cases
