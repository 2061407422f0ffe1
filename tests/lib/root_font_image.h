// root_font_image.h - a glyph sheet built in tests and benchmarks, written as qxglyf.dat bytes.
#pragma once

#include "le_bytes.h"

#include <cstdint>
#include <vector>

namespace qxtest {

// A glyph sheet under construction: cells of w x h pixels, each pixel a 2-bit value (0 background,
// 1-3 ink), written as qxglyf.dat bytes (header, colour table, packed rows bottom row first).
struct GlyphSheetImage {
    uint16_t w = 4;
    uint16_t h = 4;
    unsigned sheetW = 16;
    unsigned sheetH = 8;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(16 * 8); // top-down, sheetW per row
    uint32_t ink[3] = {0x0000FF, 0x00FF00, 0xFF0000};           // table entries 1-3, 0x00RRGGBB
    uint16_t bitCount = 4;                                      // header field, for bad files

    uint8_t &At(unsigned x, unsigned y) { return pixels[y * sheetW + x]; }

    std::vector<uint8_t> Bytes() const {
        std::vector<uint8_t> out;
        auto u16 = [&](unsigned v) { AppendU16(out, v); };
        auto u32 = [&](uint32_t v) { AppendU32(out, v); };
        u16(w);
        u16(h);
        u32(40);
        u32(sheetW);
        u32(sheetH);
        u16(1);
        u16(bitCount);
        for (int k = 0; k < 6; ++k)
            u32(0); // compression, image size, resolution, colours used and important
        for (unsigned k = 0; k < 16; ++k) {
            const uint32_t colour = k >= 1 && k <= 3 ? ink[k - 1] : 0x808080;
            out.push_back(static_cast<uint8_t>(colour & 0xFF));       // blue
            out.push_back(static_cast<uint8_t>(colour >> 8 & 0xFF));  // green
            out.push_back(static_cast<uint8_t>(colour >> 16 & 0xFF)); // red
            out.push_back(0);
        }
        const unsigned packed = (sheetW + 3) / 4;
        for (unsigned row = sheetH; row-- > 0;) {
            std::vector<uint8_t> line(packed);
            for (unsigned x = 0; x < sheetW; ++x)
                line[x / 4] = static_cast<uint8_t>(line[x / 4] | (pixels[row * sheetW + x] & 3)
                                                                     << (6 - 2 * (x % 4)));
            out.insert(out.end(), line.begin(), line.end());
        }
        return out;
    }
};

} // namespace qxtest
