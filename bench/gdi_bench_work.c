/*
 * gdi_bench_work.c - the drawing workloads of the GDI benchmarks.
 */
#include "gdi_bench_work.h"

#include <stdlib.h>
#include <string.h>

#define WIDTH 640
#define HEIGHT 442

const char *const gdi_work_names[GDI_WORK_COUNT] = {
    "BitBlt_SRCCOPY_640x442", "BitBlt_B8074A_640x442", "StretchDIBits_4bpp_640x442",
    "TextOutA_Big5_20x20"};

static HDC target_dc, source_dc;
static HBITMAP target_bitmap, source_bitmap;
static HGDIOBJ old_target, old_source, old_brush, old_font;
static HBRUSH brush;
static HFONT font;
static BYTE *dib;

static int open_target(void) {
    target_dc = CreateCompatibleDC(NULL);
    target_bitmap = CreateBitmap(WIDTH, HEIGHT, 1, 32, NULL);
    if (target_dc == NULL || target_bitmap == NULL)
        return 0;
    old_target = SelectObject(target_dc, target_bitmap);
    PatBlt(target_dc, 0, 0, WIDTH, HEIGHT, WHITENESS);
    return 1;
}

static int open_source(int bits) {
    int y;
    source_dc = CreateCompatibleDC(NULL);
    source_bitmap = CreateBitmap(WIDTH, HEIGHT, 1, (UINT)bits, NULL);
    if (source_dc == NULL || source_bitmap == NULL)
        return 0;
    old_source = SelectObject(source_dc, source_bitmap);
    PatBlt(source_dc, 0, 0, WIDTH, HEIGHT, WHITENESS);
    for (y = 0; y < HEIGHT; y += 7)
        PatBlt(source_dc, (y * 13) % WIDTH, y, 40, 3, BLACKNESS);
    return 1;
}

int gdi_work_setup(int work) {
    if (!open_target())
        return 0;
    switch (work) {
    case GDI_WORK_BITBLT_SRCCOPY:
        return open_source(32);
    case GDI_WORK_BITBLT_STENCIL:
        brush = CreateSolidBrush(RGB(0, 128, 128));
        old_brush = SelectObject(target_dc, brush);
        return open_source(1);
    case GDI_WORK_DIB_4BPP: {
        const size_t stride = (WIDTH * 4 + 31) / 32 * 4;
        BITMAPINFOHEADER *h;
        RGBQUAD *colors;
        int i;
        dib = (BYTE *)calloc(1, 40 + 16 * 4 + stride * HEIGHT);
        if (dib == NULL)
            return 0;
        h = (BITMAPINFOHEADER *)dib;
        h->biSize = 40;
        h->biWidth = WIDTH;
        h->biHeight = HEIGHT;
        h->biPlanes = 1;
        h->biBitCount = 4;
        colors = (RGBQUAD *)(dib + 40);
        for (i = 0; i < 16; ++i) {
            colors[i].rgbRed = (BYTE)(i * 16);
            colors[i].rgbGreen = (BYTE)(255 - i * 16);
            colors[i].rgbBlue = (BYTE)(i * 8);
        }
        for (i = 0; i < (int)(stride * HEIGHT); ++i)
            dib[40 + 64 + i] = (BYTE)(i * 37);
        SetStretchBltMode(target_dc, COLORONCOLOR);
        return 1;
    }
    case GDI_WORK_TEXT_GRID: {
        LOGFONTA lf;
        GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof lf, &lf);
        strcpy(lf.lfFaceName, "\xb2\xd3\xa9\xfa\xc5\xe9"); /* 細明體 */
        lf.lfHeight = 16;
        lf.lfWidth = 8;
        font = CreateFontIndirectA(&lf);
        old_font = SelectObject(target_dc, font);
        SetBkMode(target_dc, TRANSPARENT);
        return font != NULL;
    }
    }
    return 0;
}

void gdi_work_run(int work) {
    switch (work) {
    case GDI_WORK_BITBLT_SRCCOPY:
        BitBlt(target_dc, 0, 0, WIDTH, HEIGHT, source_dc, 0, 0, SRCCOPY);
        break;
    case GDI_WORK_BITBLT_STENCIL:
        BitBlt(target_dc, 0, 0, WIDTH, HEIGHT, source_dc, 0, 0, 0x00B8074A);
        break;
    case GDI_WORK_DIB_4BPP:
        StretchDIBits(target_dc, 0, 0, WIDTH, HEIGHT, 0, 0, WIDTH, HEIGHT, dib + 40 + 64,
                      (const BITMAPINFO *)dib, DIB_RGB_COLORS, SRCCOPY);
        break;
    case GDI_WORK_TEXT_GRID: {
        /* Common characters of the frequently used block, as a practice text has them. */
        static const char text[] = "\xa4\x40\xa4\x47\xa4\x54\xa4\xa4\xa4\xe5\xa6\x72\xab\xac"
                                   "\xb4\xfa\xb8\xd5\xa7\xd6\xa4\xe2\xb0\x56\xbd\x6d\xaa\xc6"
                                   "\xc1\xe4\xbf\xe9\xa4\x4a\xaa\x6b\xb1\xd0\xbe\xc7";
        int row, column;
        for (row = 0; row < 20; ++row)
            for (column = 0; column < 20; ++column)
                TextOutA(target_dc, 20 + column * 16, 20 + row * 16,
                         text + 2 * ((row + column) % 20), 2);
        break;
    }
    }
}

void gdi_work_teardown(int work) {
    if (work == GDI_WORK_BITBLT_STENCIL) {
        SelectObject(target_dc, old_brush);
        DeleteObject(brush);
    }
    if (work == GDI_WORK_TEXT_GRID) {
        SelectObject(target_dc, old_font);
        DeleteObject(font);
    }
    if (source_dc != NULL) {
        SelectObject(source_dc, old_source);
        DeleteObject(source_bitmap);
        DeleteDC(source_dc);
        source_dc = NULL;
    }
    free(dib);
    dib = NULL;
    SelectObject(target_dc, old_target);
    DeleteObject(target_bitmap);
    DeleteDC(target_dc);
}
