// keyboard_image.h - KeyBoard.dat and Hand.dat built in tests, benchmarks and fuzz targets: a
// small keyboard of four keys (two sharing an image) with a hand picture per key and two hands
// at rest, and the knobs that break each rule of the formats.
#pragma once

#include "le_bytes.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qxtest {

struct KeyImageKey {
    int16_t x, y, w, h;
    uint8_t label;
    uint8_t image;
};

// A keyboard under construction. Each image holds values 0-3, top-down, at the size of its first
// key.
struct KeyboardImage {
    uint16_t width = 90;
    uint16_t height = 40;
    std::vector<KeyImageKey> keys = {
        {4, 12, 20, 20, 'q', 0},  // left third
        {34, 12, 20, 20, ' ', 0}, // no printed label, shares image 0
        {64, 12, 20, 20, 'p', 1}, // right third
        {60, 2, 8, 6, 'z', 2},    // small key near the top edge
    };
    uint32_t colours[4] = {0xFFFFFF, 0x000000, 0x4060A0, 0x20C040}; // 0x00RRGGBB
    int tableBytes = -1;                                            // T override
    int headerSize = 40;                                            // S
    uint16_t bitCount = 4;
    int pool = -1;       // P override; -1: exactly what the images need
    int imageCount = -1; // I override; -1: the images introduced
    size_t cut = 0;      // bytes removed from the end

    // Image k's pixel (x, y): 1 on the top row, 2 elsewhere for image 0, 3 for image 1, a
    // checker of 1 and 2 for image 2.
    static uint8_t Pixel(unsigned image, int x, int y) {
        if (image == 0)
            return y == 0 ? 1 : 2;
        if (image == 1)
            return 3;
        return static_cast<uint8_t>(1 + (x + y) % 2);
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        auto u16 = [&](unsigned v) { AppendU16(out, v); };
        auto u32 = [&](uint32_t v) { AppendU32(out, v); };
        u16(width);
        u16(height);
        u16(tableBytes >= 0 ? static_cast<unsigned>(tableBytes)
                            : static_cast<unsigned>(10 * keys.size()));
        for (const KeyImageKey &k : keys) {
            u16(static_cast<uint16_t>(k.x));
            u16(static_cast<uint16_t>(k.y));
            u16(static_cast<uint16_t>(k.w));
            u16(static_cast<uint16_t>(k.h));
            out.push_back(k.label);
            out.push_back(k.image);
        }
        u32(static_cast<uint32_t>(headerSize));
        u32(0); // width and height: set per key by the loader
        u32(1);
        u16(1);
        u16(bitCount);
        for (int i = 0; i < 6; ++i)
            u32(0);
        for (uint32_t c : colours) {
            out.push_back(static_cast<uint8_t>(c & 0xFF));
            out.push_back(static_cast<uint8_t>(c >> 8 & 0xFF));
            out.push_back(static_cast<uint8_t>(c >> 16 & 0xFF));
            out.push_back(0);
        }
        std::vector<uint8_t> packed;
        unsigned introduced = 0;
        size_t needed = 0;
        for (const KeyImageKey &k : keys) {
            if (k.image != introduced || k.w <= 0 || k.h <= 0)
                continue;
            ++introduced;
            const unsigned stride = (static_cast<unsigned>(k.w) + 3) / 4;
            for (int row = k.h; row-- > 0;) {
                std::vector<uint8_t> line(stride);
                for (int x = 0; x < k.w; ++x)
                    line[static_cast<unsigned>(x) / 4] =
                        static_cast<uint8_t>(line[static_cast<unsigned>(x) / 4] |
                                             Pixel(k.image, x, row) << (6 - 2 * (x % 4)));
                packed.insert(packed.end(), line.begin(), line.end());
            }
            needed += (static_cast<size_t>(k.w) + 7) / 8 * 4 * static_cast<size_t>(k.h);
        }
        u16(pool >= 0 ? static_cast<unsigned>(pool) : static_cast<unsigned>(needed));
        u16(imageCount >= 0 ? static_cast<unsigned>(imageCount) : introduced);
        out.insert(out.end(), packed.begin(), packed.end());
        out.resize(out.size() - cut);
        return out;
    }
};

struct HandImageEntry {
    int16_t x = 0, y = 0, w = 0, h = 0;
    std::vector<uint8_t> ink; // w * h, top-down, 1 = ink; empty: no picture
    int bytes = -1;           // n override
};

// The hands of KeyboardImage: entry i reaches for key i, then the left and right hand at rest.
// Each picture is a filled rectangle of ink with its top-left pixel left blank.
struct HandImage {
    std::vector<HandImageEntry> entries = {
        Entry(6, 20, 10, 12), Entry(36, 20, 10, 12), Entry(66, 20, 10, 12),
        Entry(58, 4, 6, 6),   Entry(2, 30, 20, 8),   Entry(60, 30, 20, 8),
    };
    int tableBytes = -1;
    size_t cut = 0;

    static HandImageEntry Entry(int16_t x, int16_t y, int16_t w, int16_t h) {
        HandImageEntry e{x, y, w, h, std::vector<uint8_t>(static_cast<size_t>(w * h), 1), -1};
        e.ink[0] = 0;
        return e;
    }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        auto u16 = [&](unsigned v) { AppendU16(out, v); };
        std::vector<std::vector<uint8_t>> pictures;
        for (const HandImageEntry &e : entries) {
            std::vector<uint8_t> bits;
            if (!e.ink.empty()) {
                const size_t stride = (static_cast<size_t>(e.w) + 15) / 16 * 2;
                bits.assign(stride * static_cast<size_t>(e.h), 0xFF);
                for (int y = 0; y < e.h; ++y)
                    for (int x = 0; x < e.w; ++x)
                        if (e.ink[static_cast<size_t>(y * e.w + x)])
                            bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) / 8] &=
                                static_cast<uint8_t>(~(0x80u >> (x % 8)));
            }
            pictures.push_back(bits);
        }
        u16(tableBytes >= 0 ? static_cast<unsigned>(tableBytes)
                            : static_cast<unsigned>(10 * entries.size()));
        for (size_t i = 0; i < entries.size(); ++i) {
            const HandImageEntry &e = entries[i];
            u16(static_cast<uint16_t>(e.x));
            u16(static_cast<uint16_t>(e.y));
            u16(static_cast<uint16_t>(e.w));
            u16(static_cast<uint16_t>(e.h));
            u16(e.bytes >= 0 ? static_cast<unsigned>(e.bytes)
                             : static_cast<unsigned>(pictures[i].size()));
        }
        for (size_t i = 0; i < entries.size(); ++i) {
            const HandImageEntry &e = entries[i];
            const size_t n = e.bytes >= 0 ? static_cast<size_t>(e.bytes) : pictures[i].size();
            std::vector<uint8_t> bits = pictures[i];
            bits.resize(n, 0xFF);
            out.insert(out.end(), bits.begin(), bits.end());
        }
        out.resize(out.size() - cut);
        return out;
    }
};

} // namespace qxtest
