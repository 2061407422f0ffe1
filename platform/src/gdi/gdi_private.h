// gdi_private.h - the internals shared by qxwin's GDI: pixel formats, the object kinds and their
// handle table, the DC, and the span helpers every primitive draws through.
#pragma once

#include <windows.h>

#include "gdi/gdi_window_dc.h"

#include <cstdint>
#include <utility>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qx::gdi {

// ---- pixel formats ----
// Both formats keep one 32-bit word per pixel: colour pixels are 0x00RRGGBB; monochrome pixels
// are 0x000000 (bit 0, black) or 0xFFFFFF (bit 1, white), so raster operations treat both alike.
struct PixelFormat {
    int bits_per_pixel;                           // 32 or 1, as GetObject reports it
    uint32_t (*pixel_from_color)(COLORREF color); // nearest pixel value of a colour
    COLORREF (*color_from_pixel)(uint32_t pixel); // the colour a pixel value shows
};
extern const PixelFormat format_rgb32;
extern const PixelFormat format_mono;

constexpr uint32_t mono_white = 0x00FFFFFF;
constexpr uint32_t rgb_mask = 0x00FFFFFF;

// Colour parts without the Windows macros' casts.
constexpr COLORREF make_color(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16);
}
constexpr int red_of(COLORREF c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int green_of(COLORREF c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int blue_of(COLORREF c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

inline uint32_t rgb_pixel(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF pixel_rgb(uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}

// Pixels to draw on: a bitmap's or a window's. Rows are width pixels apart.
struct Canvas {
    uint32_t *pixels = nullptr;
    int width = 0;
    int height = 0;
    const PixelFormat *format = &format_rgb32;

    uint32_t *row(int y) const { return pixels + static_cast<ptrdiff_t>(y) * width; }
    bool mono() const { return format == &format_mono; }
};

// ---- objects ----
struct Pen {
    int style = PS_SOLID; // PS_SOLID ... PS_INSIDEFRAME
    int width = 0;        // 0 and 1 are one-pixel (cosmetic) pens
    COLORREF color = 0;
};

struct Brush {
    bool null = false;
    COLORREF color = 0;
};

class RealizedFont;

struct Font {
    LOGFONTA description{};
    std::shared_ptr<RealizedFont> realized; // made on first use (text.cpp)
};

struct Bitmap {
    int width = 0;
    int height = 0;
    const PixelFormat *format = &format_rgb32;
    std::vector<uint32_t> pixels;

    Canvas canvas() { return {pixels.data(), width, height, format}; }
};

struct Dc;

enum class ObjectKind { pen, brush, font, bitmap, dc };

struct GdiObject {
    ObjectKind kind;
    bool stock = false;
    int selections = 0;          // DCs holding it selected
    bool delete_pending = false; // deleted while selected: goes when the last DC lets go
    std::variant<Pen, Brush, Font, Bitmap, std::unique_ptr<Dc>> data;
};

// The handle table. Lookups check the kind, so a stale or foreign handle is refused.
GdiObject *gdi_lookup(HGDIOBJ handle);
template <class T> T *gdi_get(HGDIOBJ handle) {
    GdiObject *object = gdi_lookup(handle);
    return object ? std::get_if<T>(&object->data) : nullptr;
}
HGDIOBJ gdi_insert(ObjectKind kind, decltype(GdiObject::data) data);
void gdi_erase(HGDIOBJ handle);
HGDIOBJ gdi_stock(int index);
HBITMAP gdi_default_bitmap(); // the 1 x 1 monochrome bitmap of a fresh memory DC

// ---- device contexts ----
struct Dc {
    bool memory = true;                   // CreateCompatibleDC; false: a window DC
    std::shared_ptr<WindowPixels> window; // the client pixels of a window DC
    HGDIOBJ bitmap = nullptr;             // memory DCs
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    COLORREF text_color = 0;
    COLORREF bk_color = 0xFFFFFF;
    int bk_mode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretch_mode = BLACKONWHITE;
    POINT position{};
    bool clipped = false;   // false: the whole surface is visible
    std::vector<RECT> clip; // disjoint rectangles, surface coordinates
};

Dc *gdi_dc(HDC handle);
// Puts an object into one of the DC's slots, keeping selection counts; returns the previous.
HGDIOBJ gdi_select(Dc &dc, HGDIOBJ &slot, HGDIOBJ object);
// Lets go of every object the DC holds (a DC being deleted or released).
void gdi_release_dc_objects(Dc &dc);

// What a primitive draws on: the canvas and its visible rectangles (disjoint, inside it).
struct Target {
    Canvas canvas;
    std::vector<RECT> visible;
    bool empty() const { return visible.empty(); }
};
Target gdi_target(const Dc &dc);

// Disjoint rectangles covering the union of the given ones.
std::vector<RECT> gdi_normalize_rects(std::span<const RECT> rects);

// The pixel a pen or brush colour takes on the canvas. On a monochrome canvas an exact black or
// white keeps its value; any other colour becomes white when it equals the DC's background
// colour's pixel choice, else the opposite.
uint32_t gdi_brush_pixel(const Dc &dc, const Canvas &canvas, COLORREF color);

// A brush as the canvas shows it: one pixel, or on a monochrome canvas an 8 x 8 ordered
// dither of the brush's grey level aligned to the canvas (exact black and white stay solid).
struct BrushPattern {
    bool solid = true;
    uint32_t pixel = 0;
    uint32_t cells[64] = {};
    uint32_t at(int x, int y) const { return solid ? pixel : cells[(y & 7) * 8 + (x & 7)]; }
};
BrushPattern gdi_brush_pattern(const Canvas &canvas, COLORREF color);

// ---- ROP2: a binary raster operation reduced to and/xor masks for one pen pixel ----
struct Rop2Masks {
    uint32_t and_mask;
    uint32_t xor_mask;
    bool nop() const { return and_mask == 0xFFFFFFFF && xor_mask == 0; }
    uint32_t apply(uint32_t d) const { return (d & and_mask) ^ xor_mask; }
};
Rop2Masks gdi_rop2_masks(int rop2, uint32_t pen_pixel);

// Applies masks to the pixels x0 <= x < x1 of row y, cut to the visible rectangles.
void gdi_span(const Target &target, int y, int x0, int x1, const Rop2Masks &masks);
// One pixel, when visible.
void gdi_pixel(const Target &target, int x, int y, const Rop2Masks &masks);
bool gdi_visible(const Target &target, int x, int y);

// A set of spans (row, x0, x1) whose union is drawn once: regions of shapes.
struct Span {
    int y, x0, x1;
};
void gdi_fill_spans(const Target &target, std::span<const Span> spans, const Rop2Masks &masks);

// ---- raster operations (raster_ops.cpp) ----
// One row of a ternary raster operation: d = op(p, s, d) for n pixels.
using RopRow = void (*)(uint32_t *d, const uint32_t *s, uint32_t p, int n);
RopRow gdi_rop_row(unsigned code);
bool gdi_rop_uses_source(unsigned code);
bool gdi_rop_uses_pattern(unsigned code);
// The DC brush's pattern for a pattern operation; false for the hollow brush, which draws
// nothing.
bool gdi_pattern(const Dc &dc, const Canvas &canvas, BrushPattern &pattern);
// One row of a raster operation with the brush pattern at row y, columns x .. x + n - 1.
void gdi_rop_row_pattern(RopRow op, uint32_t *d, const uint32_t *s, const BrushPattern &pattern,
                         int x, int y, int n);

} // namespace qx::gdi
