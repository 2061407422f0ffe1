/*
 * gdi_cases.c - the drawing cases. Each family covers one call and its corner cases; every case
 * starts from a white 32-bit bitmap in a fresh memory DC.
 */
#include "gdi_cases.h"

#include <stdio.h>
#include <string.h>

#define MAX_CASES 1200

static GdiCase cases[MAX_CASES];
static int case_total;

static void add(const char *name, int width, int height, int text, void (*draw)(HDC, int),
                int param) {
    GdiCase *c;
    if (case_total >= MAX_CASES)
        return;
    c = &cases[case_total++];
    snprintf(c->name, sizeof c->name, "%s", name);
    c->width = width;
    c->height = height;
    c->text = text;
    c->draw = draw;
    c->param = param;
}

/* ---- helpers ---- */

static void fill(HDC dc, int x, int y, int w, int h, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ old = SelectObject(dc, brush);
    PatBlt(dc, x, y, w, h, PATCOPY);
    SelectObject(dc, old);
    DeleteObject(brush);
}

/* Vertical stripes of distinct colours, so that raster operations meet many bit patterns. */
static const COLORREF stripe_colors[8] = {0x000000, 0xFFFFFF, 0x0F0F0F, 0xF0F0F0,
                                          0x33CC55, 0xAA5533, 0x808080, 0x00FFFF};

static void stripes(HDC dc, int width, int height) {
    int i;
    for (i = 0; i < 8; ++i)
        fill(dc, i * width / 8, 0, width / 8 + 1, height, stripe_colors[i]);
}

/* A colour bitmap with horizontal bands of the stripe colours. */
static HBITMAP source_bitmap(int width, int height) {
    HDC mem = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateBitmap(width, height, 1, 32, NULL);
    HGDIOBJ old = SelectObject(mem, bitmap);
    int i;
    for (i = 0; i < 8; ++i)
        fill(mem, 0, i * height / 8, width, height / 8 + 1, stripe_colors[7 - i]);
    SelectObject(mem, old);
    DeleteDC(mem);
    return bitmap;
}

/* A monochrome bitmap with a checker and a diagonal. */
static HBITMAP mono_bitmap(int width, int height) {
    static BYTE bits[64 * 2];
    int x, y;
    memset(bits, 0, sizeof bits);
    for (y = 0; y < height && y < 64; ++y)
        for (x = 0; x < width && x < 16; ++x)
            if (((x / 2 + y / 2) & 1) || x == y)
                bits[y * 2 + x / 8] |= (BYTE)(0x80 >> (x & 7));
    return CreateBitmap(width, height, 1, 1, bits);
}

/* ---- ROP3: every operation over stripes (D), bands (S) and a brush (P) ---- */

static void case_rop3(HDC dc, int rop) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP src = source_bitmap(16, 16);
    HGDIOBJ old = SelectObject(mem, src);
    HBRUSH brush = CreateSolidBrush(0x0055AA0F);
    HGDIOBJ old_brush;
    stripes(dc, 16, 16);
    old_brush = SelectObject(dc, brush);
    BitBlt(dc, 0, 0, 16, 16, mem, 0, 0, (DWORD)rop << 16);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteObject(src);
    DeleteDC(mem);
}

/* ---- PatBlt ---- */

static const DWORD patblt_rops[] = {PATCOPY,   PATINVERT,  DSTINVERT,  BLACKNESS,
                                    WHITENESS, 0x000A0329, 0x00500325, 0x00AF0229};

static void case_patblt(HDC dc, int i) {
    HBRUSH brush = CreateSolidBrush(0x003366CC);
    HGDIOBJ old;
    stripes(dc, 24, 16);
    old = SelectObject(dc, brush);
    PatBlt(dc, 3, 2, 17, 11, patblt_rops[i]);
    SelectObject(dc, old);
    DeleteObject(brush);
}

static void case_patblt_shapes(HDC dc, int i) {
    HBRUSH brush = CreateSolidBrush(0x00C03060);
    HGDIOBJ old = SelectObject(dc, brush);
    switch (i) {
    case 0:
        PatBlt(dc, 10, 8, -6, -5, PATCOPY);
        break; /* negative sizes */
    case 1:
        PatBlt(dc, -5, -5, 12, 9, PATCOPY);
        break; /* off the top left */
    case 2:
        PatBlt(dc, 18, 10, 100, 100, PATCOPY);
        break; /* off the bottom right */
    case 3:
        PatBlt(dc, -2000000000, -2000000000, 2100000000, 2100000000, PATCOPY);
        break;
    case 4:
        PatBlt(dc, 4, 4, 0, 10, PATCOPY);
        break; /* empty */
    case 5:
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        PatBlt(dc, 2, 2, 10, 10, PATCOPY);
        break;
    case 6:
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        PatBlt(dc, 2, 2, 10, 10, DSTINVERT);
        break;
    case 7:
        SelectObject(dc, GetStockObject(GRAY_BRUSH));
        PatBlt(dc, 1, 1, 20, 3, PATCOPY);
        SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
        PatBlt(dc, 1, 5, 20, 3, PATCOPY);
        SelectObject(dc, GetStockObject(DKGRAY_BRUSH));
        PatBlt(dc, 1, 9, 20, 3, PATCOPY);
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        PatBlt(dc, 1, 13, 20, 2, PATCOPY);
        break;
    }
    SelectObject(dc, old);
    DeleteObject(brush);
}

/* ---- BitBlt geometry and format rules ---- */

static void case_bitblt(HDC dc, int i) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP src = source_bitmap(12, 12);
    HGDIOBJ old = SelectObject(mem, src);
    stripes(dc, 24, 24);
    switch (i) {
    case 0:
        BitBlt(dc, 4, 4, 12, 12, mem, 0, 0, SRCCOPY);
        break;
    case 1:
        BitBlt(dc, 4, 4, 12, 12, mem, 5, 7, SRCCOPY);
        break; /* source runs out */
    case 2:
        BitBlt(dc, 4, 4, 12, 12, mem, -3, -4, SRCCOPY);
        break; /* source before its start */
    case 3:
        BitBlt(dc, -6, 17, 12, 12, mem, 0, 0, SRCCOPY);
        break; /* destination cut */
    case 4:
        BitBlt(dc, 16, 4, -8, -6, mem, 6, 4, SRCCOPY);
        break; /* negative sizes */
    case 5:
        BitBlt(dc, 2, 2, 16, 16, dc, 5, 3, SRCCOPY);
        break; /* overlap, moving up left */
    case 6:
        BitBlt(dc, 5, 3, 16, 16, dc, 2, 2, SRCCOPY);
        break; /* overlap, down right */
    case 7:
        BitBlt(dc, 0, 4, 24, 12, dc, 0, 0, SRCCOPY);
        break; /* overlap, down */
    case 8:
        BitBlt(dc, 3, 3, 12, 12, mem, 0, 0, SRCPAINT);
        break;
    case 9:
        BitBlt(dc, 3, 3, 12, 12, mem, 0, 0, SRCAND);
        break;
    case 10:
        BitBlt(dc, 3, 3, 12, 12, mem, 0, 0, SRCINVERT);
        break;
    case 11:
        BitBlt(dc, 3, 3, 12, 12, NULL, 0, 0, PATCOPY);
        break; /* no source needed */
    case 12:
        BitBlt(dc, -100000, -100000, 200000, 200000, mem, -100004, -100004, SRCCOPY);
        break;
    case 13:
        BitBlt(dc, 2147483000, 5, 1000, 5, mem, 0, 0, SRCCOPY);
        break;
    }
    SelectObject(mem, old);
    DeleteObject(src);
    DeleteDC(mem);
}

/* Monochrome to colour: 0 bits take the text colour, 1 bits the background colour. */
static void case_mono_to_color(HDC dc, int i) {
    static const COLORREF text[4] = {0x000000, 0x0000FF, 0x123456, 0xFFFFFF};
    static const COLORREF back[4] = {0xFFFFFF, 0x00FF00, 0x654321, 0x000000};
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP mask = mono_bitmap(12, 12);
    HGDIOBJ old = SelectObject(mem, mask);
    HBRUSH brush = CreateSolidBrush(0x00808000);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    stripes(dc, 20, 16);
    SetTextColor(dc, text[i % 4]);
    SetBkColor(dc, back[i % 4]);
    BitBlt(dc, 2, 2, 12, 12, mem, 0, 0, i < 4 ? SRCCOPY : 0x00B8074A);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    SelectObject(mem, old);
    DeleteObject(mask);
    DeleteDC(mem);
}

/* Colour to monochrome: the source's background colour becomes 1, everything else 0; the
 * result is shown by copying the monochrome bitmap back with default colours. */
static void case_color_to_mono(HDC dc, int i) {
    static const COLORREF keys[4] = {0xFFFFFF, 0x55CC33, 0x808080, 0x000000};
    HDC mem = CreateCompatibleDC(dc);
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP src = source_bitmap(16, 16);
    HBITMAP bits = CreateBitmap(16, 16, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mem, src);
    HGDIOBJ old_mono = SelectObject(mono, bits);
    SetBkColor(mem, keys[i]);
    SetBkColor(mono, 0x0000FF); /* the destination's colours play no part */
    SetTextColor(mono, 0x00FF00);
    PatBlt(mono, 0, 0, 16, 16, WHITENESS);
    BitBlt(mono, 0, 0, 16, 16, mem, 0, 0, SRCCOPY);
    BitBlt(dc, 0, 0, 16, 16, mono, 0, 0, SRCCOPY);
    SelectObject(mono, old_mono);
    SelectObject(mem, old);
    DeleteObject(bits);
    DeleteObject(src);
    DeleteDC(mono);
    DeleteDC(mem);
}

/* Brushes and pens on a monochrome bitmap: exact black and white keep their bit; any other
 * colour is 1 when it is the background colour, else 0. */
static void case_mono_brush(HDC dc, int i) {
    static const COLORREF colors[4] = {0x0000FF, 0x808080, 0xFFFFFF, 0x7F7F7F};
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP bits = CreateBitmap(16, 16, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mono, bits);
    HBRUSH brush = CreateSolidBrush(colors[i % 4]);
    HPEN pen = CreatePen(PS_SOLID, 1, colors[(i + 1) % 4]);
    HGDIOBJ old_brush = SelectObject(mono, brush);
    HGDIOBJ old_pen = SelectObject(mono, pen);
    if (i >= 4)
        SetBkColor(mono, colors[i % 4]);
    PatBlt(mono, 0, 0, 16, 8, PATCOPY);
    Rectangle(mono, 2, 9, 14, 15);
    BitBlt(dc, 0, 0, 16, 16, mono, 0, 0, SRCCOPY);
    SelectObject(mono, old_pen);
    SelectObject(mono, old_brush);
    SelectObject(mono, old);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bits);
    DeleteDC(mono);
}

/* Solid brushes of every grey, and of ramps of red, green and blue, on a monochrome bitmap,
 * one 8 x 8 block each. */
static void case_mono_greys(HDC dc, int primaries) {
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP bits = CreateBitmap(128, 128, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mono, bits);
    int k;
    for (k = 0; k < (primaries ? 48 : 256); ++k) {
        COLORREF color;
        HBRUSH brush;
        HGDIOBJ previous;
        if (primaries)
            color = (COLORREF)((k % 16) * 17) << (8 * (k / 16));
        else
            color = (COLORREF)(k * 0x010101);
        brush = CreateSolidBrush(color);
        previous = SelectObject(mono, brush);
        PatBlt(mono, (k % 16) * 8, (k / 16) * 8, 8, 8, PATCOPY);
        SelectObject(mono, previous);
        DeleteObject(brush);
    }
    BitBlt(dc, 0, 0, 128, 128, mono, 0, 0, SRCCOPY);
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

/* Monochrome to monochrome, and a mono DC's default bitmap. */
static void case_mono_misc(HDC dc, int i) {
    HDC a = CreateCompatibleDC(dc);
    HDC b = CreateCompatibleDC(dc);
    HBITMAP ma = mono_bitmap(12, 12);
    HBITMAP mb = CreateBitmap(12, 12, 1, 1, NULL);
    HGDIOBJ oa = SelectObject(a, ma);
    HGDIOBJ ob = SelectObject(b, mb);
    SetTextColor(b, 0x0000FF);
    SetBkColor(b, 0x00FF00);
    SetTextColor(a, 0xFF0000);
    if (i == 0) {
        BitBlt(b, 0, 0, 12, 12, a, 0, 0, SRCCOPY);
        BitBlt(dc, 0, 0, 12, 12, b, 0, 0, SRCCOPY);
    } else if (i == 1) {
        BitBlt(b, 0, 0, 12, 12, a, 0, 0, NOTSRCCOPY);
        BitBlt(dc, 0, 0, 12, 12, b, 0, 0, SRCCOPY);
    } else {
        /* A fresh memory DC holds a 1 x 1 monochrome bitmap; compatible bitmaps follow it. */
        HDC fresh = CreateCompatibleDC(NULL);
        HBITMAP compatible = CreateCompatibleBitmap(fresh, 12, 12);
        HGDIOBJ of = SelectObject(fresh, compatible);
        BITMAP info;
        GetObjectA(compatible, sizeof info, &info);
        PatBlt(fresh, 0, 0, 12, 12, WHITENESS);
        BitBlt(fresh, 2, 2, 8, 8, a, 0, 0, SRCCOPY);
        BitBlt(dc, 0, 0, 12, 12, fresh, 0, 0, SRCCOPY);
        fill(dc, 0, 13, info.bmBitsPixel, 2, 0x0000FF);
        fill(dc, 14, 0, 2, info.bmWidthBytes, 0x00FF00);
        SelectObject(fresh, of);
        DeleteObject(compatible);
        DeleteDC(fresh);
    }
    SelectObject(a, oa);
    SelectObject(b, ob);
    DeleteObject(ma);
    DeleteObject(mb);
    DeleteDC(a);
    DeleteDC(b);
}

/* The package's stencil: a mask's cell transferred with P^(S&(D^P)), then colours with OR. */
static void case_stencil(HDC dc, int i) {
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP mask = mono_bitmap(16, 16);
    HBITMAP color = source_bitmap(16, 16);
    HGDIOBJ old = SelectObject(mem, mask);
    HBRUSH brush = CreateSolidBrush(i ? 0x00808000 : 0x000000);
    HGDIOBJ old_brush;
    stripes(dc, 24, 20);
    old_brush = SelectObject(dc, brush);
    BitBlt(dc, 3, 2, 16, 16, mem, 0, 0, 0x00B8074A);
    SelectObject(dc, old_brush);
    if (i == 2) {
        SelectObject(mem, color);
        BitBlt(dc, 3, 2, 16, 16, mem, 0, 0, SRCPAINT);
    }
    SelectObject(mem, old);
    DeleteObject(brush);
    DeleteObject(mask);
    DeleteObject(color);
    DeleteDC(mem);
}

/* ---- ROP2 ---- */

static void case_rop2(HDC dc, int mode) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0x0033CC99);
    HBRUSH brush = CreateSolidBrush(0x00C06030);
    HGDIOBJ op, ob;
    stripes(dc, 24, 16);
    op = SelectObject(dc, pen);
    ob = SelectObject(dc, brush);
    SetROP2(dc, mode);
    Rectangle(dc, 2, 2, 14, 12);
    MoveToEx(dc, 0, 15, NULL);
    LineTo(dc, 24, 3);
    Ellipse(dc, 12, 4, 23, 15);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

/* ---- lines: all directions from a centre, each pen style and width ---- */

static void star(HDC dc, int cx, int cy, int r) {
    static const int dirs[][2] = {
        {1, 0},  {4, 1},   {2, 1},   {4, 3},   {1, 1},   {3, 4},   {1, 2},   {1, 4},
        {0, 1},  {-1, 4},  {-1, 2},  {-3, 4},  {-1, 1},  {-4, 3},  {-2, 1},  {-4, 1},
        {-1, 0}, {-4, -1}, {-2, -1}, {-4, -3}, {-1, -1}, {-3, -4}, {-1, -2}, {-1, -4},
        {0, -1}, {1, -4},  {1, -2},  {3, -4},  {1, -1},  {4, -3},  {2, -1},  {4, -1}};
    int i;
    for (i = 0; i < 32; ++i) {
        int len = (dirs[i][0] * dirs[i][0] + dirs[i][1] * dirs[i][1]) > 4 ? r / 4 : r / 2;
        MoveToEx(dc, cx, cy, NULL);
        LineTo(dc, cx + dirs[i][0] * len, cy + dirs[i][1] * len);
    }
}

static const int pen_widths[4] = {0, 1, 3, 8};

static void case_pen(HDC dc, int param) {
    int style = param / 8, width = pen_widths[(param / 2) % 4], opaque = param % 2;
    HPEN pen = CreatePen(style, width, 0x00A02040);
    HGDIOBJ old = SelectObject(dc, pen);
    SetBkColor(dc, 0x0040C0F0);
    SetBkMode(dc, opaque ? OPAQUE : TRANSPARENT);
    star(dc, 24, 24, 40);
    MoveToEx(dc, 2, 46, NULL);
    LineTo(dc, 46, 46);
    LineTo(dc, 46, 50);
    LineTo(dc, 2, 50);
    SelectObject(dc, old);
    DeleteObject(pen);
}

/* Lines whose exact midpoints decide the pixel: every octant, odd and even lengths. */
static void case_line_ties(HDC dc, int i) {
    int k;
    (void)i;
    for (k = 1; k < 8; ++k) {
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 + 2 * k, 20 + k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 - 2 * k, 20 - k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 + k, 20 - 2 * k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 - k, 20 + 2 * k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 - 2 * k, 20 + k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 + 2 * k, 20 - k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 + k, 20 + 2 * k);
        MoveToEx(dc, 20, 20, NULL);
        LineTo(dc, 20 - k, 20 - 2 * k);
    }
}

static void case_line_clip(HDC dc, int i) {
    HPEN pen = CreatePen(i == 2 ? PS_DASH : PS_SOLID, i == 1 ? 5 : 1, 0x00228844);
    HGDIOBJ old = SelectObject(dc, pen);
    MoveToEx(dc, -30, -7, NULL);
    LineTo(dc, 50, 29);
    MoveToEx(dc, 40, -100, NULL);
    LineTo(dc, -5, 100);
    MoveToEx(dc, -1000000, 10, NULL);
    LineTo(dc, 1000000, 12);
    MoveToEx(dc, 3, 3, NULL);
    LineTo(dc, 3, 3); /* a line of no length paints nothing */
    MoveToEx(dc, 30, 2, NULL);
    LineTo(dc, 31, 2); /* one pixel */
    if (i != 1) {
        /* far outside: only one-pixel pens, whose Windows arithmetic is exact out there */
        MoveToEx(dc, 100000000, 100000000, NULL);
        LineTo(dc, -100000000, -99999990);
    }
    SelectObject(dc, old);
    DeleteObject(pen);
}

/* Pen styles a picture script may name that CreatePen does not define, and PS_NULL made by
 * CreatePen rather than taken from the stock. */
static void case_pen_unknown(HDC dc, int style) {
    HPEN pen = CreatePen(style, 2, 0x000000FF);
    HGDIOBJ old = pen ? SelectObject(dc, pen) : NULL;
    HBRUSH brush = CreateSolidBrush(0x0000FF00);
    HGDIOBJ old_brush = SelectObject(dc, brush);
    fill(dc, 0, 0, 3, 3, pen ? 0x00FF0000 : 0x00000000);
    Rectangle(dc, 4, 4, 20, 14);
    MoveToEx(dc, 2, 18, NULL);
    LineTo(dc, 22, 18);
    SelectObject(dc, old_brush);
    DeleteObject(brush);
    if (pen) {
        SelectObject(dc, old);
        DeleteObject(pen);
    }
}

/* A wide pen far outside the bitmap. */
static void case_line_far_wide(HDC dc, int i) {
    HPEN pen = CreatePen(PS_SOLID, 5, 0x00228844);
    HGDIOBJ old = SelectObject(dc, pen);
    (void)i;
    MoveToEx(dc, 100000000, 100000000, NULL);
    LineTo(dc, -100000000, -99999990);
    SelectObject(dc, old);
    DeleteObject(pen);
}

/* ---- rectangles ---- */

static void shape_pen(int width, int style, HPEN *pen, HBRUSH *brush) {
    *pen = CreatePen(style, width, 0x00802020);
    *brush = CreateSolidBrush(0x0060C0E0);
}

static void case_rectangle(HDC dc, int param) {
    int width = pen_widths[param % 4], kind = param / 4;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ op, ob;
    shape_pen(width, kind == 3 ? PS_INSIDEFRAME : PS_SOLID, &pen, &brush);
    op = SelectObject(dc, pen);
    ob = SelectObject(dc, brush);
    if (kind == 1)
        SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (kind == 2)
        SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 3, 3, 20, 14);    /* odd width, odd height */
    Rectangle(dc, 24, 4, 36, 16);   /* even */
    Rectangle(dc, 44, 18, 38, 4);   /* inverted */
    Rectangle(dc, 2, 20, 3, 30);    /* one pixel wide */
    Rectangle(dc, 6, 20, 8, 30);    /* two */
    Rectangle(dc, 11, 20, 14, 23);  /* three by three */
    Rectangle(dc, 16, 20, 16, 30);  /* empty */
    Rectangle(dc, 20, 26, 46, 26);  /* empty */
    Rectangle(dc, -10, 34, 10, 60); /* partly outside */
    Rectangle(dc, 20, 34, 30, 44);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

/* ---- ellipses and rounded rectangles ---- */

static void case_ellipse(HDC dc, int param) {
    int width = pen_widths[param % 4], kind = param / 4;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ op, ob;
    int s;
    shape_pen(width, kind == 3 ? PS_INSIDEFRAME : PS_SOLID, &pen, &brush);
    op = SelectObject(dc, pen);
    ob = SelectObject(dc, brush);
    if (kind == 1)
        SelectObject(dc, GetStockObject(NULL_BRUSH));
    if (kind == 2)
        SelectObject(dc, GetStockObject(NULL_PEN));
    for (s = 1; s <= 8; ++s)
        Ellipse(dc, 2 + (s - 1) * (s + 2) / 2 + s * 2, 2, 2 + (s - 1) * (s + 2) / 2 + s * 3, 2 + s);
    Ellipse(dc, 2, 14, 19, 25);   /* odd */
    Ellipse(dc, 22, 14, 38, 30);  /* even circle */
    Ellipse(dc, 60, 30, 42, 14);  /* inverted */
    Ellipse(dc, 2, 32, 40, 44);   /* wide */
    Ellipse(dc, 44, 34, 52, 62);  /* tall */
    Ellipse(dc, -10, 48, 20, 70); /* partly outside */
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

static void case_roundrect(HDC dc, int param) {
    int width = pen_widths[param % 4], kind = param / 4;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ op, ob;
    shape_pen(width, PS_SOLID, &pen, &brush);
    op = SelectObject(dc, pen);
    ob = SelectObject(dc, brush);
    if (kind == 1)
        SelectObject(dc, GetStockObject(NULL_PEN));
    RoundRect(dc, 2, 2, 30, 20, 10, 10);
    RoundRect(dc, 34, 2, 61, 21, 7, 12);
    RoundRect(dc, 2, 24, 20, 40, 3, 3);
    RoundRect(dc, 24, 24, 40, 40, 100, 100);
    RoundRect(dc, 44, 24, 60, 41, -6, -4);
    RoundRect(dc, 2, 44, 30, 60, 2, 2);
    RoundRect(dc, 34, 44, 61, 61, 0, 9);
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

/* ---- arcs, chords and pies through every quadrant ---- */

static void case_arc(HDC dc, int param) {
    static const int ends[8][4] = {{40, 0, 0, 0},    {0, 0, 40, 40},   {0, 40, 40, 0},
                                   {40, 20, 40, 21}, {20, 40, 20, 40}, {40, 40, 0, 0},
                                   {30, 0, 0, 30},   {0, 25, 40, 15}};
    int kind = param / 16, which = (param / 2) % 8, wide = param % 2;
    HPEN pen = CreatePen(PS_SOLID, wide ? 3 : 1, 0x00802020);
    HBRUSH brush = CreateSolidBrush(0x0060C0E0);
    HGDIOBJ op = SelectObject(dc, pen), ob = SelectObject(dc, brush);
    const int *e = ends[which];
    int ox;
    for (ox = 0; ox < 2; ++ox) {
        int l = 2 + ox * 44, t = 2, r = l + 40 - ox, b = t + 36 + ox;
        int xs = l + e[0], ys = t + e[1], xe = l + e[2], ye = t + e[3];
        if (kind == 0)
            Arc(dc, l, t, r, b, xs, ys, xe, ye);
        else if (kind == 1)
            Chord(dc, l, t, r, b, xs, ys, xe, ye);
        else
            Pie(dc, l, t, r, b, xs, ys, xe, ye);
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

/* ---- polygons ---- */

static void case_polygon(HDC dc, int param) {
    static const POINT triangle[3] = {{4, 4}, {40, 10}, {12, 36}};
    static const POINT star5[5] = {{30, 2}, {40, 38}, {6, 14}, {54, 14}, {20, 38}};
    static const POINT concave[6] = {{2, 40}, {30, 40}, {30, 60}, {20, 48}, {10, 60}, {2, 60}};
    static const POINT line2[2] = {{34, 44}, {60, 58}};
    static const POINT flat[4] = {{34, 62}, {60, 62}, {50, 62}, {40, 62}};
    static const POINT huge[3] = {{-100000, 50}, {100000, 40}, {40, 100000}};
    int width = pen_widths[param % 4], kind = param / 4;
    HPEN pen;
    HBRUSH brush;
    HGDIOBJ op, ob;
    shape_pen(width, PS_SOLID, &pen, &brush);
    op = SelectObject(dc, pen);
    ob = SelectObject(dc, brush);
    if (kind == 1)
        SelectObject(dc, GetStockObject(NULL_PEN));
    if (kind == 2) {
        Polygon(dc, huge, 3);
    } else {
        Polygon(dc, triangle, 3);
        Polygon(dc, star5, 5);
        Polygon(dc, concave, 6);
        Polygon(dc, line2, 2);
        Polygon(dc, flat, 4);
    }
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

/* ---- pixels ---- */

static void case_pixels(HDC dc, int i) {
    int x;
    COLORREF c;
    (void)i;
    for (x = 0; x < 16; ++x)
        SetPixel(dc, x, x / 2, (COLORREF)(x * 0x111111));
    SetPixel(dc, -1, 3, 0x0000FF);
    SetPixel(dc, 16, 3, 0x0000FF);
    SetPixel(dc, 3, 100000, 0x0000FF);
    c = GetPixel(dc, 5, 2);
    fill(dc, 0, 10, 4, 4, c);
    c = GetPixel(dc, -3, 2);
    fill(dc, 6, 10, 4, 4, c == CLR_INVALID ? 0x00FF00 : 0x0000FF);
    c = SetPixel(dc, 12, 12, 0x00123456);
    fill(dc, 12, 13, 3, 3, c);
}

/* ---- DIBs ---- */

static BYTE dib_block[4096];

/* Builds a DIB of 11 x 7 pixels in dib_block: header (core or info), colour table, bits. */
static const BITMAPINFO *make_dib(int bpp, int core, int top_down, int colors_used) {
    BYTE *p = dib_block;
    int entries = bpp <= 8 ? (colors_used ? colors_used : 1 << bpp) : 0;
    int width = 11, height = 7, x, y, i;
    int stride = (width * bpp + 31) / 32 * 4;
    BYTE *bits;
    memset(dib_block, 0, sizeof dib_block);
    if (core) {
        BITMAPCOREHEADER h;
        memset(&h, 0, sizeof h);
        h.bcSize = 12;
        h.bcWidth = (WORD)width;
        h.bcHeight = (WORD)height;
        h.bcPlanes = 1;
        h.bcBitCount = (WORD)bpp;
        memcpy(p, &h, 12);
        p += 12;
        for (i = 0; i < entries; ++i, p += 3) {
            p[0] = (BYTE)(i * 37);
            p[1] = (BYTE)(255 - i * 23);
            p[2] = (BYTE)(i * 71 + 13);
        }
    } else {
        BITMAPINFOHEADER h;
        memset(&h, 0, sizeof h);
        h.biSize = 40;
        h.biWidth = width;
        h.biHeight = top_down ? -height : height;
        h.biPlanes = 1;
        h.biBitCount = (WORD)bpp;
        h.biClrUsed = (DWORD)colors_used;
        memcpy(p, &h, 40);
        p += 40;
        for (i = 0; i < entries; ++i, p += 4) {
            p[0] = (BYTE)(i * 37);
            p[1] = (BYTE)(255 - i * 23);
            p[2] = (BYTE)(i * 71 + 13);
            p[3] = 0;
        }
    }
    bits = p;
    for (y = 0; y < height; ++y) {
        BYTE *row = bits + y * stride;
        for (x = 0; x < width; ++x) {
            int v = (x + 3 * y) % (bpp <= 8 ? (entries < (1 << bpp) ? entries : 1 << bpp) : 256);
            if (bpp == 1)
                row[x / 8] |= (BYTE)((v & 1) << (7 - x % 8));
            else if (bpp == 4)
                row[x / 2] |= (BYTE)((v & 15) << (x % 2 ? 0 : 4));
            else if (bpp == 8)
                row[x] = (BYTE)v;
            else {
                row[x * 3] = (BYTE)(x * 23);
                row[x * 3 + 1] = (BYTE)(y * 36);
                row[x * 3 + 2] = (BYTE)(200 - x * 9);
            }
        }
    }
    return (const BITMAPINFO *)dib_block;
}

static const BYTE *dib_bits(void) {
    DWORD size;
    memcpy(&size, dib_block, 4);
    {
        int bpp, entries, used = 0;
        if (size == 12) {
            WORD b;
            memcpy(&b, dib_block + 10, 2);
            bpp = b;
            entries = bpp <= 8 ? 1 << bpp : 0;
            return dib_block + 12 + 3 * entries;
        }
        {
            WORD b;
            memcpy(&b, dib_block + 14, 2);
            bpp = b;
        }
        memcpy(&used, dib_block + 32, 4);
        entries = bpp <= 8 ? (used ? used : 1 << bpp) : 0;
        return dib_block + size + 4 * entries;
    }
}

static const int dib_depths[4] = {1, 4, 8, 24};

static void case_dib(HDC dc, int param) {
    int bpp = dib_depths[param % 4], form = param / 4;
    const BITMAPINFO *info;
    stripes(dc, 40, 24);
    if (form == 0)
        info = make_dib(bpp, 0, 0, 0);
    else if (form == 1)
        info = make_dib(bpp, 0, 1, 0);
    else if (form == 2)
        info = make_dib(bpp, 1, 0, 0);
    else
        info = make_dib(bpp, 0, 0, bpp == 1 ? 2 : 3);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 2, 2, 11, 7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 16, 2, 22, 14, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 8, 12, 6, 5, 3, 1, 6, 5, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 26, 17, 11, 7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCINVERT);
    StretchDIBits(dc, -4, 18, 11, 7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

/* Shrinking drops rows and columns. */
static void case_dib_shrink(HDC dc, int i) {
    const BITMAPINFO *info = make_dib(8, 0, i, 0);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 2, 2, 5, 3, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 10, 2, 10, 6, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

/* Growing by a factor that is no whole number. */
static void case_dib_grow(HDC dc, int i) {
    const BITMAPINFO *info = make_dib(8, 0, i, 0);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 1, 1, 17, 12, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 20, 1, 13, 9, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

static void case_dib_mirror(HDC dc, int i) {
    const BITMAPINFO *info = make_dib(8, 0, i, 0);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, 13, 2, -11, 7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 16, 9, 11, -7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    StretchDIBits(dc, 2, 12, 11, 7, 11, 0, -11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
}

/* A 4-bit DIB drawn into a monochrome bitmap: the background colour becomes 1. */
static void case_dib_to_mono(HDC dc, int i) {
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP bits = CreateBitmap(16, 10, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mono, bits);
    static const int depth[6] = {4, 1, 1, 4, 24, 24};
    const BITMAPINFO *info = make_dib(depth[i], 0, 0, 0);
    BYTE *table = dib_block + 40;
    if (depth[i] <= 8)
        table[0] = table[1] = table[2] = 255; /* entry 0 white, the rest as made */
    if (i == 2 || i == 3)
        SetBkColor(mono, 0x00000000);
    if (i == 4)
        SetBkColor(mono, 0x00B4A000);
    if (i == 5) {
        /* bits of the pixel at (0, 0) of the image (the last stored row): white; the next one
         * takes the background colour */
        BYTE *last = (BYTE *)dib_bits() + 6 * 36;
        last[0] = last[1] = last[2] = 255;
        last[3] = 0x10;
        last[4] = 0x20;
        last[5] = 0x30;
        SetBkColor(mono, 0x00102030);
    }
    StretchDIBits(mono, 1, 1, 11, 7, 0, 0, 11, 7, dib_bits(), info, DIB_RGB_COLORS, SRCCOPY);
    BitBlt(dc, 0, 0, 16, 10, mono, 0, 0, SRCCOPY);
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

/* ---- objects ---- */

static void case_objects(HDC dc, int i) {
    HPEN pen = CreatePen(PS_SOLID, 1, 0x000000FF);
    HGDIOBJ old;
    switch (i) {
    case 0:
        /* the default objects of a fresh DC: black pen, white brush */
        stripes(dc, 16, 16);
        Rectangle(dc, 2, 2, 14, 14);
        break;
    case 1:
        /* a selected pen deleted is still the DC's pen until deselected */
        old = SelectObject(dc, pen);
        fill(dc, 0, 0, 4, 4, DeleteObject(pen) ? 0x00FF00 : 0x0000FF);
        MoveToEx(dc, 0, 8, NULL);
        LineTo(dc, 16, 8);
        SelectObject(dc, old);
        pen = NULL;
        break;
    case 2:
        /* stock objects survive DeleteObject */
        fill(dc, 0, 0, 4, 4, DeleteObject(GetStockObject(BLACK_PEN)) ? 0x00FF00 : 0x0000FF);
        SelectObject(dc, GetStockObject(WHITE_PEN));
        SelectObject(dc, GetStockObject(BLACK_BRUSH));
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, 4, 4, 12, 12);
        break;
    case 3: {
        /* SelectObject returns the previous object of the slot */
        HBRUSH brush = CreateSolidBrush(0x00FF0000);
        HGDIOBJ first = SelectObject(dc, brush);
        HGDIOBJ second = SelectObject(dc, first);
        fill(dc, 0, 0, 8, 8, second == brush ? 0x00FF00 : 0x0000FF);
        fill(dc, 8, 8, 8, 8, first == GetStockObject(WHITE_BRUSH) ? 0x00FF00 : 0x0000FF);
        DeleteObject(brush);
        break;
    }
    }
    if (pen)
        DeleteObject(pen);
}

/* ---- text: compared with qxwin's own goldens, drawn with the pinned font set ---- */

/* Big5 bytes, written as escapes so that the file reads the same to every compiler. */
#define BIG5_DRILL "\xa7\xd6 \xa4\xe2 \xb0\x56 \xbd\x6d"             /* 快 手 訓 練 */
#define BIG5_MIXED "\xb8\xd5 ABC \xa4\xa4\xa4\xe5\\\xa6\x72\xab\xac" /* 試 ABC 中文\字型 */
#define BIG5_LONG                                                                                  \
    "\xaa\xc6\xc1\xe4\xbf\xe9\xa4\x4a\xaa\x6b\xb1\xd0\xbe\xc7\xb3\x6e\xc5\xe9"                     \
    "\xa1\x41\xa4\x40\xa4\x47\xa4\x54 one two three"
#define BIG5_MING "\xb2\xd3\xa9\xfa\xc5\xe9" /* 細明體 */

static HFONT make_font(const char *face, int height, int width, int weight, int style) {
    LOGFONTA lf;
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof lf, &lf);
    strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfWeight = weight;
    lf.lfItalic = (BYTE)(style & 1);
    lf.lfUnderline = (BYTE)((style >> 1) & 1);
    lf.lfStrikeOut = (BYTE)((style >> 2) & 1);
    return CreateFontIndirectA(&lf);
}

static void case_text(HDC dc, int i) {
    HFONT font = make_font(BIG5_MING, 16, 8, FW_NORMAL, 0);
    HGDIOBJ old = SelectObject(dc, font);
    stripes(dc, 120, 40);
    SetTextColor(dc, 0x00800000);
    SetBkColor(dc, 0x0000FFFF);
    SetBkMode(dc, i == 0 ? OPAQUE : TRANSPARENT);
    TextOutA(dc, 2, 2, BIG5_DRILL, (int)strlen(BIG5_DRILL));
    TextOutA(dc, 2, 20, BIG5_MIXED, (int)strlen(BIG5_MIXED));
    TextOutA(dc, -5, 30, "cut", 3);
    TextOutA(dc, 100, 30, "\xa4", 1); /* a lone lead byte at the end */
    SelectObject(dc, old);
    DeleteObject(font);
}

static void case_text_styles(HDC dc, int i) {
    static const int heights[4] = {16, 12, 24, -20};
    HFONT font = make_font(i < 4 ? BIG5_MING : "Fixedsys", heights[i % 4], i % 4 == 1 ? 6 : 0,
                           i >= 4 ? FW_BOLD : FW_NORMAL, i >= 4 ? i - 3 : 0);
    HGDIOBJ old = SelectObject(dc, font);
    SIZE extent;
    SetBkMode(dc, TRANSPARENT);
    TextOutA(dc, 2, 2, BIG5_MIXED, (int)strlen(BIG5_MIXED));
    GetTextExtentPointA(dc, BIG5_MIXED, (int)strlen(BIG5_MIXED), &extent);
    fill(dc, 2, 34, extent.cx, 2, 0x000000FF);
    fill(dc, 0, 2, 2, extent.cy, 0x0000FF00);
    SelectObject(dc, old);
    DeleteObject(font);
}

static void case_drawtext(HDC dc, int i) {
    static const UINT formats[6] = {DT_LEFT | DT_WORDBREAK,
                                    DT_CENTER | DT_WORDBREAK,
                                    DT_SINGLELINE | DT_CENTER | DT_VCENTER,
                                    DT_LEFT,
                                    DT_RIGHT | DT_WORDBREAK,
                                    DT_WORDBREAK | DT_NOCLIP};
    RECT r = {4, 4, 84, 60};
    HFONT font = make_font(BIG5_MING, 16, 8, FW_NORMAL, 0);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x00FF0000);
    fill(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00E0E0E0);
    DrawTextA(dc, BIG5_LONG "\r\nA&B && C", -1, &r, formats[i]);
    r.right = 60;
    DrawTextA(dc, BIG5_LONG, -1, &r, DT_CALCRECT | DT_WORDBREAK);
    fill(dc, 90, 4, 2, r.bottom - r.top, 0x000000FF);
    SelectObject(dc, old);
    DeleteObject(font);
}

/* Text on a monochrome bitmap, copied to colour with default colours. */
static void case_text_mono(HDC dc, int i) {
    HDC mono = CreateCompatibleDC(dc);
    HBITMAP bits = CreateBitmap(80, 20, 1, 1, NULL);
    HGDIOBJ old = SelectObject(mono, bits);
    (void)i;
    PatBlt(mono, 0, 0, 80, 20, WHITENESS);
    TextOutA(mono, 2, 2, BIG5_DRILL, (int)strlen(BIG5_DRILL));
    BitBlt(dc, 0, 0, 80, 20, mono, 0, 0, SRCCOPY);
    SelectObject(mono, old);
    DeleteObject(bits);
    DeleteDC(mono);
}

/* ---- registration ---- */

/* Families whose cases differ only by their number: name format (of the number), first number,
 * count, size, text flag, drawing. */
static const struct Family {
    const char *format;
    int first, count, width, height, text;
    void (*draw)(HDC, int);
} families[] = {
    {"rop3_%02X", 0, 256, 16, 16, 0, case_rop3},
    {"patblt_rop%d", 0, 8, 24, 16, 0, case_patblt},
    {"patblt_area%d", 0, 8, 24, 16, 0, case_patblt_shapes},
    {"bitblt_%02d", 0, 14, 24, 24, 0, case_bitblt},
    {"mono_to_color_%d", 0, 8, 20, 16, 0, case_mono_to_color},
    {"mono_brush_%d", 0, 8, 16, 16, 0, case_mono_brush},
    {"color_to_mono_%d", 0, 4, 16, 16, 0, case_color_to_mono},
    {"mono_misc_%d", 0, 3, 16, 16, 0, case_mono_misc},
    {"stencil_%d", 0, 3, 24, 20, 0, case_stencil},
    {"rop2_%02d", R2_BLACK, 16, 24, 16, 0, case_rop2},
    {"line_ties", 0, 1, 40, 40, 0, case_line_ties},
    {"line_clip_%d", 0, 3, 40, 30, 0, case_line_clip},
    {"line_far_wide", 0, 1, 40, 30, 0, case_line_far_wide},
    {"pen_style_%d", PS_NULL, 5, 24, 20, 0, case_pen_unknown},
    {"pixels", 0, 1, 16, 16, 0, case_pixels},
    {"dib_mirror_%d", 0, 2, 30, 20, 0, case_dib_mirror},
    {"dib_shrink_%d", 0, 2, 24, 10, 0, case_dib_shrink},
    {"dib_grow_%d", 0, 2, 34, 14, 0, case_dib_grow},
    {"mono_brush_greys", 0, 1, 128, 128, 0, case_mono_greys},
    {"mono_brush_primaries", 1, 1, 128, 24, 0, case_mono_greys},
    {"dib_to_mono_%d", 0, 6, 16, 10, 0, case_dib_to_mono},
    {"objects_%d", 0, 4, 16, 16, 0, case_objects},
    {"text_style_%d", 0, 8, 200, 40, 1, case_text_styles},
    {"drawtext_%d", 0, 6, 100, 80, 1, case_drawtext},
    {"text_mono", 0, 1, 80, 20, 1, case_text_mono},
};

static void build(void) {
    char name[48];
    int i;
    size_t f;
    static const char *pen_names[7] = {"solid",      "dash", "dot",        "dashdot",
                                       "dashdotdot", "null", "insideframe"};
    static const char *kinds[4] = {"filled", "hollow", "nopen", "insideframe"};
    static const char *arc_kinds[3] = {"arc", "chord", "pie"};
    static const char *dib_forms[4] = {"bottomup", "topdown", "core", "shorttable"};
    if (case_total)
        return;
    for (f = 0; f < sizeof families / sizeof families[0]; ++f) {
        const struct Family *family = &families[f];
        for (i = family->first; i < family->first + family->count; ++i) {
            snprintf(name, sizeof name, family->format, i);
            add(name, family->width, family->height, family->text, family->draw, i);
        }
    }
    /* families named by their parameters */
    for (i = 0; i < 7 * 8; ++i) {
        snprintf(name, sizeof name, "pen_%s_w%d_%s", pen_names[i / 8], pen_widths[(i / 2) % 4],
                 i % 2 ? "opaque" : "transparent");
        add(name, 48, 52, 0, case_pen, i);
    }
    for (i = 0; i < 16; ++i) {
        snprintf(name, sizeof name, "rectangle_%s_w%d", kinds[i / 4], pen_widths[i % 4]);
        add(name, 48, 48, 0, case_rectangle, i);
        snprintf(name, sizeof name, "ellipse_%s_w%d", kinds[i / 4], pen_widths[i % 4]);
        add(name, 64, 64, 0, case_ellipse, i);
    }
    for (i = 0; i < 8; ++i) {
        snprintf(name, sizeof name, "roundrect_%s_w%d", i < 4 ? "filled" : "nopen",
                 pen_widths[i % 4]);
        add(name, 64, 64, 0, case_roundrect, i);
    }
    for (i = 0; i < 48; ++i) {
        snprintf(name, sizeof name, "%s_%d_w%d", arc_kinds[i / 16], (i / 2) % 8, i % 2 ? 3 : 1);
        add(name, 88, 42, 0, case_arc, i);
    }
    for (i = 0; i < 12; ++i) {
        snprintf(name, sizeof name, "polygon_%s_w%d",
                 i < 4   ? "filled"
                 : i < 8 ? "nopen"
                         : "huge",
                 pen_widths[i % 4]);
        add(name, 64, 64, 0, case_polygon, i);
    }
    for (i = 0; i < 16; ++i) {
        snprintf(name, sizeof name, "dib_%dbpp_%s", dib_depths[i % 4], dib_forms[i / 4]);
        add(name, 40, 24, 0, case_dib, i);
    }
    for (i = 0; i < 2; ++i) {
        snprintf(name, sizeof name, "text_%s", i ? "transparent" : "opaque");
        add(name, 120, 40, 1, case_text, i);
    }
}

int gdi_case_count(void) {
    build();
    return case_total;
}

const GdiCase *gdi_case(int index) {
    build();
    return index >= 0 && index < case_total ? &cases[index] : NULL;
}

int gdi_case_render(const GdiCase *c, DWORD *pixels) {
    HDC dc = CreateCompatibleDC(NULL);
    HBITMAP bitmap = CreateBitmap(c->width, c->height, 1, 32, NULL);
    HGDIOBJ old;
    BITMAPINFO info;
    int lines, i;
    if (dc == NULL || bitmap == NULL)
        return 0;
    old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, c->width, c->height, WHITENESS);
    c->draw(dc, c->param);
    SelectObject(dc, old);
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = c->width;
    info.bmiHeader.biHeight = -c->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    lines = GetDIBits(dc, bitmap, 0, (UINT)c->height, pixels, &info, DIB_RGB_COLORS);
    for (i = 0; i < c->width * c->height; ++i)
        pixels[i] &= 0x00FFFFFF;
    DeleteObject(bitmap);
    DeleteDC(dc);
    return lines == c->height;
}
