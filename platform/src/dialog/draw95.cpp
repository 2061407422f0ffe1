// draw95.cpp - the Windows 95 look of dialogs and controls: two-pixel raised and sunken edges
// in the system colours (highlight, light, shadow, dark shadow), the dotted focus mark, etched
// group frames, radio circles, embossed disabled text, scroll bar parts and the message box
// icons. Everything is drawn with pixel-exact primitives, so screenshots are stable.

#include "dialog/dialog_private.h"

#include <cmath>

namespace qx::dialog::draw95 {
namespace {

constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) {
    return r | g << 8 | b << 16;
}

void hline(HDC dc, int x0, int x1, int y, COLORREF c) {
    RECT r{x0, y, x1, y + 1};
    fill(dc, r, c);
}

void vline(HDC dc, int x, int y0, int y1, COLORREF c) {
    RECT r{x, y0, x + 1, y1};
    fill(dc, r, c);
}

// Top and left edges in one colour, bottom and right in another; r's right and bottom are
// exclusive.
void edge(HDC dc, const RECT &r, COLORREF top_left, COLORREF bottom_right) {
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    hline(dc, r.left, r.right - 1, r.top, top_left);
    vline(dc, r.left, r.top, r.bottom - 1, top_left);
    hline(dc, r.left, r.right, r.bottom - 1, bottom_right);
    vline(dc, r.right - 1, r.top, r.bottom - 1, bottom_right);
}

RECT inset(const RECT &r, int by) {
    return RECT{r.left + by, r.top + by, r.right - by, r.bottom - by};
}

COLORREF sys(int index) {
    return GetSysColor(index);
}

void set(HDC dc, int x, int y, COLORREF c) {
    SetPixel(dc, x, y, c);
}

} // namespace

void fill(HDC dc, const RECT &r, COLORREF color) {
    if (r.right <= r.left || r.bottom <= r.top)
        return;
    HBRUSH b = CreateSolidBrush(color);
    FillRect(dc, &r, b);
    DeleteObject(b);
}

void frame(HDC dc, const RECT &r, COLORREF color) {
    edge(dc, r, color, color);
}

void raised(HDC dc, const RECT &r) {
    edge(dc, r, sys(COLOR_BTNHIGHLIGHT), sys(COLOR_3DDKSHADOW));
    edge(dc, inset(r, 1), sys(COLOR_3DLIGHT), sys(COLOR_BTNSHADOW));
}

void sunken(HDC dc, const RECT &r) {
    edge(dc, r, sys(COLOR_BTNSHADOW), sys(COLOR_BTNHIGHLIGHT));
    edge(dc, inset(r, 1), sys(COLOR_3DDKSHADOW), sys(COLOR_3DLIGHT));
}

void pushed(HDC dc, const RECT &r) {
    frame(dc, r, sys(COLOR_3DDKSHADOW));
    frame(dc, inset(r, 1), sys(COLOR_BTNSHADOW));
}

void focus_rect(HDC dc, const RECT &r) {
    // Every other pixel along the border, starting at the top-left corner, inverted.
    auto invert = [dc](int x, int y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (c != CLR_INVALID)
            SetPixel(dc, x, y, c ^ 0xFFFFFF);
    };
    for (int x = r.left; x < r.right; x += 2) {
        invert(x, r.top);
        if (r.bottom - 1 > r.top && ((r.bottom - 1 - r.top) % 2 == 0))
            invert(x, r.bottom - 1);
    }
    if ((r.bottom - 1 - r.top) % 2 != 0)
        for (int x = r.left + 1; x < r.right; x += 2)
            invert(x, r.bottom - 1);
    for (int y = r.top + 2; y < r.bottom - 1; y += 2) {
        invert(r.left, y);
        invert(r.right - 1, y - ((r.right - 1 - r.left) % 2));
    }
}

void etched(HDC dc, const RECT &r) {
    RECT outer{r.left, r.top, r.right - 1, r.bottom - 1};
    frame(dc, outer, sys(COLOR_BTNSHADOW));
    RECT inner{r.left + 1, r.top + 1, r.right, r.bottom};
    // The highlight runs inside the shadow on top and left, outside it on bottom and right.
    hline(dc, inner.left, inner.right - 2, inner.top, sys(COLOR_BTNHIGHLIGHT));
    vline(dc, inner.left, inner.top, inner.bottom - 2, sys(COLOR_BTNHIGHLIGHT));
    hline(dc, r.left, r.right, r.bottom - 1, sys(COLOR_BTNHIGHLIGHT));
    vline(dc, r.right - 1, r.top, r.bottom, sys(COLOR_BTNHIGHLIGHT));
}

void radio(HDC dc, int x, int y, bool checked, bool disabled, bool is_pushed) {
    // A 12 x 12 circle: outer ring shadow (upper left) and highlight (lower right), inner ring
    // dark shadow and light, white inside (face colour when disabled or pressed).
    const COLORREF inside = (disabled || is_pushed) ? sys(COLOR_BTNFACE) : sys(COLOR_WINDOW);
    for (int py = 0; py < 12; ++py) {
        for (int px = 0; px < 12; ++px) {
            const double dx = px - 5.5, dy = py - 5.5;
            const double d = std::sqrt(dx * dx + dy * dy);
            const bool upper_left = px + py < 11;
            COLORREF c;
            if (d > 6.0)
                continue;
            if (d > 5.0)
                c = upper_left ? sys(COLOR_BTNSHADOW) : sys(COLOR_BTNHIGHLIGHT);
            else if (d > 4.0)
                c = upper_left ? sys(COLOR_3DDKSHADOW) : sys(COLOR_3DLIGHT);
            else
                c = inside;
            set(dc, x + px, y + py, c);
        }
    }
    if (checked) {
        const COLORREF dot = disabled ? sys(COLOR_BTNSHADOW) : sys(COLOR_WINDOWTEXT);
        for (int py = 4; py < 8; ++py)
            for (int px = 4; px < 8; ++px)
                if (!((px == 4 || px == 7) && (py == 4 || py == 7)))
                    set(dc, x + px, y + py, dot);
    }
}

void text(HDC dc, std::string_view s, RECT r, UINT format, bool disabled, COLORREF color) {
    const int old_mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF old_color = GetTextColor(dc);
    if (disabled) {
        RECT shifted{r.left + 1, r.top + 1, r.right + 1, r.bottom + 1};
        SetTextColor(dc, sys(COLOR_BTNHIGHLIGHT));
        DrawTextA(dc, s.data(), static_cast<int>(s.size()), &shifted, format);
        SetTextColor(dc, sys(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, color);
    }
    DrawTextA(dc, s.data(), static_cast<int>(s.size()), &r, format);
    SetTextColor(dc, old_color);
    SetBkMode(dc, old_mode);
}

void arrow_button(HDC dc, const RECT &r, bool up, bool disabled, bool is_pushed) {
    fill(dc, r, sys(COLOR_BTNFACE));
    if (is_pushed)
        frame(dc, r, sys(COLOR_BTNSHADOW));
    else
        raised(dc, r);
    // A solid triangle, 7 wide and 4 high, centred (one pixel lower and right when pressed).
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int cx = r.left + (w - 7) / 2 + (is_pushed ? 1 : 0);
    const int cy = r.top + (h - 4) / 2 + (is_pushed ? 1 : 0);
    auto draw = [&](int ox, int oy, COLORREF c) {
        for (int row = 0; row < 4; ++row) {
            const int span = up ? row : 3 - row;
            hline(dc, cx + ox + 3 - span, cx + ox + 4 + span, cy + oy + row, c);
        }
    };
    if (disabled) {
        draw(1, 1, sys(COLOR_BTNHIGHLIGHT));
        draw(0, 0, sys(COLOR_BTNSHADOW));
    } else {
        draw(0, 0, sys(COLOR_BTNTEXT));
    }
}

void track(HDC dc, const RECT &r) {
    // The dithered track: highlight and face in a checkerboard.
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            set(dc, x, y, ((x + y) & 1) != 0 ? sys(COLOR_BTNFACE) : sys(COLOR_BTNHIGHLIGHT));
}

void icon(HDC dc, int x, int y, UINT mb_icon) {
    const COLORREF black = rgb(0, 0, 0), white = rgb(255, 255, 255);
    auto disc = [&](double cx, double cy, double radius, COLORREF c) {
        for (int py = 0; py < 32; ++py)
            for (int px = 0; px < 32; ++px) {
                const double dx = px + 0.5 - cx, dy = py + 0.5 - cy;
                if (dx * dx + dy * dy <= radius * radius)
                    set(dc, x + px, y + py, c);
            }
    };
    auto block = [&](int left, int top, int right, int bottom, COLORREF c) {
        RECT rr{x + left, y + top, x + right, y + bottom};
        fill(dc, rr, c);
    };
    switch (mb_icon & MB_ICONMASK) {
    case MB_ICONHAND: {
        // A red disc with a white cross.
        disc(15.5, 15.5, 15.0, black);
        disc(15.5, 15.5, 14.0, rgb(255, 0, 0));
        for (int i = 0; i < 14; ++i) {
            block(9 + i, 9 + i, 11 + i, 10 + i, white);
            block(21 - i, 9 + i, 23 - i, 10 + i, white);
        }
        break;
    }
    case MB_ICONQUESTION:
    case MB_ICONASTERISK: {
        // A white speech bubble, a question mark or an "i" in blue.
        disc(15.5, 13.5, 13.5, black);
        disc(15.5, 13.5, 12.5, white);
        for (int i = 0; i < 6; ++i)
            block(8 + i, 24 + i, 14, 25 + i, i == 5 ? black : white);
        for (int i = 0; i < 6; ++i)
            block(7 + i, 24 + i, 8 + i, 25 + i, black);
        const COLORREF blue = rgb(0, 0, 255);
        if ((mb_icon & MB_ICONMASK) == MB_ICONQUESTION) {
            block(12, 5, 20, 7, blue);
            block(10, 7, 13, 10, blue);
            block(19, 7, 22, 12, blue);
            block(16, 12, 20, 14, blue);
            block(14, 14, 18, 17, blue);
            block(14, 19, 18, 22, blue);
        } else {
            block(14, 5, 18, 8, blue);
            block(14, 10, 18, 20, blue);
            block(12, 10, 14, 12, blue);
            block(12, 20, 20, 22, blue);
        }
        break;
    }
    case MB_ICONEXCLAMATION: {
        // A yellow triangle with a black exclamation mark.
        for (int row = 0; row < 28; ++row) {
            const int half = row / 2 + 1;
            block(16 - half - 1, 2 + row, 16 + half + 1, 3 + row, black);
            if (row > 1 && row < 27)
                block(16 - half + 1, 2 + row, 16 + half - 1, 3 + row, rgb(255, 255, 0));
        }
        block(14, 10, 18, 22, black);
        block(14, 24, 18, 27, black);
        break;
    }
    default:
        break;
    }
}

} // namespace qx::dialog::draw95
