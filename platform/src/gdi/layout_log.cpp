// layout_log.cpp - the items of each surface while a test keeps the layout log.

#include "gdi/layout_log.h"

#include "kernel/codepage.h"

#include <algorithm>
#include <map>

namespace qx::gdi {
namespace {

struct LayoutLog {
    bool on = false;
    std::map<const uint32_t *, std::vector<LayoutItem>> surfaces;
};

LayoutLog &layout_log() {
    static LayoutLog log;
    return log;
}

bool inside(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool meets(const RECT &a, const RECT &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT moved(RECT r, int dx, int dy) {
    return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

} // namespace

void gdi_layout_start() {
    layout_log() = LayoutLog{true, {}};
}

void gdi_layout_stop() {
    layout_log() = LayoutLog{};
}

bool gdi_layout_on() {
    return layout_log().on;
}

void gdi_layout_text(const uint32_t *surface, int width, int height, RECT rect, const RECT *box,
                     std::string_view big5) {
    if (!gdi_layout_on() || rect.left >= rect.right)
        return;
    const RECT whole{0, 0, width, height};
    layout_log().surfaces[surface].push_back(
        {true, rect, box != nullptr ? *box : whole, kernel::cp950_to_utf8(big5), {}});
}

void gdi_layout_frame(const uint32_t *surface, RECT rect) {
    if (gdi_layout_on() && rect.left < rect.right && rect.top < rect.bottom)
        layout_log().surfaces[surface].push_back({false, rect, rect, {}, {}});
}

void gdi_layout_cover(const uint32_t *surface, RECT rect) {
    if (!gdi_layout_on())
        return;
    const auto found = layout_log().surfaces.find(surface);
    if (found == layout_log().surfaces.end())
        return;
    std::erase_if(found->second, [&](const LayoutItem &item) { return inside(item.rect, rect); });
    for (LayoutItem &item : found->second)
        if (meets(item.rect, rect))
            item.covered.push_back(rect);
}

void gdi_layout_copy(const uint32_t *from, const uint32_t *to, RECT to_rect, int dx, int dy) {
    if (!gdi_layout_on() || from == to)
        return;
    gdi_layout_cover(to, to_rect);
    const auto source = layout_log().surfaces.find(from);
    if (source == layout_log().surfaces.end())
        return;
    const RECT from_rect = moved(to_rect, dx, dy);
    std::vector<LayoutItem> carried;
    for (const LayoutItem &item : source->second) {
        if (!meets(item.rect, from_rect))
            continue;
        LayoutItem copy = item;
        copy.rect = moved(item.rect, -dx, -dy);
        copy.box = moved(item.box, -dx, -dy);
        for (RECT &cover : copy.covered)
            cover = moved(cover, -dx, -dy);
        // What lies beyond the copied rectangle does not arrive: the text is cut there.
        copy.box = {std::max(copy.box.left, to_rect.left), std::max(copy.box.top, to_rect.top),
                    std::min(copy.box.right, to_rect.right),
                    std::min(copy.box.bottom, to_rect.bottom)};
        carried.push_back(std::move(copy));
    }
    std::vector<LayoutItem> &target = layout_log().surfaces[to];
    for (LayoutItem &copy : carried) {
        // A part copied again (a repaint of part of a window) joins what came before of it.
        const auto same = std::find_if(target.begin(), target.end(), [&](const LayoutItem &item) {
            return item.text == copy.text && item.utf8 == copy.utf8 &&
                   item.rect.left == copy.rect.left && item.rect.top == copy.rect.top &&
                   item.rect.right == copy.rect.right && item.rect.bottom == copy.rect.bottom;
        });
        if (same != target.end()) {
            copy.box = {std::min(copy.box.left, same->box.left),
                        std::min(copy.box.top, same->box.top),
                        std::max(copy.box.right, same->box.right),
                        std::max(copy.box.bottom, same->box.bottom)};
            target.erase(same);
        }
        target.push_back(std::move(copy));
    }
}

std::vector<LayoutItem> gdi_layout_items(const uint32_t *surface) {
    const auto found = layout_log().surfaces.find(surface);
    return found == layout_log().surfaces.end() ? std::vector<LayoutItem>{} : found->second;
}

} // namespace qx::gdi
