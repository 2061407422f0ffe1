// gdi_unit_test.cpp - explicit checks of GDI rules beside the goldens: object lifetimes, window
// DCs and their clip, text measurement, bounds of DIB reads, and arguments far outside any
// bitmap (these run under ASan too).
#include <windows.h>

#include "gdi/dib.h"
#include "gdi/fonts.h"
#include "gdi/gdi_window_dc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

struct MemoryCanvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    MemoryCanvas(int w, int h) : bitmap(CreateBitmap(w, h, 1, 32, nullptr)) {
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~MemoryCanvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

TEST(GdiObjects, StockObjectsSurviveDeletion) {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    LOGPEN description{};
    EXPECT_EQ(GetObjectA(pen, sizeof description, &description), int{sizeof description});
    EXPECT_EQ(description.lopnColor, 0u);
    EXPECT_EQ(GetObjectType(GetStockObject(NULL_BRUSH)), DWORD{OBJ_BRUSH});
}

TEST(GdiObjects, SelectedObjectIsDeletedWhenDeselected) {
    MemoryCanvas canvas(4, 4);
    HPEN pen = CreatePen(PS_SOLID, 1, 0xFF);
    HGDIOBJ old = SelectObject(canvas.dc, pen);
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_EQ(GetObjectType(pen), DWORD{OBJ_PEN}); // still the DC's pen
    SelectObject(canvas.dc, old);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_EQ(SelectObject(canvas.dc, pen), nullptr); // a stale handle is refused
}

TEST(GdiObjects, BitmapLivesInOneDcAtATime) {
    MemoryCanvas canvas(4, 4);
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(other, canvas.bitmap), nullptr);
    EXPECT_FALSE(DeleteObject(other)); // a DC is no object for DeleteObject
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_FALSE(DeleteDC(other));
}

TEST(GdiObjects, MonochromeBitmapDescription) {
    const BYTE bits[2 * 3] = {0xA0, 0, 0x50, 0, 0xFF, 0};
    HBITMAP mono = CreateBitmap(5, 3, 1, 1, bits);
    BITMAP info{};
    ASSERT_EQ(GetObjectA(mono, sizeof info, &info), int{sizeof info});
    EXPECT_EQ(info.bmWidthBytes, 2); // rows padded to 16 bits
    EXPECT_EQ(info.bmBitsPixel, 1);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, mono);
    EXPECT_EQ(GetPixel(dc, 0, 0), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 1, 0), 0u);
    EXPECT_EQ(GetPixel(dc, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(GetPixel(dc, 5, 0), CLR_INVALID);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(mono);
}

TEST(GdiObjects, ImpossibleSizesFail) {
    EXPECT_EQ(CreateBitmap(-1, 4, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(100000, 100000, 1, 32, nullptr), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, INT_MAX, INT_MAX), nullptr);
    EXPECT_EQ(CreateBitmap(4, 4, 1, 8, nullptr), nullptr); // depths qxwin does not keep
    EXPECT_EQ(GetObjectType(CreateBitmap(0, 5, 1, 1, nullptr)), DWORD{OBJ_BITMAP});
}

TEST(GdiWindowDc, DrawsIntoTheClipUnionOnce) {
    auto pixels = std::make_shared<qx::gdi::WindowPixels>();
    pixels->width = 20;
    pixels->height = 10;
    pixels->pixels.assign(200, 0);
    const RECT clip[2] = {{2, 2, 8, 8}, {6, 2, 12, 5}};
    HDC dc = qx::gdi::gdi_window_dc_create(pixels, clip);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetBkColor(dc), 0xFFFFFFu);
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetObjectType(dc), DWORD{OBJ_DC});
    PatBlt(dc, 0, 0, 20, 10, DSTINVERT);
    EXPECT_EQ(pixels->pixels[3 * 20 + 7], 0xFFFFFFu); // in both rectangles: inverted once
    EXPECT_EQ(pixels->pixels[3 * 20 + 11], 0xFFFFFFu);
    EXPECT_EQ(pixels->pixels[6 * 20 + 11], 0u);
    EXPECT_EQ(pixels->pixels[9 * 20 + 19], 0u);
    EXPECT_EQ(GetPixel(dc, 15, 8), CLR_INVALID); // outside the clip
    ASSERT_TRUE(qx::gdi::gdi_window_dc_set_clip(dc, {}));
    PatBlt(dc, 0, 0, 20, 10, DSTINVERT);
    EXPECT_EQ(pixels->pixels[9 * 20 + 19], 0xFFFFFFu);
    EXPECT_EQ(pixels->pixels[3 * 20 + 7], 0u);
    EXPECT_FALSE(DeleteDC(dc)); // window DCs are released, not deleted
    EXPECT_TRUE(qx::gdi::gdi_window_dc_release(dc));
    EXPECT_FALSE(qx::gdi::gdi_window_dc_release(dc));
    EXPECT_FALSE(qx::gdi::gdi_window_dc_set_clip(dc, {}));
}

TEST(GdiWindowDc, CompatibleBitmapsAreColour) {
    auto pixels = std::make_shared<qx::gdi::WindowPixels>();
    pixels->width = 4;
    pixels->height = 4;
    pixels->pixels.assign(16, 0);
    HDC dc = qx::gdi::gdi_window_dc_create(pixels, {});
    HBITMAP bitmap = CreateCompatibleBitmap(dc, 8, 8);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    DeleteObject(bitmap);
    qx::gdi::gdi_window_dc_release(dc);
}

// A 4-bit DIB of 8 x 4 whose block ends inside its third row.
TEST(GdiDib, TruncatedBitsDrawOnlyWhatExists) {
    MemoryCanvas canvas(8, 4);
    std::vector<uint8_t> header(40 + 16 * 4, 0);
    BITMAPINFOHEADER h{};
    h.biSize = 40;
    h.biWidth = 8;
    h.biHeight = -4; // top-down
    h.biPlanes = 1;
    h.biBitCount = 4;
    std::memcpy(header.data(), &h, sizeof h);
    header[40 + 4 * 1 + 2] = 0xFF; // entry 1 red
    const auto dib = qx::gdi::dib_parse(header.data(), DIB_RGB_COLORS);
    ASSERT_TRUE(dib);
    // Rows are 4 bytes; the block holds two rows and two bytes (four pixels) of the third.
    auto bits = std::make_unique<uint8_t[]>(10);
    std::memset(bits.get(), 0x11, 10);
    EXPECT_EQ(
        qx::gdi::dib_stretch(canvas.dc, 0, 0, 8, 4, 0, 0, 8, 4, *dib, {bits.get(), 10}, SRCCOPY),
        4);
    EXPECT_EQ(GetPixel(canvas.dc, 7, 1), 0x0000FFu);
    EXPECT_EQ(GetPixel(canvas.dc, 3, 2), 0x0000FFu);
    EXPECT_EQ(GetPixel(canvas.dc, 4, 2), 0xFFFFFFu); // not in the block: untouched
    EXPECT_EQ(GetPixel(canvas.dc, 0, 3), 0xFFFFFFu);
    // Stretched far beyond the canvas, and an empty block.
    EXPECT_EQ(qx::gdi::dib_stretch(canvas.dc, -INT_MAX, -INT_MAX, INT_MAX, INT_MAX, 0, 0, 8, 4,
                                   *dib, {bits.get(), 10}, SRCCOPY),
              4);
    EXPECT_EQ(qx::gdi::dib_stretch(canvas.dc, 0, 0, 8, 4, 0, 0, 8, 4, *dib, {}, SRCCOPY), 4);
}

TEST(GdiDib, UnusableHeadersAreRefused) {
    struct {
        BITMAPINFOHEADER h;
        RGBQUAD colors[256];
    } info{};
    BITMAPINFOHEADER &h = info.h;
    h.biSize = 40;
    h.biWidth = 4;
    h.biHeight = 4;
    h.biPlanes = 1;
    h.biBitCount = 16;
    EXPECT_FALSE(qx::gdi::dib_parse(&info, DIB_RGB_COLORS));
    h.biBitCount = 8;
    h.biCompression = 1; // run-length encoded
    EXPECT_FALSE(qx::gdi::dib_parse(&info, DIB_RGB_COLORS));
    h.biCompression = BI_RGB;
    h.biSize = 20;
    EXPECT_FALSE(qx::gdi::dib_parse(&info, DIB_RGB_COLORS));
    h.biSize = 40;
    EXPECT_FALSE(qx::gdi::dib_parse(&info, DIB_PAL_COLORS));
    EXPECT_TRUE(qx::gdi::dib_parse(&info, DIB_RGB_COLORS));
}

TEST(GdiBounds, ArgumentsFarOutsideTouchNothingOutside) {
    MemoryCanvas canvas(16, 16);
    HPEN wide = CreatePen(PS_SOLID, INT_MAX, 0xFF);
    HGDIOBJ old = SelectObject(canvas.dc, wide);
    const POINT far_points[3] = {{INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
    EXPECT_TRUE(Rectangle(canvas.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX));
    EXPECT_TRUE(Ellipse(canvas.dc, -100000000, -100000000, 100000000, 100000000));
    EXPECT_TRUE(RoundRect(canvas.dc, -1000, -1000, 1000, 1000, INT_MAX, INT_MIN));
    EXPECT_TRUE(Pie(canvas.dc, -70000, -70000, 70000, 70000, 1, 0, 0, 1));
    EXPECT_TRUE(Polygon(canvas.dc, far_points, 3));
    SelectObject(canvas.dc, old);
    DeleteObject(wide);
    EXPECT_TRUE(MoveToEx(canvas.dc, INT_MIN, INT_MIN, nullptr));
    EXPECT_TRUE(LineTo(canvas.dc, INT_MAX, INT_MAX));
    EXPECT_TRUE(PatBlt(canvas.dc, INT_MIN, INT_MIN, INT_MAX, INT_MAX, PATCOPY));
    EXPECT_TRUE(PatBlt(canvas.dc, INT_MAX, INT_MAX, INT_MIN, INT_MIN, DSTINVERT));
    EXPECT_TRUE(BitBlt(canvas.dc, -5, -5, INT_MAX, INT_MAX, canvas.dc, INT_MIN, INT_MAX, SRCCOPY));
    EXPECT_TRUE(TextOutA(canvas.dc, INT_MAX - 3, INT_MIN, "ab", 2));
    EXPECT_EQ(SetPixel(canvas.dc, INT_MIN, 0, 0), CLR_INVALID);
    EXPECT_FALSE(Polygon(canvas.dc, far_points, 1));
}

TEST(GdiText, ExtentOfBig5TextInThePinnedFont) {
    setenv("QX_FONTS", "unifont", 1);
    MemoryCanvas canvas(64, 20);
    LOGFONTA lf{};
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof lf, &lf);
    EXPECT_EQ(lf.lfHeight, 16);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfCharSet, CHINESEBIG5_CHARSET);
    EXPECT_EQ(lf.lfPitchAndFamily, FIXED_PITCH | FF_MODERN);
    lf.lfHeight = 16;
    lf.lfWidth = 8;
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ old = SelectObject(canvas.dc, font);
    SIZE size{};
    // 中 (A4 A4), a backslash, and A: a Big5 trail byte may be any byte of 0x40 and up.
    ASSERT_TRUE(GetTextExtentPointA(canvas.dc, "\xa4\xa4\\A", 4, &size));
    EXPECT_EQ(size.cx, 16 + 8 + 8);
    EXPECT_EQ(size.cy, 16);
    ASSERT_TRUE(GetTextExtentPointA(canvas.dc, "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    RECT r{0, 0, 40, 100};
    // Two characters fit a 40-pixel line; the third wraps between double-byte characters.
    EXPECT_EQ(DrawTextA(canvas.dc, "\xa4\xa4\xa4\xe5\xa6\x72", -1, &r, DT_WORDBREAK | DT_CALCRECT),
              32);
    EXPECT_EQ(r.bottom, 32);
    SelectObject(canvas.dc, old);
    DeleteObject(font);
}

// QX_TEXT=hidden: the same calls, the same extents and results, and not one pixel touched,
// opaque background included; without it the same text paints.
TEST(GdiText, HiddenTextMeasuresButPaintsNothing) {
    setenv("QX_FONTS", "unifont", 1);
    static const char text[] = "\xa4\xa4\x41"; // 中 A
    MemoryCanvas canvas(64, 20);
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, RGB(0, 0, 255));
    const auto white = [&] {
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 64; ++x)
                if (GetPixel(canvas.dc, x, y) != RGB(255, 255, 255))
                    return false;
        return true;
    };
    RECT r{0, 0, 64, 20};
    setenv("QX_TEXT", "hidden", 1);
    EXPECT_TRUE(TextOutA(canvas.dc, 2, 2, text, 3));
    EXPECT_EQ(DrawTextA(canvas.dc, text, -1, &r, DT_LEFT), 16);
    SIZE hidden{};
    GetTextExtentPointA(canvas.dc, text, 3, &hidden);
    EXPECT_TRUE(white());
    unsetenv("QX_TEXT");
    SIZE shown{};
    GetTextExtentPointA(canvas.dc, text, 3, &shown);
    EXPECT_EQ(hidden.cx, shown.cx);
    EXPECT_TRUE(TextOutA(canvas.dc, 2, 2, text, 3));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), RGB(0, 0, 255)); // the opaque background
    EXPECT_FALSE(white());
}

// Line counts as Windows lays them out: a word longer than the line is not broken, blanks at a
// break are dropped, empty lines count, and DT_CALCRECT gives the widest line's width. The
// system font's letters are 8 pixels wide, its spaces 4.
TEST(GdiText, DrawTextLinesAsWindowsBreaksThem) {
    setenv("QX_FONTS", "unifont", 1);
    MemoryCanvas canvas(8, 8);
    struct {
        const char *text;
        int lines;
        LONG right;
    } const cases[] = {
        {"ab abcdefghijklmnopqrstuvwxyz cd", 3, 26 * 8},
        {"aaaa bbbb cccc dddd", 2, 8 * 8 + 4},
        {"a  b", 1, 2 * 8 + 2 * 4},
        {"   lead", 1, 4 * 8 + 3 * 4},
        {"x\r\ny\n\nz", 4, 8},
        {"", 1, 0},
    };
    for (const auto &c : cases) {
        RECT r{0, 0, 80, 0};
        EXPECT_EQ(DrawTextA(canvas.dc, c.text, -1, &r, DT_WORDBREAK | DT_CALCRECT), 16 * c.lines)
            << c.text;
        EXPECT_EQ(r.right, c.right) << c.text;
    }
}

// A rectangle reaching the ends of int's range: its width, the centred line's place and the
// measured edges are worked out without overflow.
TEST(GdiText, DrawTextKeepsToIntsRangeAtItsEnds) {
    setenv("QX_FONTS", "unifont", 1);
    MemoryCanvas canvas(64, 20);
    RECT measured{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX};
    EXPECT_EQ(DrawTextA(canvas.dc, "abcdef", -1, &measured, DT_SINGLELINE | DT_CALCRECT), 16);
    EXPECT_EQ(measured.right, INT_MAX);
    EXPECT_EQ(measured.bottom, INT_MAX);
    // The whole range, centred: the line straddles x 0, its right half on the canvas.
    RECT wide{INT_MIN, 0, INT_MAX, 20};
    EXPECT_EQ(DrawTextA(canvas.dc, "WW", -1, &wide, DT_SINGLELINE | DT_CENTER), 16);
    bool painted = false;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 8; ++x)
            painted = painted || GetPixel(canvas.dc, x, y) != RGB(255, 255, 255);
    EXPECT_TRUE(painted);
}

// The drill's grid: a font of height h and width h / 2 advances by h for a double-byte
// character and h / 2 for a single byte, in every face the package names (unpinned: with the
// installed stand-ins, or Unifont without them).
TEST(GdiText, GridFontsAdvanceByTheirSize) {
    unsetenv("QX_FONTS");
    MemoryCanvas canvas(8, 8);
    for (const char *face : {"\xb2\xd3\xa9\xfa\xc5\xe9", "\xbc\xd0\xb7\xa2\xc5\xe9", "Fixedsys"}) {
        for (LONG h : {12, 16, 20, 24}) {
            LOGFONTA lf{};
            GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof lf, &lf);
            std::strcpy(lf.lfFaceName, face);
            lf.lfHeight = h;
            lf.lfWidth = h / 2;
            HFONT font = CreateFontIndirectA(&lf);
            HGDIOBJ old = SelectObject(canvas.dc, font);
            SIZE wide{}, narrow{};
            GetTextExtentPointA(canvas.dc, "\xa4\xa4", 2, &wide);
            GetTextExtentPointA(canvas.dc, "x", 1, &narrow);
            EXPECT_EQ(wide.cx, h) << face << " " << h;
            EXPECT_EQ(wide.cy, h) << face << " " << h;
            EXPECT_EQ(narrow.cx, h / 2) << face << " " << h;
            SelectObject(canvas.dc, old);
            DeleteObject(font);
        }
    }
}

TEST(GdiText, FontsNoObjectHoldsAreLetGoPastAFewDozen) {
    LOGFONTA held{};
    held.lfHeight = 1000;
    const std::shared_ptr<qx::gdi::RealizedFont> kept = qx::gdi::font_realize(held);
    LOGFONTA dropped{};
    dropped.lfHeight = 1001;
    const std::weak_ptr<qx::gdi::RealizedFont> gone = qx::gdi::font_realize(dropped);
    for (LONG height = 1002; height < 1200; ++height) {
        LOGFONTA other{};
        other.lfHeight = height;
        qx::gdi::font_realize(other);
    }
    EXPECT_TRUE(gone.expired());
    EXPECT_EQ(qx::gdi::font_realize(held), kept); // still the same realisation
}

TEST(GdiText, AliasTableSendsChineseFacesToTheirFreeFaces) {
    unsetenv("QX_FONTS");
    LOGFONTA lf{};
    std::strcpy(lf.lfFaceName, "\xb2\xd3\xa9\xfa\xc5\xe9"); // 細明體
    const std::string ming = qx::gdi::font_face_file(lf);
    std::strcpy(lf.lfFaceName, "\xbc\xd0\xb7\xa2\xc5\xe9"); // 標楷體
    const std::string kai = qx::gdi::font_face_file(lf);
    std::strcpy(lf.lfFaceName, "Fixedsys");
    const std::string fixed = qx::gdi::font_face_file(lf);
    EXPECT_NE(fixed.find("unifont"), std::string::npos);
    // Each face goes to its own font when installed, else to Unifont.
    EXPECT_TRUE(ming.find("uming") != std::string::npos || ming == fixed);
    EXPECT_TRUE(kai.find("ukai") != std::string::npos || kai == fixed);
    setenv("QX_FONTS", "unifont", 1);
    std::strcpy(lf.lfFaceName, "\xbc\xd0\xb7\xa2\xc5\xe9");
    EXPECT_EQ(qx::gdi::font_face_file(lf), fixed);
}

} // namespace
