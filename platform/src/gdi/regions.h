// regions.h - pixel sets of shapes, built before they are painted so that each pixel of an
// outline or interior is painted once: rectangles, polygons (the corner-sampling scan rule of
// region polygons: a pixel belongs when its top-left corner lies inside, left and top edges
// inclusive) and rounded-rectangle regions.
#pragma once

#include "gdi/gdi_private.h"

#include <cstdint>
#include <span>
#include <vector>

namespace qx::gdi {

// The rows of a rounded-rectangle region: row top + i spans [left[i], right[i]).
struct RoundRows {
    int64_t top = 0;
    std::vector<int64_t> left, right;
};
// Windows' rule: the region is one pixel smaller at the right and bottom than the rectangle
// given; corners are quarters of an ew x eh ellipse (Zingl's integer method).
RoundRows round_rect_rows(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t ew,
                          int64_t eh);

// A set of pixels inside a fixed window (a shape's bounds cut to the canvas).
class PixelSet {
  public:
    explicit PixelSet(RECT window);

    void add_rect(int64_t left, int64_t top, int64_t right, int64_t bottom);
    void add_polygon(std::span<const POINT> points, bool winding);
    // The region of a rounded rectangle with corner ellipse ew x eh, with Windows' rule of a
    // region one pixel smaller at the right and bottom than the rectangle given.
    void add_round_rect(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t ew,
                        int64_t eh);
    // The rows of a rounded region moved by (dx, dy); only rows inside the window cost time.
    void add_rows(const RoundRows &rows, int64_t dx, int64_t dy);
    void subtract(const PixelSet &other);
    const RECT &window() const { return window_; }
    // Paints every member once.
    void paint(const Target &target, const Rop2Masks &masks) const;
    // Paints every member once with a brush pattern through a ROP2 mode.
    void paint(const Target &target, const BrushPattern &pattern, int rop2) const;
    bool empty() const { return window_.left >= window_.right || window_.top >= window_.bottom; }

  private:
    void add_span(int64_t y, int64_t x0, int64_t x1);
    RECT window_;
    int width_ = 0;
    std::vector<uint8_t> bits_;
};

// The canvas bounds as a rectangle.
inline RECT canvas_rect(const Canvas &canvas) {
    return {0, 0, canvas.width, canvas.height};
}

// Points on the quarter of an ellipse inside a width x height box, from (width - 1, height / 2)
// to x = width / 2, y growing (Zingl's integer ellipse method).
std::vector<POINT> ellipse_quadrant(int width, int height);

} // namespace qx::gdi
