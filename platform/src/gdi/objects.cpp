// objects.cpp - the GDI handle table, stock objects, pens, brushes and bitmaps, and Windows'
// rules for selecting and deleting them.

#include "gdi/gdi_private.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace qx::gdi {
namespace {

uint32_t rgb32_from_color(COLORREF c) {
    return rgb_pixel(c);
}
COLORREF rgb32_to_color(uint32_t p) {
    return pixel_rgb(p);
}

// The nearest of black and white by squared distance, black on a tie (the colour table order).
uint32_t mono_from_color(COLORREF c) {
    const int r = red_of(c), g = green_of(c), b = blue_of(c);
    const int to_black = r * r + g * g + b * b;
    const int to_white = (255 - r) * (255 - r) + (255 - g) * (255 - g) + (255 - b) * (255 - b);
    return to_white < to_black ? mono_white : 0;
}
COLORREF mono_to_color(uint32_t p) {
    return p ? 0xFFFFFF : 0;
}

struct HandleTable {
    std::unordered_map<uintptr_t, GdiObject> objects;
    uintptr_t next = 0x10000;
    HGDIOBJ stock[18] = {};
    HGDIOBJ default_bitmap = nullptr;

    HandleTable();
};

HandleTable &table() {
    static HandleTable handles;
    return handles;
}

constexpr int stock_count = 18;

LOGFONTA stock_font_description(int index) {
    LOGFONTA font{};
    font.lfHeight = 16;
    font.lfWidth = 0; // the face's own width, as Windows describes its stock fonts
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = CHINESEBIG5_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    const char *face = "Fixedsys";
    if (index == ANSI_VAR_FONT || index == SYSTEM_FONT || index == DEFAULT_GUI_FONT) {
        font.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        face = "System";
    }
    if (index == OEM_FIXED_FONT)
        face = "Terminal";
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

HandleTable::HandleTable() {
    auto add = [this](ObjectKind kind, decltype(GdiObject::data) data) {
        const uintptr_t value = next;
        next += 4;
        GdiObject object{kind, true, 0, false, std::move(data)};
        objects.emplace(value, std::move(object));
        return reinterpret_cast<HGDIOBJ>(value);
    };
    const COLORREF brush_colors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0x000000};
    for (int i = WHITE_BRUSH; i <= BLACK_BRUSH; ++i)
        stock[i] = add(ObjectKind::brush, Brush{false, brush_colors[i]});
    stock[NULL_BRUSH] = add(ObjectKind::brush, Brush{true, 0});
    stock[WHITE_PEN] = add(ObjectKind::pen, Pen{PS_SOLID, 0, 0xFFFFFF});
    stock[BLACK_PEN] = add(ObjectKind::pen, Pen{PS_SOLID, 0, 0x000000});
    stock[NULL_PEN] = add(ObjectKind::pen, Pen{PS_NULL, 0, 0});
    for (int i = OEM_FIXED_FONT; i <= DEFAULT_GUI_FONT; ++i) {
        if (i == 15)
            continue; // the default palette: qxwin has no palettes
        stock[i] = add(ObjectKind::font, Font{stock_font_description(i), nullptr});
    }
    Bitmap one{1, 1, &format_mono, std::vector<uint32_t>(1, 0)};
    default_bitmap = add(ObjectKind::bitmap, std::move(one));
}

template <class T> HGDIOBJ insert(ObjectKind kind, T value) {
    return gdi_insert(kind, std::move(value));
}

// Drops one selection of an object; a deletion asked for while it was selected happens now.
void release_selection(HGDIOBJ handle) {
    GdiObject *object = gdi_lookup(handle);
    if (object == nullptr)
        return;
    if (object->selections > 0)
        --object->selections;
    if (object->selections == 0 && object->delete_pending)
        gdi_erase(handle);
}

} // namespace

const PixelFormat format_rgb32 = {32, rgb32_from_color, rgb32_to_color};
const PixelFormat format_mono = {1, mono_from_color, mono_to_color};

GdiObject *gdi_lookup(HGDIOBJ handle) {
    auto &objects = table().objects;
    auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
    return found == objects.end() ? nullptr : &found->second;
}

HGDIOBJ gdi_insert(ObjectKind kind, decltype(GdiObject::data) data) {
    HandleTable &handles = table();
    const uintptr_t value = handles.next;
    handles.next += 4;
    handles.objects.emplace(value, GdiObject{kind, false, 0, false, std::move(data)});
    return reinterpret_cast<HGDIOBJ>(value);
}

void gdi_erase(HGDIOBJ handle) {
    auto &objects = table().objects;
    auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == objects.end())
        return;
    objects.erase(found);
}

HGDIOBJ gdi_stock(int index) {
    if (index < 0 || index >= stock_count)
        return nullptr;
    return table().stock[index];
}

HBITMAP gdi_default_bitmap() {
    return static_cast<HBITMAP>(table().default_bitmap);
}

// Selects an object of the DC's slot, keeping the selection counts; returns the previous one.
HGDIOBJ gdi_select(Dc &dc, HGDIOBJ &slot, HGDIOBJ object) {
    HGDIOBJ previous = slot;
    if (previous == object)
        return previous;
    if (GdiObject *entry = gdi_lookup(object))
        ++entry->selections;
    slot = object;
    release_selection(previous);
    (void)dc;
    return previous;
}

void gdi_release_dc_objects(Dc &dc) {
    for (HGDIOBJ *slot : {&dc.pen, &dc.brush, &dc.font, &dc.bitmap}) {
        if (*slot != nullptr)
            release_selection(*slot);
        *slot = nullptr;
    }
}

namespace {

HBITMAP make_bitmap(int width, int height, const PixelFormat *format) {
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0)
        return gdi_default_bitmap();
    // A bitmap's row length must fit a LONG of bytes at 32 bits per pixel, and the whole in memory.
    constexpr int64_t max_pixels = int64_t{1} << 28;
    if (width > 0x7FFFFFF || static_cast<int64_t>(width) * height > max_pixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    try {
        Bitmap bitmap{width, height, format,
                      std::vector<uint32_t>(static_cast<size_t>(width) * height, 0)};
        return static_cast<HBITMAP>(insert(ObjectKind::bitmap, std::move(bitmap)));
    } catch (const std::bad_alloc &) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
}

} // namespace

} // namespace qx::gdi

using namespace qx::gdi;

extern "C" {

HGDIOBJ WINAPI GetStockObject(int index) {
    return gdi_stock(index);
}

HPEN WINAPI CreatePen(int style, int width, COLORREF color) {
    // A style CreatePen does not define makes a solid pen, as on Windows.
    if (style < PS_SOLID || style > PS_INSIDEFRAME)
        style = PS_SOLID;
    if (style == PS_NULL)
        return static_cast<HPEN>(gdi_stock(NULL_PEN));
    return static_cast<HPEN>(
        gdi_insert(ObjectKind::pen, Pen{style, std::max(width, 0), color & 0xFFFFFF}));
}

HBRUSH WINAPI CreateSolidBrush(COLORREF color) {
    return static_cast<HBRUSH>(gdi_insert(ObjectKind::brush, Brush{false, color & 0xFFFFFF}));
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                            const void *bits) {
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const PixelFormat *format = bitsPerPixel == 1 ? &format_mono : &format_rgb32;
    HBITMAP handle = make_bitmap(width, height, format);
    if (handle == nullptr || bits == nullptr || handle == gdi_default_bitmap())
        return handle;
    Bitmap *bitmap = gdi_get<Bitmap>(handle);
    const auto *bytes = static_cast<const uint8_t *>(bits);
    if (bitsPerPixel == 1) {
        // Rows padded to 16 bits, leftmost pixel in the most significant bit, 1 = white.
        const size_t stride = (static_cast<size_t>(width) + 15) / 16 * 2;
        for (int y = 0; y < height; ++y) {
            const uint8_t *row = bytes + stride * static_cast<size_t>(y);
            uint32_t *out = bitmap->pixels.data() + static_cast<size_t>(y) * width;
            for (int x = 0; x < width; ++x)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? mono_white : 0;
        }
    } else {
        for (size_t i = 0; i < bitmap->pixels.size(); ++i) {
            uint32_t value;
            std::memcpy(&value, bytes + 4 * i, 4);
            bitmap->pixels[i] = value & rgb_mask;
        }
    }
    return handle;
}

HBITMAP WINAPI CreateCompatibleBitmap(HDC dc, int width, int height) {
    const PixelFormat *format = &format_rgb32;
    if (dc != nullptr) {
        Dc *context = gdi_dc(dc);
        if (context == nullptr) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        if (context->memory) {
            if (const Bitmap *selected = gdi_get<Bitmap>(context->bitmap))
                format = selected->format;
        }
    }
    return make_bitmap(width, height, format);
}

HGDIOBJ WINAPI SelectObject(HDC dc, HGDIOBJ object) {
    Dc *context = gdi_dc(dc);
    GdiObject *entry = gdi_lookup(object);
    if (context == nullptr || entry == nullptr || entry->delete_pending) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    switch (entry->kind) {
    case ObjectKind::pen:
        return gdi_select(*context, context->pen, object);
    case ObjectKind::brush:
        return gdi_select(*context, context->brush, object);
    case ObjectKind::font:
        return gdi_select(*context, context->font, object);
    case ObjectKind::bitmap:
        // Only memory DCs hold bitmaps, and a bitmap lives in one DC at a time (the shared
        // default bitmap excepted).
        if (!context->memory)
            return nullptr;
        if (context->bitmap == object)
            return object;
        if (entry->selections > 0 && object != gdi_default_bitmap())
            return nullptr;
        return gdi_select(*context, context->bitmap, object);
    case ObjectKind::dc:
        break;
    }
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
}

BOOL WINAPI DeleteObject(HGDIOBJ object) {
    GdiObject *entry = gdi_lookup(object);
    if (entry == nullptr || entry->kind == ObjectKind::dc)
        return FALSE;
    if (entry->stock)
        return TRUE;
    if (entry->selections > 0) {
        entry->delete_pending = true;
        return TRUE;
    }
    gdi_erase(object);
    return TRUE;
}

int WINAPI GetObjectA(HGDIOBJ object, int size, LPVOID buffer) {
    GdiObject *entry = gdi_lookup(object);
    if (entry == nullptr || size < 0)
        return 0;
    auto copy_out = [&](const void *value, int full) {
        if (buffer == nullptr)
            return full;
        const int n = std::min(size, full);
        std::memcpy(buffer, value, static_cast<size_t>(n));
        return n;
    };
    if (const Pen *pen = std::get_if<Pen>(&entry->data)) {
        LOGPEN out{static_cast<UINT>(pen->style), {pen->width, 0}, pen->color};
        return copy_out(&out, sizeof out);
    }
    if (const Brush *brush = std::get_if<Brush>(&entry->data)) {
        LOGBRUSH out{brush->null ? UINT{BS_NULL} : UINT{BS_SOLID}, brush->null ? 0 : brush->color,
                     0};
        return copy_out(&out, sizeof out);
    }
    if (const Font *font = std::get_if<Font>(&entry->data))
        return copy_out(&font->description, sizeof font->description);
    if (const Bitmap *bitmap = std::get_if<Bitmap>(&entry->data)) {
        BITMAP out{};
        out.bmWidth = bitmap->width;
        out.bmHeight = bitmap->height;
        out.bmWidthBytes = (bitmap->width * bitmap->format->bits_per_pixel + 15) / 16 * 2;
        out.bmPlanes = 1;
        out.bmBitsPixel = static_cast<WORD>(bitmap->format->bits_per_pixel);
        if (buffer != nullptr && size < static_cast<int>(sizeof out))
            return 0;
        return copy_out(&out, sizeof out);
    }
    return 0;
}

DWORD WINAPI GetObjectType(HGDIOBJ object) {
    GdiObject *entry = gdi_lookup(object);
    if (entry == nullptr)
        return 0;
    switch (entry->kind) {
    case ObjectKind::pen:
        return OBJ_PEN;
    case ObjectKind::brush:
        return OBJ_BRUSH;
    case ObjectKind::font:
        return OBJ_FONT;
    case ObjectKind::bitmap:
        return OBJ_BITMAP;
    case ObjectKind::dc:
        return std::get<std::unique_ptr<Dc>>(entry->data)->memory ? OBJ_MEMDC : OBJ_DC;
    }
    return 0;
}

HGDIOBJ WINAPI GetCurrentObject(HDC dc, UINT type) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return context->pen;
    case OBJ_BRUSH:
        return context->brush;
    case OBJ_FONT:
        return context->font;
    case OBJ_BITMAP:
        return context->bitmap;
    default:
        return nullptr;
    }
}

} // extern "C"
