// layout_log.h - where text and frames lie on each surface, kept only while a test asks for it,
// so that a test can list text drawn outside its frame, cut by its box or over other text.
// Block transfers carry the items of their source along with its pixels, and paint covering an
// item whole removes it: a window's items are those its pixels show.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qx::gdi {

struct LayoutItem {
    bool text = true; // else a frame: a rectangle's outline
    RECT rect{};      // on its surface
    RECT box{};       // text: what it may show in (a DrawTextA box, else the surface)
    std::string utf8; // text only
    std::vector<RECT> covered; // paint drawn over part of it since, hiding that part
};

void gdi_layout_start(); // forgets every item and keeps the ones drawn from now on
void gdi_layout_stop();
bool gdi_layout_on();

// Calls from the primitives, each a no-op while the log is off. A surface is named by its
// pixels.
void gdi_layout_text(const uint32_t *surface, int width, int height, RECT rect, const RECT *box,
                     std::string_view big5);
void gdi_layout_frame(const uint32_t *surface, RECT rect);
void gdi_layout_cover(const uint32_t *surface, RECT rect);
void gdi_layout_copy(const uint32_t *from, const uint32_t *to, RECT to_rect, int dx, int dy);

// The items a surface shows now, in the order drawn.
std::vector<LayoutItem> gdi_layout_items(const uint32_t *surface);

} // namespace qx::gdi
