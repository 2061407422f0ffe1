// qxglyf_test.cpp - glyph sheets: file layout, image round trips, font glyphs and errors.

#include "glyph_sheet.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

GlyphSheet small_sheet() {
    GlyphSheet sheet;
    sheet.cell_width = 3;
    sheet.cell_height = 2;
    sheet.width = 6; // not a multiple of 4: packed rows of 2 bytes
    sheet.height = 2;
    sheet.values = {1, 0, 0, 2, 3, 0, /* bottom row */ 0, 0, 0, 0, 0, 3};
    sheet.colours[0] = 0xFFFFFF;
    sheet.colours[1] = 0x000080;
    sheet.colours[2] = 0xA0A0A0;
    sheet.colours[3] = 0x0000D0;
    return sheet;
}

TEST(GlyphSheet, LaysOutHeaderColoursAndPackedRowsBottomFirst) {
    const Bytes bytes = encode_sheet(small_sheet());
    const ByteReader in("g", bytes);
    EXPECT_EQ(in.u16(0), 3u);
    EXPECT_EQ(in.u16(2), 2u);
    EXPECT_EQ(in.u32(4), 40u);
    EXPECT_EQ(in.u32(8), 6u);
    EXPECT_EQ(in.u32(12), 2u);
    EXPECT_EQ(in.u16(18), 4u);
    EXPECT_EQ(in.u8(44 + 4 + 2), 0x00u); // entry 1, red
    EXPECT_EQ(in.u8(44 + 4 + 0), 0x80u); // entry 1, blue
    ASSERT_EQ(bytes.size(), 108u + 2 * 2);
    EXPECT_EQ(in.u8(108), 0x00u); // bottom row first: 0 0 0 0 | 0 3
    EXPECT_EQ(in.u8(109), 0x30u);
    EXPECT_EQ(in.u8(110), 0x42u); // top row: 1 0 0 2 | 3 0
    EXPECT_EQ(in.u8(111), 0xC0u);
}

TEST(GlyphSheet, RoundTripsThroughBmpAndPng) {
    const Bytes bytes = encode_sheet(small_sheet());
    const GlyphSheet sheet = decode_sheet("g", bytes);
    const Bytes bmp = encode_indexed_bmp(sheet_to_indexed(sheet));
    EXPECT_EQ(encode_sheet(sheet_from_image("g.bmp", bmp, 3, 2, 0xFFFFFF, {})), bytes);
    const Bytes png = encode_png(sheet_to_image(sheet));
    EXPECT_EQ(encode_sheet(
                  sheet_from_image("g.png", png, 3, 2, 0xFFFFFF, {0x000080, 0xA0A0A0, 0x0000D0})),
              bytes);
    // Without the ink order the inks are numbered by first appearance: 000080, a0a0a0, 0000d0.
    EXPECT_EQ(encode_sheet(sheet_from_image("g.png", png, 3, 2, 0xFFFFFF, {})), bytes);
}

TEST(GlyphSheet, RefusesBadImagesAndFiles) {
    Image four(4, 1, 0xFFFFFF);
    four.at(0, 0) = 1;
    four.at(1, 0) = 2;
    four.at(2, 0) = 3;
    four.at(3, 0) = 4;
    EXPECT_NE(error_of([&] {
                  sheet_from_image("four.png", encode_png(four), 1, 1, 0xFFFFFF, {});
              }).find("pixel 3,0 has colour 000004"),
              std::string::npos);
    EXPECT_NE(error_of([&] { sheet_from_image("four.png", encode_png(four), 8, 1, 0xFFFFFF, {}); }),
              "no error");
    const Bytes good = encode_sheet(small_sheet());
    Bytes cut(good.begin(), good.end() - 1);
    Bytes empty_cell = good;
    empty_cell[0] = 0;
    Bytes bits = good;
    bits[18] = 8;
    Bytes longer = good;
    longer.push_back(0);
    for (const Bytes &bytes : {cut, empty_cell, bits, longer})
        EXPECT_NE(error_of([&] { decode_sheet("g", bytes); }), "no error");
}

TEST(GlyphSheet, DrawsFontGlyphsIntoCellsWithShadow) {
    // U+0041 as an 8 x 16 glyph with one pixel set in row 0, column 0; U+4E00 16 x 16 with the
    // lowest row's last pixel set.
    const std::string hex = "0041:80000000000000000000000000000000\n"
                            "4E00:" +
                            std::string(60, '0') + "0001\n";
    const GlyphSheet sheet = sheet_from_hex("u.hex", hex, {0x4E00, 0x41}, 2, {0x1, 0x2, 0x3});
    EXPECT_EQ(sheet.width, 32);
    EXPECT_EQ(sheet.height, 32); // cells 0, 1 in the first row, cell 2 in the second
    auto at = [&](int x, int y) { return sheet.values[static_cast<size_t>(y) * sheet.width + x]; };
    EXPECT_EQ(at(16 + 15, 15), 3u);   // cell 1: lower-half stroke in ink 3
    EXPECT_EQ(at(0 + 4, 16 + 0), 1u); // cell 2: the 8-wide glyph centred, upper stroke ink 1
    EXPECT_EQ(at(0 + 5, 16 + 1), 2u); // and its shadow
    EXPECT_NE(error_of([&] {
                  sheet_from_hex("u.hex", hex, {0x4E01}, 2, {1, 2, 3});
              }).find("no glyph for U+4E01"),
              std::string::npos);
}

} // namespace
