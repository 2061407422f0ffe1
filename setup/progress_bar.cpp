/*
 * progress_bar.cpp - draws the copy dialog's progress bar into its edit field.
 */

#include "progress_bar.h"

#include <cstdio>
#include <cstring>

int ProgressPercent(long long copied, long long total) {
    if (total <= 0)
        return 100;
    if (copied >= total)
        return 100;
    return static_cast<int>(copied * 100 / total); // copied < total < 2^31: no overflow
}

void PaintProgress(HWND control, int percent) {
    RECT r;
    GetClientRect(control, &r);
    const HDC dc = GetDC(control);
    if (dc == nullptr)
        return;
    const HPEN light = CreatePen(PS_SOLID, 1, RGB(192, 192, 192));
    const HPEN shadow = CreatePen(PS_SOLID, 1, RGB(128, 128, 128));

    // A sunken frame: black and light grey inside, dark grey and white outside.
    MoveToEx(dc, r.left + 1, r.bottom - 1, nullptr);
    LineTo(dc, r.left + 1, r.top + 1);
    LineTo(dc, r.right - 1, r.top + 1);
    const HGDIOBJ defaultPen = SelectObject(dc, light);
    LineTo(dc, r.right - 1, r.bottom - 1);
    LineTo(dc, r.left + 1, r.bottom - 1);
    SelectObject(dc, shadow);
    MoveToEx(dc, r.left, r.bottom, nullptr);
    LineTo(dc, r.left, r.top);
    LineTo(dc, r.right, r.top);
    SelectObject(dc, GetStockObject(WHITE_PEN));
    LineTo(dc, r.right, r.bottom);
    LineTo(dc, r.left, r.bottom);

    const RECT inner{r.left + 2, r.top + 2, r.right - 1, r.bottom - 1};
    const HGDIOBJ defaultBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    Rectangle(dc, inner.left, inner.top, inner.right, inner.bottom);
    SelectObject(dc, defaultPen);

    const int p = percent > 100 ? 100 : percent < 0 ? 0 : percent;
    char text[8];
    const int length = std::snprintf(text, sizeof text, "%d%%", p);
    SIZE extent{};
    GetTextExtentPointA(dc, text, length, &extent);
    SetTextColor(dc, RGB(0, 0, 255));
    TextOutA(dc, inner.left + (inner.right - extent.cx - inner.left) / 2,
             inner.top + (inner.bottom - extent.cy - inner.top) / 2, text, length);

    // The XOR of yellow turns the white of the finished part blue and the blue digits white.
    const HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    SelectObject(dc, yellow);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    Rectangle(dc, inner.left, inner.top, inner.left + (inner.right - inner.left) * p / 100,
              inner.bottom);
    SetROP2(dc, oldMode);

    SelectObject(dc, defaultBrush);
    DeleteObject(yellow);
    DeleteObject(light);
    DeleteObject(shadow);
    ReleaseDC(control, dc);
}
