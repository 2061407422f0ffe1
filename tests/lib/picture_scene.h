// picture_scene.h - a whole test scene of 640 x 442 as picture script files: shapes in every
// kind, fonts and text with root characters, an embedded 4-bit BMP, a BMP file, a sub-picture
// and a picture file, written into the current directory; and the glyph sheet it is drawn with.
#pragma once

#include "picture_builder.h"
#include "root_font_image.h"

#include <fstream>
#include <string>

namespace qxtest {

inline void WriteSceneFile(const std::string &name, const Bytes &bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// A w x h image of bitCount 4 or 8 in a pattern of bands, each row different.
inline DibImage BandedImage(int w, int h, uint16_t bitCount) {
    DibImage dib;
    dib.width = w;
    dib.height = h;
    dib.bitCount = bitCount;
    const unsigned entries = 1U << bitCount;
    for (unsigned k = 0; k < entries; ++k)
        dib.colours.push_back((k * 0x1F3D5B) & 0xFFFFFF);
    const size_t stride = (static_cast<size_t>(w) * bitCount + 31) / 32 * 4;
    dib.bits.assign(stride * static_cast<size_t>(h), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned value = static_cast<unsigned>(x / 4 + y) % (bitCount == 4 ? 16 : 256);
            uint8_t &byte =
                dib.bits[static_cast<size_t>(y) * stride + static_cast<size_t>(x) * bitCount / 8];
            byte = bitCount == 4 ? static_cast<uint8_t>(byte | value << (x % 2 == 0 ? 4 : 0))
                                 : static_cast<uint8_t>(value);
        }
    return dib;
}

// 16 x 16 glyphs, 32 to a sheet row: a frame in ink 1, a cross in ink 2, a dot in ink 3, and the
// root number's low bits as a row of ink-3 pixels, so that every cell differs.
inline GlyphSheetImage SceneGlyphSheet() {
    GlyphSheetImage sheet;
    sheet.w = 16;
    sheet.h = 16;
    sheet.sheetW = 16 * 32;
    sheet.sheetH = 16 * 4;
    sheet.pixels.assign(sheet.sheetW * sheet.sheetH, 0);
    for (unsigned y = 0; y < sheet.sheetH; ++y)
        for (unsigned x = 0; x < sheet.sheetW; ++x) {
            const unsigned cx = x % 16, cy = y % 16, cell = y / 16 * 32 + x / 16;
            uint8_t value = 0;
            if (cx == 1 || cx == 14 || cy == 1 || cy == 14)
                value = 1;
            else if (cx == cy || cx + cy == 15)
                value = 2;
            else if (cy == 12 && cx >= 3 && cx < 11 && (cell >> (cx - 3) & 1) != 0)
                value = 3;
            sheet.At(x, y) = value;
        }
    return sheet;
}

// Writes scene.dat (the picture to draw), inner.dat and photo.bmp.
inline void WriteScene() {
    Picture inner;
    inner.Add(Pen('U', 0, 1)).Add(Brush('S')).Add(Oval(0, 0, 120, 80)).Add(TextColour('C'));
    inner.Add(Text(20, 30, "內部圖檔"));
    WriteSceneFile("inner.dat", inner.File());
    WriteSceneFile("photo.bmp", BandedImage(64, 48, 8).File());

    Picture sub;
    sub.Add(Pen('J', 0, 2)).Add(Brush('Z')).Add(Box(0, 0, 150, 90)).Add(FontSize(20));
    sub.Add(Text(10, 10, "子圖\xFA\x41")).Add(Pen('P')).Add(Line(0, 89, 149, 0));

    Picture scene;
    scene.Add(Pen('D')).Add(Brush('H')).Add(Box(0, 0, 640, 442));
    scene.Add(Pen('C', 0, 2)).Add(Brush('Y')).Add(RoundBox(20, 20, 300, 200, 24, 24));
    scene.Add(Pen('R')).Add(Brush('B')).Add(Oval(40, 40, 140, 120));
    scene.Add(Pen('G', 2, 1)).Add(Op(7, {160, 40, 280, 160, 280, 100, 220, 40}));
    scene.Add(Brush('T')).Add(Op(8, {160, 60, 260, 180, 160, 120, 260, 120}));
    scene.Add(Brush('Q')).Add(Op(9, {40, 120, 140, 190, 140, 155, 90, 120}));
    scene.Add(Pen('X')).Add(Brush('P')).Add(Points({330, 40,  350, 90,  400, 95,  360,
                                                    125, 375, 175, 330, 145, 285, 175,
                                                    300, 125, 260, 95,  310, 90}));
    scene.Add(Pen('U'));
    for (int k = 0; k < 60; ++k)
        scene.Add(Pixel(20 + 5 * k, 210));
    scene.Add(Face("細明體")).Add(FontSize(16)).Add(TextColour('D'));
    scene.Add(Text(20, 230, "穹鍵輸入法 \xFA\x40\xFA\x41\xFA\x42 ABC 123"));
    scene.Add(FontStyle(1)).Add(FontSize(24)).Add(TextColour('R'));
    scene.Add(Text(20, 260, "快 手 訓 練 \xFA\x43"));
    scene.Add(FontStyle(6)).Add(FontSize(16)).Add(TextColour('J'));
    scene.Add(Text(20, 300, "Italic underlined text"));
    scene.Add(Bitmap(420, 20, 0));
    scene.Add(BitmapFile(500, 20, "photo.bmp"));
    scene.Add(SubPicture(320, 220, 1));
    scene.Add(PictureFile(480, 320, "inner.dat"));
    scene.resources.push_back(BandedImage(64, 48, 4).File());
    scene.resources.push_back(sub.Build());
    WriteSceneFile("scene.dat", scene.File());
}

} // namespace qxtest
