// rect.cpp - the rectangle helpers of USER. Empty means right <= left or bottom <= top.

#include "user/region.h"

#include <algorithm>

using qx::user::rect_empty;

BOOL WINAPI SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r == nullptr)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL WINAPI SetRectEmpty(LPRECT r) {
    return SetRect(r, 0, 0, 0, 0);
}

BOOL WINAPI CopyRect(LPRECT target, const RECT *source) {
    if (target == nullptr || source == nullptr)
        return FALSE;
    *target = *source;
    return TRUE;
}

BOOL WINAPI IsRectEmpty(const RECT *r) {
    return r == nullptr || rect_empty(*r);
}

BOOL WINAPI PtInRect(const RECT *r, POINT p) {
    return r != nullptr && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL WINAPI OffsetRect(LPRECT r, int dx, int dy) {
    if (r == nullptr)
        return FALSE;
    *r = qx::user::rect_offset(*r, dx, dy);
    return TRUE;
}

BOOL WINAPI InflateRect(LPRECT r, int dx, int dy) {
    if (r == nullptr)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL WINAPI IntersectRect(LPRECT target, const RECT *a, const RECT *b) {
    if (target == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    *target = qx::user::rect_intersect(*a, *b);
    return !rect_empty(*target);
}

BOOL WINAPI UnionRect(LPRECT target, const RECT *a, const RECT *b) {
    if (target == nullptr || a == nullptr || b == nullptr)
        return FALSE;
    if (rect_empty(*a))
        *target = rect_empty(*b) ? RECT{0, 0, 0, 0} : *b;
    else if (rect_empty(*b))
        *target = *a;
    else
        *target = RECT{std::min(a->left, b->left), std::min(a->top, b->top),
                       std::max(a->right, b->right), std::max(a->bottom, b->bottom)};
    return !rect_empty(*target);
}

BOOL WINAPI EqualRect(const RECT *a, const RECT *b) {
    return a != nullptr && b != nullptr && a->left == b->left && a->top == b->top &&
           a->right == b->right && a->bottom == b->bottom;
}
