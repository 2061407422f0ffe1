// root_glyph.cpp - roots' glyphs drawn larger than their cells.

#include "root_glyph.h"

#include "qxshare.h"

std::vector<DWORD> GlyphPixels(HDC dc, WORD rootChar, DWORD ground, LONG colour, int w, int h) {
    const HDC small = CreateCompatibleDC(dc);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
    const HGDIOBJ old = SelectObject(small, bitmap);
    PatBlt(small, 0, 0, w, h, ground);
    ShowFont(small, 0, 0, rootChar, colour);
    SelectObject(small, old);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    GetDIBits(small, bitmap, 0, static_cast<UINT>(h), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(small);
    return pixels;
}

void DrawMasked(HDC dc, int x, int y, int w, int h, int scale, const std::vector<DWORD> &mask,
                const std::vector<DWORD> &colours) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    StretchDIBits(dc, x, y, w * scale, h * scale, 0, 0, w, h, mask.data(), &info, DIB_RGB_COLORS,
                  SRCAND);
    StretchDIBits(dc, x, y, w * scale, h * scale, 0, 0, w, h, colours.data(), &info, DIB_RGB_COLORS,
                  SRCPAINT);
}

void DrawLargeGlyph(HDC dc, int x, int y, WORD rootChar, int scale) {
    const DWORD cell = GetFontSize();
    const int w = LOWORD(cell);
    const int h = HIWORD(cell);
    if (w == 0 || h == 0)
        return;
    const std::vector<DWORD> mask = GlyphPixels(dc, rootChar, WHITENESS, 0, w, h);
    const std::vector<DWORD> colours = GlyphPixels(dc, rootChar, BLACKNESS, -1, w, h);
    DrawMasked(dc, x, y, w, h, scale, mask, colours);
}
