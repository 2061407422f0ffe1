// window_dc.cpp - device contexts of windows. A top-level window's DC draws straight into its
// client pixels. A child has no picture of its own: its DC draws into a staging copy of the
// part of its top-level window's picture that it covers, and on release the clipped result goes
// back. So a child that paints nothing shows its parent's picture, and a parent painting over a
// child's area covers it, as on a single Windows surface, unless the parent has
// WS_CLIPCHILDREN.

#include "user/user_private.h"
#include "user/painting.h"

#include <algorithm>
#include <cstring>

namespace qx::user {
namespace {

// The child's client rectangle in its top-level window's client coordinates, clipped by every
// ancestor's client area; offset receives the child's client origin there.
RECT visible_in_top(const Window &w, POINT &offset) {
    const SIZE size = window_client_size(w);
    RECT r{0, 0, size.cx, size.cy};
    offset = POINT{0, 0};
    const Window *cur = &w;
    while (cur->parent != nullptr) {
        const Window *p = window_get(cur->parent);
        if (p == nullptr)
            return RECT{0, 0, 0, 0};
        const Insets in = window_insets(cur->style, cur->ex_style);
        const int dx = static_cast<int>(cur->rect.left) + in.left;
        const int dy = static_cast<int>(cur->rect.top) + in.top;
        r = rect_offset(r, dx, dy);
        offset.x += dx;
        offset.y += dy;
        const SIZE ps = window_client_size(*p);
        r = rect_intersect(r, RECT{0, 0, ps.cx, ps.cy});
        cur = p;
    }
    return r;
}

void copy_block(const gdi::WindowPixels &from, POINT from_origin, gdi::WindowPixels &to,
                POINT to_origin, const RECT &r) {
    // r in to-coordinates; from pixel = to pixel - to_origin + from_origin.
    for (LONG y = r.top; y < r.bottom; ++y) {
        const LONG fy = y - to_origin.y + from_origin.y;
        const LONG fx = r.left - to_origin.x + from_origin.x;
        if (fy < 0 || fy >= from.height || fx < 0 || fx + (r.right - r.left) > from.width)
            continue;
        std::memcpy(&to.pixels[static_cast<size_t>(y) * static_cast<size_t>(to.width) +
                               static_cast<size_t>(r.left)],
                    &from.pixels[static_cast<size_t>(fy) * static_cast<size_t>(from.width) +
                                 static_cast<size_t>(fx)],
                    static_cast<size_t>(r.right - r.left) * sizeof(uint32_t));
    }
}

// Opens a DC on a window clipped to clip (client coordinates; the whole client area when
// whole is set).
HDC open_dc(Window &w, std::vector<RECT> clip, bool whole) {
    const SIZE size = window_client_size(w);
    const RECT client{0, 0, size.cx, size.cy};
    if (whole)
        clip.assign(1, client);
    for (RECT &r : clip)
        r = rect_intersect(r, client);
    if ((w.style & WS_CLIPCHILDREN) != 0) {
        // The areas of visible children are left out of the parent's drawing.
        Region region;
        for (const RECT &r : clip)
            region.add(r);
        for (HWND c : w.children)
            if (const Window *cw = window_get(c); cw != nullptr && (cw->style & WS_VISIBLE) != 0)
                region.subtract(cw->rect);
        clip.assign(region.rects().begin(), region.rects().end());
    }
    Window *top = window_top_level(&w);
    if (top == nullptr)
        return nullptr;
    if (&w != top) {
        POINT offset{};
        const RECT shown = visible_in_top(w, offset);
        const RECT shown_local = rect_offset(shown, -offset.x, -offset.y);
        for (RECT &r : clip)
            r = rect_intersect(r, shown_local);
        gdi::WindowPixels &stage = *w.pixels;
        if (stage.width != size.cx || stage.height != size.cy) {
            stage.width = size.cx;
            stage.height = size.cy;
            stage.pixels.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
        }
        // The staging copy starts as what is on the top-level picture under the child.
        for (const RECT &r : clip)
            if (!rect_empty(r))
                copy_block(*top->pixels, offset, stage, POINT{0, 0}, r);
    }
    clip.erase(std::remove_if(clip.begin(), clip.end(), rect_empty), clip.end());
    // An empty clip draws nothing: a DC clipped to one empty rectangle.
    const std::vector<RECT> gdi_clip = clip.empty() ? std::vector<RECT>{RECT{0, 0, 0, 0}} : clip;
    HDC dc = gdi::gdi_window_dc_create(w.pixels, gdi_clip);
    if (dc == nullptr)
        return nullptr;
    ++w.open_dcs;
    if (&w != top)
        ++top->open_dcs;
    state().dcs[dc] = OpenDc{w.handle, clip};
    return dc;
}

bool close_dc(HDC dc) {
    State &s = state();
    const auto it = s.dcs.find(dc);
    if (it == s.dcs.end())
        return false;
    const OpenDc open = it->second;
    s.dcs.erase(it);
    gdi::gdi_window_dc_release(dc);
    Window *w = window_get(open.window);
    if (w == nullptr)
        return true;
    Window *top = window_top_level(w);
    --w->open_dcs;
    if (w != top) {
        --top->open_dcs;
        POINT offset{};
        visible_in_top(*w, offset);
        for (const RECT &r : open.clip)
            copy_block(*w->pixels, POINT{0, 0}, *top->pixels, offset,
                       rect_offset(r, offset.x, offset.y));
    }
    if (!open.clip.empty())
        top->pixels_dirty = true;
    if (top->open_dcs == 0)
        window_resize_pixels(*top);
    return true;
}

} // namespace

void paint_release_window_dcs(HWND h) {
    std::vector<HDC> mine;
    for (const auto &[dc, open] : state().dcs)
        if (open.window == h)
            mine.push_back(dc);
    for (HDC dc : mine)
        close_dc(dc);
}

void paint_default(HWND window) {
    PAINTSTRUCT ps{};
    if (BeginPaint(window, &ps) != nullptr)
        EndPaint(window, &ps);
}

LRESULT paint_erase_background(HWND handle, HDC dc) {
    const Window *w = window_get(handle);
    if (w == nullptr || dc == nullptr || w->window_class->background == nullptr)
        return 0;
    RECT r{};
    GetClientRect(handle, &r);
    return FillRect(dc, &r, w->window_class->background) != 0 ? 1 : 0;
}

} // namespace qx::user

using namespace qx::user;

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    Window *w = window_get(handle);
    if (w == nullptr || paint == nullptr)
        return nullptr;
    const HWND h = w->handle;
    const Region region = w->update;
    const bool erase = w->erase_pending;
    // The region is validated first: whatever the procedure invalidates while painting is
    // painted next time.
    w->update.clear();
    w->erase_pending = false;
    std::vector<RECT> clip(region.rects().begin(), region.rects().end());
    HDC dc = open_dc(*w, clip, false);
    if (dc == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = region.bounds();
    paint->fErase = FALSE;
    if (erase && !region.empty())
        paint->fErase = window_send(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT *paint) {
    if (paint == nullptr)
        return FALSE;
    return close_dc(paint->hdc) ? TRUE : FALSE;
}

HDC WINAPI GetDC(HWND handle) {
    Window *w = window_get(handle);
    if (w == nullptr)
        return nullptr;
    return open_dc(*w, {}, true);
}

int WINAPI ReleaseDC(HWND, HDC dc) {
    return close_dc(dc) ? 1 : 0;
}
