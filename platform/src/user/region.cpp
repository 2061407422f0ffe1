// region.cpp - rectangle sets: union by adding only the parts of a rectangle not yet covered,
// subtraction by cutting each piece into at most four remainders.

#include "user/region.h"

#include <algorithm>

namespace qx::user {

bool rect_empty(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

RECT rect_intersect(const RECT &a, const RECT &b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
           std::min(a.bottom, b.bottom)};
    if (rect_empty(r))
        return RECT{0, 0, 0, 0};
    return r;
}

RECT rect_offset(RECT r, int dx, int dy) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
}

namespace {

// The parts of piece outside cut: a band above, a band below, and the left and right parts of
// the middle band.
void cut(const RECT &piece, const RECT &cutter, std::vector<RECT> &out) {
    const RECT overlap = rect_intersect(piece, cutter);
    if (rect_empty(overlap)) {
        out.push_back(piece);
        return;
    }
    if (piece.top < overlap.top)
        out.push_back(RECT{piece.left, piece.top, piece.right, overlap.top});
    if (overlap.bottom < piece.bottom)
        out.push_back(RECT{piece.left, overlap.bottom, piece.right, piece.bottom});
    if (piece.left < overlap.left)
        out.push_back(RECT{piece.left, overlap.top, overlap.left, overlap.bottom});
    if (overlap.right < piece.right)
        out.push_back(RECT{overlap.right, overlap.top, piece.right, overlap.bottom});
}

} // namespace

RECT Region::bounds() const {
    if (rects_.empty())
        return RECT{0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT &r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

void Region::add(const RECT &r) {
    if (rect_empty(r))
        return;
    std::vector<RECT> fresh{r};
    for (const RECT &have : rects_) {
        std::vector<RECT> next;
        for (const RECT &piece : fresh)
            cut(piece, have, next);
        fresh.swap(next);
        if (fresh.empty())
            return;
    }
    rects_.insert(rects_.end(), fresh.begin(), fresh.end());
    if (rects_.size() > max_pieces) {
        const RECT b = bounds();
        rects_.assign(1, b);
    }
}

void Region::subtract(const RECT &r) {
    if (rect_empty(r) || rects_.empty())
        return;
    std::vector<RECT> next;
    for (const RECT &piece : rects_)
        cut(piece, r, next);
    rects_.swap(next);
    if (rects_.size() > max_pieces) {
        // Too fragmented to keep exactly: keep the bounds (painting more than asked, never less).
        const RECT b = bounds();
        rects_.assign(1, b);
    }
}

void Region::intersect(const RECT &r) {
    std::vector<RECT> next;
    for (const RECT &piece : rects_) {
        const RECT i = rect_intersect(piece, r);
        if (!rect_empty(i))
            next.push_back(i);
    }
    rects_.swap(next);
}

void Region::offset(int dx, int dy) {
    for (RECT &r : rects_)
        r = rect_offset(r, dx, dy);
}

bool Region::contains(const RECT &r) const {
    Region rest;
    rest.add(r);
    for (const RECT &piece : rects_)
        rest.subtract(piece);
    return rest.empty();
}

} // namespace qx::user
