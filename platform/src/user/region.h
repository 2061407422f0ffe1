// region.h - a set of pixels as non-overlapping rectangles: the update region of a window and
// the clip of the DCs that paint it.
#pragma once

#include <windows.h>

#include <span>
#include <vector>

namespace qx::user {

bool rect_empty(const RECT &r);
RECT rect_intersect(const RECT &a, const RECT &b);
RECT rect_offset(RECT r, int dx, int dy);

class Region {
  public:
    bool empty() const { return rects_.empty(); }
    std::span<const RECT> rects() const { return rects_; }
    // Smallest rectangle holding the whole region; empty for an empty region.
    RECT bounds() const;
    void clear() { rects_.clear(); }
    void add(const RECT &r);
    void subtract(const RECT &r);
    void intersect(const RECT &r);
    void offset(int dx, int dy);
    bool contains(const RECT &r) const;

  private:
    // Past this many pieces the region is kept as its bounds: more is painted, never less.
    static constexpr size_t max_pieces = 64;
    std::vector<RECT> rects_;
};

} // namespace qx::user
