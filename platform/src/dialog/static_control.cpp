// static_control.cpp - the "Static" class: text left-aligned (wrapped by words), centred or
// right-aligned, or without wrapping; the plain rectangles and frames. Disabled text is
// embossed.

#include "dialog/dialog_private.h"
#include "user/user_private.h"

#include <map>

namespace qx::dialog {
namespace {

std::map<HWND, HFONT> &fonts() {
    static std::map<HWND, HFONT> all;
    return all;
}

void paint(HWND h, HDC dc) {
    const user::Window *w = user::window_get(h);
    if (w == nullptr)
        return;
    const DWORD style = w->style;
    const UINT type = style & SS_TYPEMASK;
    RECT r{};
    GetClientRect(h, &r);
    switch (type) {
    case SS_BLACKRECT:
        draw95::fill(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYRECT:
        draw95::fill(dc, r, GetSysColor(COLOR_BTNSHADOW));
        return;
    case SS_WHITERECT:
        draw95::fill(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    case SS_BLACKFRAME:
        draw95::frame(dc, r, GetSysColor(COLOR_WINDOWFRAME));
        return;
    case SS_GRAYFRAME:
        draw95::frame(dc, r, GetSysColor(COLOR_BTNSHADOW));
        return;
    case SS_WHITEFRAME:
        draw95::frame(dc, r, GetSysColor(COLOR_BTNHIGHLIGHT));
        return;
    default:
        break;
    }
    HBRUSH brush = control_colors(h, dc, WM_CTLCOLORSTATIC);
    const COLORREF ink = GetTextColor(dc);
    FillRect(dc, &r, brush);
    HGDIOBJ old = SelectObject(dc, control_font_or_system(fonts()[h]));
    UINT format = DT_EXPANDTABS;
    switch (type) {
    case SS_CENTER:
        format |= DT_CENTER | DT_WORDBREAK;
        break;
    case SS_RIGHT:
        format |= DT_RIGHT | DT_WORDBREAK;
        break;
    case SS_LEFTNOWORDWRAP:
    case SS_SIMPLE:
        format |= DT_LEFT | DT_SINGLELINE;
        break;
    default:
        format |= DT_LEFT | DT_WORDBREAK;
        break;
    }
    if ((style & SS_NOPREFIX) != 0)
        format |= DT_NOPREFIX;
    if ((style & SS_CENTERIMAGE) != 0)
        format |= DT_VCENTER | DT_SINGLELINE;
    draw95::text(dc, w->text, r, format, (style & WS_DISABLED) != 0, ink);
    SelectObject(dc, old);
}

} // namespace

LRESULT CALLBACK static_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case WM_NCCREATE:
        fonts()[h] = nullptr;
        return DefWindowProcA(h, m, wp, lp);
    case WM_NCDESTROY:
        fonts().erase(h);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case WM_PAINT:
        return control_paint(h, paint);
    case WM_ERASEBKGND:
        return 1;
    case WM_SETFONT:
        fonts()[h] = reinterpret_cast<HFONT>(wp);
        if (lp != 0)
            InvalidateRect(h, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(fonts()[h]);
    case WM_SETTEXT: {
        const LRESULT r = DefWindowProcA(h, m, wp, lp);
        InvalidateRect(h, nullptr, TRUE);
        return r;
    }
    case WM_ENABLE:
        InvalidateRect(h, nullptr, TRUE);
        return 0;
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

} // namespace qx::dialog
