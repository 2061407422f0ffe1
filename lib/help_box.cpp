// help_box.cpp - the root help box: a yellow speech bubble showing how a character is typed, one
// column per root (glyph, key name, key character), with the window's pixels it covers saved
// for the caller to put back.

#include "qxshare.h"

#include <algorithm>

namespace {

constexpr COLORREF kBoxColour = RGB(255, 255, 0);
constexpr int kMargin = 3; // between the box and the client area's edges
constexpr int kCorner = 10;
constexpr int kHalfBase = 5; // half the pointer's base

struct Box {
    int x, y, w, h;
};

// Places the box beside (x, y), away from the target, and keeps it inside the client area; the
// right and bottom rules come last and win when the box does not fit.
Box Place(int x, int y, int px, int py, int bw, int bh, const RECT &client) {
    if (x <= px)
        x -= bw;
    if (y <= py)
        y -= bh;
    x = std::max(x, kMargin);
    y = std::max(y, kMargin);
    if (x + bw + kMargin > client.right)
        x = client.right - bw - kMargin;
    if (y + bh + kMargin > client.bottom)
        y = client.bottom - bh - kMargin;
    return Box{x, y, bw, bh};
}

// The pointer: apex at the target, a 10-pixel base through the box's centre, across the
// direction of the target.
void DrawPointer(HDC dc, const Box &box, int px, int py) {
    const int cx = box.x + box.w / 2;
    const int cy = box.y + box.h / 2;
    POINT points[3] = {{px, py}, {cx, cy}, {cx, cy}};
    if (py < box.y || py > box.y + box.h) {
        const int o = box.x <= px ? kHalfBase : -kHalfBase;
        points[1].x = cx - o;
        points[2].x = cx + o;
    }
    if (px < box.x || px > box.x + box.w) {
        const int o = box.y <= py ? kHalfBase : -kHalfBase;
        points[1].y = cy + o;
        points[2].y = cy - o;
    }
    Polygon(dc, points, 3);
}

// Copies the window's pixels of the area into a new bitmap. Result: false when it cannot be had.
bool SaveArea(HDC dc, int left, int top, int width, int height, PicRecord &saved) {
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    if (bitmap == nullptr)
        return false;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr) {
        DeleteObject(bitmap);
        return false;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, left, top, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    saved = PicRecord{static_cast<short>(left), static_cast<short>(top), static_cast<short>(width),
                      static_cast<short>(height), bitmap};
    return true;
}

} // namespace

int WINAPI HelpBox(HWND window, DWORD ch, int x, int y, int px, int py, PicRecord *record) {
    RootInfo info{};
    // A character without roots has nothing to show: its box would have no column.
    if (record == nullptr || GetRootInfo(ch, &info) == 0 || info.rootCount == 0)
        return 0;
    HDC dc = GetDC(window);
    if (dc == nullptr)
        return 0;
    const DWORD cell = GetFontSize();
    const int w = LOWORD(cell);
    const int h = HIWORD(cell);
    const int n = std::min<int>(info.rootCount, 5);
    const int step = 3 * w / 2;
    RECT client{};
    GetClientRect(window, &client);
    const Box box = Place(x, y, px, py, n * step - step / 3 + 4, 3 * h + 4, client);

    const int right = box.x + box.w;
    const int bottom = box.y + box.h;
    const int left = std::min(box.x, px);
    const int top = std::min(box.y, py);
    // The area reaches one pixel past the target, so that the pointer's apex, which the pen
    // paints, is saved too and ShowPic of the record removes every pixel of the box.
    PicRecord saved{};
    if (!SaveArea(dc, left, top, std::max(px + 1, right) - left, std::max(py + 1, bottom) - top,
                  saved)) {
        ReleaseDC(window, dc);
        return 0;
    }
    *record = saved;

    HBRUSH yellow = CreateSolidBrush(kBoxColour);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    DrawPointer(dc, box, px, py);
    RoundRect(dc, box.x, box.y, right, bottom, kCorner, kCorner);
    for (int i = 0; i < n; ++i) {
        const int column = box.x + 2 + i * step;
        ShowFont(dc, column, box.y + 2, info.rootChar[i], -1);
        const char name[2] = {static_cast<char>(info.keyName[i] & 0xFF),
                              static_cast<char>(info.keyName[i] >> 8)};
        TextOutA(dc, column, box.y + 2 + h, name, 2);
        const char key = static_cast<char>(info.keyChar[i]);
        TextOutA(dc, column, box.y + 2 + 2 * h, &key, 1);
    }
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldBrush);
    DeleteObject(yellow);
    ReleaseDC(window, dc);
    return 1;
}
