// regions.cpp - pixel sets of rectangles, polygons and rounded rectangles.

#include "gdi/regions.h"

#include <algorithm>

namespace qx::gdi {
namespace {

// C++ division truncates toward zero, so a nonzero remainder with operands of opposite sign needs
// one less: -7 / 2 gives -3 and becomes -4.
int64_t floor_div(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}
// Negating before and after turns the floor into a ceiling: 7 over 2 gives 4, -7 over 2 gives -3.
int64_t ceil_div(int64_t a, int64_t b) {
    return -floor_div(-a, b);
}

} // namespace

// Allocates one byte per pixel of the window, row by row, all clear. An empty or inverted window
// collapses to zeros and allocates nothing, so every later span is clipped away.
PixelSet::PixelSet(RECT window) : window_(window) {
    if (window_.left >= window_.right || window_.top >= window_.bottom) {
        window_ = {0, 0, 0, 0};
        return;
    }
    width_ = window_.right - window_.left;
    bits_.assign(static_cast<size_t>(width_) * static_cast<size_t>(window_.bottom - window_.top),
                 0);
}

// Marks the half-open run x0 to x1 on row y. Clipping happens in 64 bits before any index is
// formed, so callers may pass coordinates far outside the window; reversed or empty runs are
// dropped.
void PixelSet::add_span(int64_t y, int64_t x0, int64_t x1) {
    if (y < window_.top || y >= window_.bottom)
        return;
    x0 = std::max<int64_t>(x0, window_.left);
    x1 = std::min<int64_t>(x1, window_.right);
    if (x0 >= x1)
        return;
    uint8_t *row = bits_.data() + static_cast<size_t>(y - window_.top) * width_;
    std::fill(row + (x0 - window_.left), row + (x1 - window_.left), uint8_t{1});
}

// Rows are clamped here, although add_span would reject them too, so a huge rectangle costs no
// more iterations than the window has rows.
void PixelSet::add_rect(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    top = std::max<int64_t>(top, window_.top);
    bottom = std::min<int64_t>(bottom, window_.bottom);
    for (int64_t y = top; y < bottom; ++y)
        add_span(y, left, right);
}

// Scan conversion as for region polygons: row y meets each non-horizontal edge whose top
// endpoint lies at or above it and whose bottom endpoint lies below it; the crossing is rounded
// up to the next whole x, and a span runs from one crossing up to (not including) the next.
void PixelSet::add_polygon(std::span<const POINT> points, bool winding) {
    struct Edge {
        int64_t x_top, y_top, y_bottom, dx, dy;
        int direction;
    };
    std::vector<Edge> edges;
    int64_t y_min = INT64_MAX, y_max = INT64_MIN;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        // The modulo joins the last point back to the first, so the outline is closed whether or
        // not the caller repeats the first point.
        const POINT a = points[i], b = points[(i + 1) % n];
        // A horizontal edge crosses no row under the half-open rule, and its zero height would be
        // a divisor below.
        if (a.y == b.y)
            continue;
        const bool down = a.y < b.y;
        const POINT top = down ? a : b, bottom = down ? b : a;
        edges.push_back({top.x, top.y, bottom.y, int64_t{bottom.x} - top.x,
                         int64_t{bottom.y} - top.y, down ? 1 : -1});
        y_min = std::min<int64_t>(y_min, top.y);
        y_max = std::max<int64_t>(y_max, bottom.y);
    }
    if (edges.empty())
        return;
    y_min = std::max<int64_t>(y_min, window_.top);
    y_max = std::min<int64_t>(y_max, window_.bottom);
    std::vector<std::pair<int64_t, int>> crossings;
    for (int64_t y = y_min; y < y_max; ++y) {
        crossings.clear();
        for (const Edge &e : edges) {
            // Excluding the bottom endpoint lets two edges that continue through a shared vertex
            // count once on its row, which keeps the number of crossings even.
            if (y < e.y_top || y >= e.y_bottom)
                continue;
            // An edge from (0,0) to (3,2) meets row 1 at 0 + ceil(1 * 3 / 2) = 2. The divisor is
            // positive because edges are stored top to bottom.
            crossings.emplace_back(e.x_top + ceil_div((y - e.y_top) * e.dx, e.dy), e.direction);
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const auto &l, const auto &r) { return l.first < r.first; });
        if (!winding) {
            // Alternate filling: crossings are taken in pairs, so the gap between one pair and the
            // next stays clear.
            for (size_t i = 0; i + 1 < crossings.size(); i += 2)
                add_span(y, crossings[i].first, crossings[i + 1].first);
        } else {
            int count = 0;
            for (size_t i = 0; i + 1 < crossings.size(); ++i) {
                count += crossings[i].second;
                // Winding filling: the running sum of edge directions is zero only outside.
                // Crossings at equal x give empty spans, so their order after sorting doesn't
                // matter.
                if (count != 0)
                    add_span(y, crossings[i].first, crossings[i + 1].first);
            }
        }
    }
}

// Walks from the rightmost point down to the bottom middle, in box coordinates starting at 0. A 5
// by 5 box yields (4,2), (4,3), (3,4), (2,4). The error terms are integers, so nothing is rounded.
std::vector<POINT> ellipse_quadrant(int width, int height) {
    std::vector<POINT> points;
    const int64_t a = width - 1, b = height - 1;
    const int64_t asq = 8 * a * a, bsq = 8 * b * b;
    int64_t dx = 4 * b * b * (1 - a);
    int64_t dy = 4 * a * a * (1 + (b % 2));
    int64_t err = dx + dy + a * a * (b % 2);
    POINT pt{static_cast<LONG>(a), height / 2};
    while (pt.x >= width / 2) {
        // Both tests use the error from before either step, which is what allows a diagonal move
        // in one pass.
        const int64_t e2 = 2 * err;
        points.push_back(pt);
        if (e2 >= dx) {
            --pt.x;
            dx += bsq;
            err += dx;
        }
        if (e2 <= dy) {
            ++pt.y;
            dy += asq;
            err += dy;
        }
    }
    return points;
}

// Rows of the rounded region: for the corner ellipse, Zingl's method walks one quadrant and
// records how far each row is indented; the rows between the corners are whole.
RoundRows round_rect_rows(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t ew,
                          int64_t eh) {
    RoundRows rows;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    // The region leaves out the last column and row: 0 to 10 covers pixels 0 to 8, since the
    // decremented edges are still exclusive.
    --right;
    --bottom;
    rows.top = top;
    ew = std::min(right - left, ew < 0 ? -ew : ew);
    eh = std::min(bottom - top, eh < 0 ? -eh : eh);
    // Too small for a curve, so every row is full width. A zero-width input ends here with right
    // below left, which add_span drops.
    if (ew < 2 || eh < 2) {
        for (int64_t y = top; y < bottom; ++y) {
            rows.left.push_back(left);
            rows.right.push_back(right);
        }
        return rows;
    }
    std::vector<int64_t> indent(static_cast<size_t>(eh) + 2, 0);
    const int64_t a = ew - 1, b = eh - 1;
    const int64_t asq = 8 * a * a, bsq = 8 * b * b;
    int64_t dx = 4 * b * b * (1 - a);
    int64_t dy = 4 * a * a * (1 + (b % 2));
    int64_t err = dx + dy + a * a * (b % 2);
    int64_t x = 0, y = eh / 2;
    while (x <= ew / 2) {
        const int64_t e2 = 2 * err;
        if (e2 >= dx) {
            ++x;
            dx += bsq;
            err += dx;
        }
        if (e2 <= dy) {
            ++y;
            dy += asq;
            err += dy;
            // The walk can run past the last row of the ellipse, hence the bound. The middle row
            // is never written and keeps indent 0.
            if (y < static_cast<int64_t>(indent.size()))
                indent[static_cast<size_t>(y)] = x;
        }
    }
    // Rows above the middle mirror those below it; the middle row stretches over the straight
    // part of the sides.
    for (int64_t i = 0; i < eh; ++i) {
        // With eh = 5, rows 0 and 1 read indents 4 and 3, the mirror images of rows 4 and 3.
        const int64_t row_indent =
            i < eh / 2 ? indent[static_cast<size_t>(b - i)] : indent[static_cast<size_t>(i)];
        // With top 0, bottom 20 and eh 5, row 2 stretches over 2 to 17, then rows 18 and 19
        // follow. The output has no gaps, so entry k belongs to row top + k, as add_rows assumes.
        const int64_t row_top =
            i < eh / 2 ? top + i : (i == eh / 2 ? top + eh / 2 : bottom - eh + i);
        const int64_t row_bottom = (i < eh / 2 ? top + i : bottom - eh + i) + 1;
        for (int64_t yy = row_top; yy < row_bottom; ++yy) {
            rows.left.push_back(left + row_indent);
            rows.right.push_back(right - row_indent);
        }
    }
    return rows;
}

// Shifts the rows by dx and dy, visiting only indices inside the window: rows starting at 10
// against a window top of 13 begin at index 3.
void PixelSet::add_rows(const RoundRows &rows, int64_t dx, int64_t dy) {
    const int64_t first = std::max<int64_t>(0, window_.top - (rows.top + dy));
    const int64_t last =
        std::min<int64_t>(static_cast<int64_t>(rows.left.size()), window_.bottom - (rows.top + dy));
    for (int64_t i = first; i < last; ++i)
        add_span(rows.top + dy + i, rows.left[static_cast<size_t>(i)] + dx,
                 rows.right[static_cast<size_t>(i)] + dx);
}

void PixelSet::add_round_rect(int64_t left, int64_t top, int64_t right, int64_t bottom, int64_t ew,
                              int64_t eh) {
    add_rows(round_rect_rows(left, top, right, bottom, ew, eh), 0, 0);
}

// Clears pixels set in both. Only the overlap of the windows is visited, and each set is indexed
// from its own window's origin.
void PixelSet::subtract(const PixelSet &other) {
    if (empty() || other.empty())
        return;
    for (int y = std::max(window_.top, other.window_.top);
         y < std::min(window_.bottom, other.window_.bottom); ++y) {
        for (int x = std::max(window_.left, other.window_.left);
             x < std::min(window_.right, other.window_.right); ++x) {
            if (other.bits_[static_cast<size_t>(y - other.window_.top) * other.width_ +
                            (x - other.window_.left)])
                bits_[static_cast<size_t>(y - window_.top) * width_ + (x - window_.left)] = 0;
        }
    }
}

void PixelSet::paint(const Target &target, const Rop2Masks &masks) const {
    if (empty())
        return;
    for (int y = window_.top; y < window_.bottom; ++y) {
        const uint8_t *row = bits_.data() + static_cast<size_t>(y - window_.top) * width_;
        int x = 0;
        while (x < width_) {
            if (!row[x]) {
                ++x;
                continue;
            }
            // Adjacent set pixels are merged into one gdi_span call, possible because the masks
            // are the same for all of them.
            int end = x;
            while (end < width_ && row[end])
                ++end;
            gdi_span(target, y, window_.left + x, window_.left + end, masks);
            x = end;
        }
    }
}

} // namespace qx::gdi

namespace qx::gdi {

// A solid brush needs one set of masks and takes the run-based overload. Otherwise the brush pixel
// varies with position, so masks are built for each set pixel from its target coordinates, not its
// offset in the window.
void PixelSet::paint(const Target &target, const BrushPattern &pattern, int rop2) const {
    if (pattern.solid) {
        paint(target, gdi_rop2_masks(rop2, pattern.pixel));
        return;
    }
    if (empty())
        return;
    for (int y = window_.top; y < window_.bottom; ++y) {
        const uint8_t *row = bits_.data() + static_cast<size_t>(y - window_.top) * width_;
        for (int x = 0; x < width_; ++x) {
            if (row[x])
                gdi_pixel(target, window_.left + x, y,
                          gdi_rop2_masks(rop2, pattern.at(window_.left + x, y)));
        }
    }
}

} // namespace qx::gdi
