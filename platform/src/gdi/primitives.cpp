// primitives.cpp - lines and shapes: LineTo, Rectangle, RoundRect, Ellipse, Arc, Chord, Pie,
// Polygon, SetPixel and GetPixel, with one-pixel pens (solid and styled) and wide pens.

#include "gdi/gdi_private.h"
#include "gdi/layout_log.h"
#include "gdi/regions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace qx::gdi {
namespace {

// Dash patterns of one-pixel styled pens, in pixels along the major axis: dash, gap, ...
struct DashPattern {
    int count;
    int lengths[6];
    int total;
};
constexpr DashPattern dash_patterns[4] = {
    {2, {18, 6}, 24},            // PS_DASH
    {2, {3, 3}, 6},              // PS_DOT
    {4, {9, 6, 3, 6}, 24},       // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}, 24}, // PS_DASHDOTDOT
};

// What the current pen draws with, for one call.
struct PenState {
    const Target *target;
    bool visible = false; // false for PS_NULL
    int width = 1;        // device width; 0 is drawn as 1
    bool wide = false;    // width > 1: the outline is built as a pixel set
    bool inside_frame = false;
    Rop2Masks on{};
    Rop2Masks gap{}; // the gaps of styled pens: background colour when opaque
    const DashPattern *dashes = nullptr;
    int dash_index = 0;
    int left_in_dash = 0;
    bool mark = true;

    void reset_dashes() {
        if (dashes == nullptr)
            return;
        dash_index = 0;
        left_in_dash = dashes->lengths[0];
        mark = true;
    }
    void skip_dashes(int64_t n) {
        if (dashes == nullptr)
            return;
        n %= dashes->total;
        while (n > 0) {
            if (left_in_dash > n) {
                left_in_dash -= static_cast<int>(n);
                return;
            }
            n -= left_in_dash;
            dash_index = (dash_index + 1) % dashes->count;
            left_in_dash = dashes->lengths[dash_index];
            mark = !mark;
        }
    }
};

PenState pen_state(const Dc &dc, const Target &target) {
    PenState state;
    state.target = &target;
    const Pen *pen = gdi_get<Pen>(dc.pen);
    if (pen == nullptr || pen->style == PS_NULL)
        return state;
    state.visible = true;
    // Wider pens than any bitmap are drawn at this width, which already covers it.
    constexpr int widest_pen = 1 << 16;
    state.width = std::clamp(pen->width, 1, widest_pen);
    state.wide = state.width > 1;
    state.inside_frame = pen->style == PS_INSIDEFRAME;
    state.on = gdi_rop2_masks(dc.rop2, gdi_brush_pixel(dc, target.canvas, pen->color));
    if (!state.wide && pen->style >= PS_DASH && pen->style <= PS_DASHDOTDOT) {
        state.dashes = &dash_patterns[pen->style - PS_DASH];
        state.gap = dc.bk_mode == OPAQUE
                        ? gdi_rop2_masks(dc.rop2, gdi_brush_pixel(dc, target.canvas, dc.bk_color))
                        : Rop2Masks{0xFFFFFFFF, 0};
        state.reset_dashes();
    }
    return state;
}

// A one-pixel line from a to b, b itself not painted. Bresenham's method with Windows' choice
// at the exact midpoints: octants are numbered 1 to 8 from +x towards +y (y grows downwards),
// and lines in octants 3, 5, 6 and 8 step the minor axis on a tie (the bias). Stepping while
// the error 2*minor*(i+1) + major + bias - 1 - 2*major*(k+1) is not negative gives the minor
// offset k after i major steps in closed form, floor((2*minor*i + major + bias - 1) /
// (2*major)), so a clipped line starts anywhere along its length with the same pixels.
void cosmetic_line(PenState &pen, POINT a, POINT b) {
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0 && pen.dashes == nullptr) {
        // A solid horizontal line is one span: from a up to b, or from b (excluded) back to a.
        const Canvas &canvas = pen.target->canvas;
        const int64_t from = dx > 0 ? a.x : int64_t{b.x} + 1;
        const int64_t to = dx > 0 ? b.x : int64_t{a.x} + 1;
        if (a.y >= 0 && a.y < canvas.height)
            gdi_span(*pen.target, a.y, static_cast<int>(std::clamp<int64_t>(from, 0, canvas.width)),
                     static_cast<int>(std::clamp<int64_t>(to, 0, canvas.width)), pen.on);
        return;
    }
    int octant;
    if (dy > 0)
        octant = dx > 0 ? (dx > dy ? 1 : 2) : (-dx > dy ? 4 : 3);
    else
        octant = dx < 0 ? (-dx > -dy ? 5 : 6) : (dx > -dy ? 8 : 7);
    const int64_t bias = (octant == 3 || octant == 5 || octant == 6 || octant == 8) ? 1 : 0;
    const bool x_major = std::llabs(dx) > std::llabs(dy) ||
                         (std::llabs(dx) == std::llabs(dy) && (octant == 1 || octant == 5));
    const int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
    const int64_t minor = x_major ? std::llabs(dy) : std::llabs(dx);
    const int64_t major_step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const int64_t minor_step = (x_major ? dy : dx) > 0 ? 1 : -1;
    const int64_t major_start = x_major ? a.x : a.y;
    const int64_t minor_start = x_major ? a.y : a.x;
    const Canvas &canvas = pen.target->canvas;
    const int64_t major_limit = x_major ? canvas.width : canvas.height;

    // Range of steps whose major coordinate lies on the canvas.
    int64_t first = 0, last = major; // steps first <= i < last
    if (major_step > 0) {
        first = std::max<int64_t>(first, -major_start);
        last = std::min<int64_t>(last, major_limit - major_start);
    } else {
        first = std::max<int64_t>(first, major_start - (major_limit - 1));
        last = std::min<int64_t>(last, major_start + 1);
    }
    if (first >= last)
        return;
    pen.skip_dashes(first);
    const int64_t denominator = 2 * major;
    int64_t k = (2 * minor * first + major + bias - 1) / denominator;
    // The error term of the incremental form at step first.
    int64_t err = 2 * minor * (first + 1) - major + bias - 1 - denominator * k;
    for (int64_t i = first; i < last; ++i) {
        const int64_t p_major = major_start + major_step * i;
        const int64_t p_minor = minor_start + minor_step * k;
        const int x = static_cast<int>(x_major ? p_major : p_minor);
        const int y = static_cast<int>(x_major ? p_minor : p_major);
        const Rop2Masks &masks = (pen.dashes == nullptr || pen.mark) ? pen.on : pen.gap;
        if (x >= 0 && y >= 0 && x < canvas.width && y < canvas.height)
            gdi_pixel(*pen.target, x, y, masks);
        else if ((minor_step > 0 && p_minor >= (x_major ? canvas.height : canvas.width)) ||
                 (minor_step < 0 && p_minor < 0))
            break;
        pen.skip_dashes(1);
        if (err >= 0) {
            ++k;
            err -= denominator;
        }
        err += 2 * minor;
    }
}

int round_half_up(double v) {
    return static_cast<int>(std::floor(v + 0.5));
}

// The body of one segment of a wide line: a rectangle for horizontal and vertical segments, else
// a quadrilateral whose half widths across the segment are rounded to whole pixels, the wider
// half on the side that keeps the pen centred.
void wide_segment(PixelSet &set, int width, POINT a, POINT b) {
    const int64_t dx = int64_t{b.x} - a.x, dy = int64_t{b.y} - a.y;
    if (dx == 0 && dy == 0)
        return;
    if (dy == 0) {
        const int64_t top = int64_t{a.y} - width / 2;
        set.add_rect(std::min(a.x, b.x), top, std::max(a.x, b.x), top + width);
        return;
    }
    if (dx == 0) {
        const int64_t left = int64_t{a.x} - width / 2;
        set.add_rect(left, std::min(a.y, b.y), left + width, std::max(a.y, b.y));
        return;
    }
    const double length = std::hypot(static_cast<double>(dx), static_cast<double>(dy));
    const double width_x = width * std::fabs(static_cast<double>(dy)) / length;
    const double width_y = width * std::fabs(static_cast<double>(dx)) / length;
    POINT narrow{round_half_up(width_x / 2), round_half_up(width_y / 2)};
    POINT wide{round_half_up((width_x + 1) / 2), round_half_up((width_y + 1) / 2)};
    if (dx < 0) {
        wide.y = -wide.y;
        narrow.y = -narrow.y;
    }
    if (dy < 0) {
        std::swap(narrow, wide);
        narrow.x = -narrow.x;
        wide.x = -wide.x;
    }
    const POINT quad[4] = {{a.x - narrow.x, a.y + narrow.y},
                           {a.x + wide.x, a.y - wide.y},
                           {b.x + wide.x, b.y - wide.y},
                           {b.x - narrow.x, b.y + narrow.y}};
    set.add_polygon(quad, false);
}

// The round end or join of a wide pen: the region of a circle of the pen's width around the
// origin, placed at every point of the outline.
RoundRows wide_round(int width) {
    const int64_t l = -(width / 2), t = -(width / 2);
    const int64_t r = (width + 1) / 2 + 1, b = (width + 1) / 2 + 1;
    return round_rect_rows(l, t, r, b, r - l, b - t);
}

RECT points_window(std::span<const POINT> points, int margin, const Canvas &canvas) {
    int64_t l = INT64_MAX, t = INT64_MAX, r = INT64_MIN, b = INT64_MIN;
    for (const POINT &p : points) {
        l = std::min<int64_t>(l, p.x);
        t = std::min<int64_t>(t, p.y);
        r = std::max<int64_t>(r, p.x);
        b = std::max<int64_t>(b, p.y);
    }
    auto clamp = [](int64_t v, int hi) { return static_cast<LONG>(std::clamp<int64_t>(v, 0, hi)); };
    return {clamp(l - margin, canvas.width), clamp(t - margin, canvas.height),
            clamp(r + margin + 1, canvas.width), clamp(b + margin + 1, canvas.height)};
}

// The pen's outline through the points. A wide outline is returned as a pixel set (painted by
// the caller after the interior has been cut out of it); a one-pixel outline is painted here.
std::optional<PixelSet> pen_lines(PenState &pen, std::span<const POINT> points, bool closed) {
    if (!pen.visible || points.size() < 2)
        return std::nullopt;
    if (!pen.wide) {
        for (size_t i = 0; i + 1 < points.size(); ++i)
            cosmetic_line(pen, points[i], points[i + 1]);
        if (closed)
            cosmetic_line(pen, points.back(), points.front());
        return std::nullopt;
    }
    PixelSet set(points_window(points, pen.width + 2, pen.target->canvas));
    for (size_t i = 0; i + 1 < points.size(); ++i)
        wide_segment(set, pen.width, points[i], points[i + 1]);
    if (closed)
        wide_segment(set, pen.width, points.back(), points.front());
    const RoundRows round = wide_round(pen.width);
    for (const POINT &p : points)
        set.add_rows(round, p.x, p.y);
    return set;
}

struct BrushState {
    bool visible = false;
    BrushPattern pattern{};
    int rop2 = R2_COPYPEN;
};

BrushState brush_state(const Dc &dc, const Target &target) {
    BrushState state;
    state.visible = gdi_pattern(dc, target.canvas, state.pattern);
    state.rop2 = dc.rop2;
    return state;
}

// Fills left <= x < right, top <= y < bottom with a solid brush, row by row: what a pixel set
// of that box painted with the brush gives, without building the set.
void fill_solid_box(const Target &target, const BrushState &brush, int64_t left, int64_t top,
                    int64_t right, int64_t bottom) {
    const Canvas &canvas = target.canvas;
    const int x0 = static_cast<int>(std::clamp<int64_t>(left, 0, canvas.width));
    const int x1 = static_cast<int>(std::clamp<int64_t>(right, 0, canvas.width));
    const int y0 = static_cast<int>(std::clamp<int64_t>(top, 0, canvas.height));
    const int y1 = static_cast<int>(std::clamp<int64_t>(bottom, 0, canvas.height));
    const Rop2Masks masks = gdi_rop2_masks(brush.rop2, brush.pattern.pixel);
    for (int y = y0; y < y1; ++y)
        gdi_span(target, y, x0, x1, masks);
}

// Paints an interior and an outline: a one-pixel outline goes over the painted interior; a wide
// outline is cut out of the interior, so each pixel is painted once.
void paint_shape(PenState &pen, const BrushState &brush, PixelSet *interior,
                 std::span<const POINT> outline, bool closed) {
    const Target &target = *pen.target;
    if (!pen.wide && interior != nullptr && brush.visible)
        interior->paint(target, brush.pattern, brush.rop2);
    pen.reset_dashes();
    std::optional<PixelSet> wide = pen_lines(pen, outline, closed);
    if (wide) {
        if (interior != nullptr && brush.visible) {
            interior->subtract(*wide);
            interior->paint(target, brush.pattern, brush.rop2);
        }
        wide->paint(target, pen.on);
    }
}

struct Box {
    int64_t left, top, right, bottom;
    int64_t width() const { return right - left; }
    int64_t height() const { return bottom - top; }
};

Box ordered(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

void shrink_inside_frame(const PenState &pen, Box &box) {
    if (!pen.inside_frame || !pen.visible)
        return;
    box.left += pen.width / 2;
    box.top += pen.width / 2;
    box.right -= (pen.width - 1) / 2;
    box.bottom -= (pen.width - 1) / 2;
}

RECT box_window(const Box &box, int margin, const Canvas &canvas) {
    auto clamp = [](int64_t v, int hi) { return static_cast<LONG>(std::clamp<int64_t>(v, 0, hi)); };
    return {clamp(box.left - margin, canvas.width), clamp(box.top - margin, canvas.height),
            clamp(box.right + margin + 1, canvas.width),
            clamp(box.bottom + margin + 1, canvas.height)};
}

// Coordinates of shapes stay within this range, so that their arithmetic cannot overflow; the
// boxes of curved shapes within curve_limit, so that their outlines stay of a sensible length.
constexpr int coordinate_limit = 1 << 27;
constexpr int64_t curve_limit = 1 << 17;
bool coordinates_ok(std::initializer_list<int> values) {
    return std::all_of(values.begin(), values.end(),
                       [](int v) { return v > -coordinate_limit && v < coordinate_limit; });
}

POINT pt(int64_t x, int64_t y) {
    return {static_cast<LONG>(x), static_cast<LONG>(y)};
}

BOOL draw_rectangle(Dc &dc, int left, int top, int right, int bottom) {
    const Target target = gdi_target(dc);
    if (target.empty())
        return TRUE;
    Box box = ordered(left, top, right, bottom);
    if (box.width() == 0 || box.height() == 0)
        return TRUE;
    PenState pen = pen_state(dc, target);
    const BrushState brush = brush_state(dc, target);
    if (!pen.visible) {
        // Without an outline the filled area is one pixel smaller at the right and bottom.
        if (brush.visible && brush.pattern.solid) {
            fill_solid_box(target, brush, box.left, box.top, box.right - 1, box.bottom - 1);
        } else if (brush.visible) {
            PixelSet inside(box_window(box, 1, target.canvas));
            inside.add_rect(box.left, box.top, box.right - 1, box.bottom - 1);
            inside.paint(target, brush.pattern, brush.rop2);
        }
        return TRUE;
    }
    shrink_inside_frame(pen, box);
    --box.right;
    --box.bottom;
    const POINT corners[4] = {pt(box.right, box.top), pt(box.left, box.top),
                              pt(box.left, box.bottom), pt(box.right, box.bottom)};
    if (!pen.wide && (!brush.visible || brush.pattern.solid)) {
        // The common case, a one-pixel outline over a solid fill, painted without pixel sets.
        if (brush.visible)
            fill_solid_box(target, brush, box.left + 1, box.top + 1, box.right, box.bottom);
        pen.reset_dashes();
        pen_lines(pen, corners, true);
        return TRUE;
    }
    PixelSet inside(box_window(box, 1, target.canvas));
    if (pen.wide) {
        inside.add_rect(box.left, box.top, box.right, box.bottom);
    } else {
        inside.add_rect(box.left + (pen.width + 1) / 2, box.top + (pen.width + 1) / 2,
                        box.right - pen.width / 2, box.bottom - pen.width / 2);
    }
    paint_shape(pen, brush, &inside, corners, true);
    return TRUE;
}

BOOL draw_round_rect(Dc &dc, int left, int top, int right, int bottom, int ew, int eh) {
    Box box = ordered(left, top, right, bottom);
    if (box.width() == 0 || box.height() == 0)
        return TRUE;
    if (box.width() > curve_limit || box.height() > curve_limit) {
        if (std::min<int64_t>(box.width(), std::llabs(ew)) <= 2 ||
            std::min<int64_t>(box.height(), std::llabs(eh)) <= 2)
            return draw_rectangle(dc, left, top, right, bottom);
        return TRUE;
    }
    const Target target = gdi_target(dc);
    if (target.empty())
        return TRUE;
    PenState pen = pen_state(dc, target);
    const BrushState brush = brush_state(dc, target);
    // An inside-frame pen shrinks the box first; the corner ellipse then fits the smaller box,
    // and a corner too small to bend makes the shape the rectangle of the original box.
    shrink_inside_frame(pen, box);
    const int64_t corner_w = std::min<int64_t>(box.width(), std::llabs(ew));
    const int64_t corner_h = std::min<int64_t>(box.height(), std::llabs(eh));
    if (corner_w <= 2 || corner_h <= 2)
        return draw_rectangle(dc, left, top, right, bottom);
    PixelSet inside(box_window(box, 1, target.canvas));
    if (brush.visible)
        inside.add_round_rect(box.left, box.top, box.right + 1, box.bottom + 1, corner_w, corner_h);
    const std::vector<POINT> quarter =
        ellipse_quadrant(static_cast<int>(corner_w), static_cast<int>(corner_h));
    const size_t count = quarter.size();
    std::vector<POINT> points(4 * count);
    for (size_t i = 0; i < count; ++i)
        points[i] = pt(box.right - corner_w + quarter[i].x, box.top + corner_h - 1 - quarter[i].y);
    for (size_t i = 0; i < count; ++i)
        points[2 * count - 1 - i] = pt(box.left + box.right - 1 - points[i].x, points[i].y);
    for (size_t i = 0; i < 2 * count; ++i)
        points[4 * count - 1 - i] = pt(points[i].x, box.top + box.bottom - 1 - points[i].y);
    paint_shape(pen, brush, &inside, points, true);
    return TRUE;
}

// Where a radial line towards (x, y) from the ellipse centre meets the sequence of ellipse
// points, walked anticlockwise: 4 * count positions, count per quadrant. The first quadrant's
// points run from angle 0 up to 90 degrees; the others are its mirror images.
size_t find_intersection(const std::vector<POINT> &points, int64_t x, int64_t y) {
    const size_t count = points.size();
    size_t i = 0;
    if (y >= 0) {
        if (x >= 0) {
            while (i < count && !(points[i].x * y <= points[i].y * x))
                ++i;
            return i;
        }
        while (i < count && !(points[i].x * y < points[i].y * -x))
            ++i;
        return 2 * count - i;
    }
    if (x >= 0) {
        while (i < count && !(points[i].x * -y <= points[i].y * x))
            ++i;
        return 4 * count - i;
    }
    while (i < count && !(points[i].x * -y < points[i].y * -x))
        ++i;
    return 2 * count + i;
}

// The points of an anticlockwise arc of the ellipse in box from the radial of start to the
// radial of end (both relative to the box's centre).
std::vector<POINT> arc_points(const Box &box, POINT start, POINT end) {
    const int width = static_cast<int>(box.width()), height = static_cast<int>(box.height());
    std::vector<POINT> quarter = ellipse_quadrant(width, height);
    const size_t count = quarter.size();
    if (count == 0)
        return {};
    for (POINT &p : quarter) {
        p.x -= width / 2;
        p.y -= height / 2;
    }
    const size_t start_pos = find_intersection(quarter, start.x, -int64_t{start.y});
    size_t end_pos = find_intersection(quarter, end.x, -int64_t{end.y});
    if (end_pos <= start_pos)
        end_pos += 4 * count;
    std::vector<POINT> out;
    out.reserve(end_pos - start_pos);
    const int64_t cx0 = box.left + width / 2, cx1 = box.right - 1 - width / 2;
    const int64_t cy0 = box.top + height / 2, cy1 = box.bottom - 1 - height / 2;
    for (size_t i = start_pos; i < end_pos; ++i) {
        const size_t j = i % count;
        const POINT &forward = quarter[j];
        const POINT &backward = quarter[count - 1 - j];
        switch ((i / count) % 4) {
        case 0:
            out.push_back(pt(cx0 + forward.x, cy1 - forward.y));
            break;
        case 1:
            out.push_back(pt(cx1 - backward.x, cy1 - backward.y));
            break;
        case 2:
            out.push_back(pt(cx1 - forward.x, cy0 + forward.y));
            break;
        default:
            out.push_back(pt(cx0 + backward.x, cy0 + backward.y));
            break;
        }
    }
    return out;
}

enum class ArcKind { arc, chord, pie };

BOOL draw_arc(Dc &dc, int left, int top, int right, int bottom, int xs, int ys, int xe, int ye,
              ArcKind kind) {
    const Target target = gdi_target(dc);
    if (target.empty())
        return TRUE;
    Box box = ordered(left, top, right, bottom);
    if (box.width() == 0 || box.height() == 0 || box.width() > curve_limit ||
        box.height() > curve_limit)
        return TRUE;
    PenState pen = pen_state(dc, target);
    const BrushState brush = kind == ArcKind::arc ? BrushState{} : brush_state(dc, target);
    shrink_inside_frame(pen, box);
    if (box.width() <= 0 || box.height() <= 0)
        return TRUE;
    const int64_t cx = box.left + box.width() / 2, cy = box.top + box.height() / 2;
    std::vector<POINT> points = arc_points(box, pt(xs - cx, ys - cy), pt(xe - cx, ye - cy));
    if (kind == ArcKind::pie)
        points.push_back(pt(cx, cy));
    if (points.size() < 2)
        return TRUE;
    std::optional<PixelSet> inside;
    if (brush.visible) {
        inside.emplace(box_window(box, 1, target.canvas));
        inside->add_polygon(points, true);
    }
    paint_shape(pen, brush, inside ? &*inside : nullptr, points, kind != ArcKind::arc);
    return TRUE;
}

// Arc, Chord and Pie: the box, then the start and end points.
BOOL arc_call(HDC dc, std::array<int, 8> a, ArcKind kind) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return FALSE;
    if (!coordinates_ok({a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]}))
        return TRUE;
    return draw_arc(*context, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], kind);
}

} // namespace
} // namespace qx::gdi

using namespace qx::gdi;

namespace {

// A rectangle or rounded rectangle in the layout log: its brush covers what lay inside, its pen
// draws a frame.
void note_layout_frame(const Dc &dc, RECT rect) {
    if (!gdi_layout_on())
        return;
    const Canvas canvas = gdi_target(dc).canvas;
    const Brush *brush = gdi_get<Brush>(dc.brush);
    if (brush != nullptr && !brush->null)
        gdi_layout_cover(canvas.pixels, rect);
    const Pen *pen = gdi_get<Pen>(dc.pen);
    if (pen != nullptr && pen->style != PS_NULL)
        gdi_layout_frame(canvas.pixels, rect);
}

} // namespace

extern "C" {

BOOL WINAPI LineTo(HDC dc, int x, int y) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return FALSE;
    const POINT from = context->position;
    context->position = {x, y};
    if (!coordinates_ok({from.x, from.y, x, y}))
        return TRUE;
    const Target target = gdi_target(*context);
    if (target.empty())
        return TRUE;
    PenState pen = pen_state(*context, target);
    const POINT points[2] = {from, {x, y}};
    pen.reset_dashes();
    if (std::optional<PixelSet> wide = pen_lines(pen, points, false))
        wide->paint(target, pen.on);
    return TRUE;
}

BOOL WINAPI Rectangle(HDC dc, int left, int top, int right, int bottom) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return FALSE;
    if (!coordinates_ok({left, top, right, bottom}))
        return TRUE;
    note_layout_frame(*context, {left, top, right, bottom});
    return draw_rectangle(*context, left, top, right, bottom);
}

BOOL WINAPI RoundRect(HDC dc, int left, int top, int right, int bottom, int width, int height) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return FALSE;
    if (!coordinates_ok({left, top, right, bottom, width, height}))
        return TRUE;
    note_layout_frame(*context, {left, top, right, bottom});
    return draw_round_rect(*context, left, top, right, bottom, width, height);
}

BOOL WINAPI Ellipse(HDC dc, int left, int top, int right, int bottom) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return FALSE;
    if (!coordinates_ok({left, top, right, bottom}))
        return TRUE;
    return draw_round_rect(*context, left, top, right, bottom, right - left, bottom - top);
}

BOOL WINAPI Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd) {
    return arc_call(dc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd}, ArcKind::arc);
}

BOOL WINAPI Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart,
                  int xEnd, int yEnd) {
    return arc_call(dc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd}, ArcKind::chord);
}

BOOL WINAPI Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd,
                int yEnd) {
    return arc_call(dc, {left, top, right, bottom, xStart, yStart, xEnd, yEnd}, ArcKind::pie);
}

BOOL WINAPI Polygon(HDC dc, const POINT *points, int count) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr || points == nullptr || count < 2)
        return FALSE;
    const std::span<const POINT> list(points, static_cast<size_t>(count));
    for (const POINT &p : list) {
        if (!coordinates_ok({p.x, p.y}))
            return TRUE;
    }
    const Target target = gdi_target(*context);
    if (target.empty())
        return TRUE;
    PenState pen = pen_state(*context, target);
    const BrushState brush = brush_state(*context, target);
    PixelSet inside(points_window(list, 1, target.canvas));
    if (brush.visible)
        inside.add_polygon(list, false);
    paint_shape(pen, brush, &inside, list, true);
    return TRUE;
}

COLORREF WINAPI SetPixel(HDC dc, int x, int y, COLORREF color) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return CLR_INVALID;
    const Target target = gdi_target(*context);
    if (!gdi_visible(target, x, y))
        return CLR_INVALID;
    const uint32_t pixel = target.canvas.format->pixel_from_color(color & 0xFFFFFF);
    target.canvas.row(y)[x] = pixel;
    return target.canvas.format->color_from_pixel(pixel);
}

COLORREF WINAPI GetPixel(HDC dc, int x, int y) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr)
        return CLR_INVALID;
    const Target target = gdi_target(*context);
    if (!gdi_visible(target, x, y))
        return CLR_INVALID;
    return target.canvas.format->color_from_pixel(target.canvas.row(y)[x]);
}

} // extern "C"
