// sys_colors.cpp - the system colours of the classic scheme, their brushes, and FillRect, which
// takes such a brush as a colour index plus one, as window classes give their background.

#include "user/user_private.h"

#include <array>

namespace qx::user {
namespace {

constexpr COLORREF rgb(int r, int g, int b) {
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) |
           (static_cast<COLORREF>(b) << 16);
}

// Indexed by COLOR_*.
constexpr std::array<COLORREF, 25> classic = {
    rgb(192, 192, 192), // COLOR_SCROLLBAR
    rgb(0, 128, 128),   // COLOR_BACKGROUND
    rgb(0, 0, 128),     // COLOR_ACTIVECAPTION
    rgb(128, 128, 128), // COLOR_INACTIVECAPTION
    rgb(192, 192, 192), // COLOR_MENU
    rgb(255, 255, 255), // COLOR_WINDOW
    rgb(0, 0, 0),       // COLOR_WINDOWFRAME
    rgb(0, 0, 0),       // COLOR_MENUTEXT
    rgb(0, 0, 0),       // COLOR_WINDOWTEXT
    rgb(255, 255, 255), // COLOR_CAPTIONTEXT
    rgb(192, 192, 192), // COLOR_ACTIVEBORDER
    rgb(192, 192, 192), // COLOR_INACTIVEBORDER
    rgb(128, 128, 128), // COLOR_APPWORKSPACE
    rgb(0, 0, 128),     // COLOR_HIGHLIGHT
    rgb(255, 255, 255), // COLOR_HIGHLIGHTTEXT
    rgb(192, 192, 192), // COLOR_BTNFACE
    rgb(128, 128, 128), // COLOR_BTNSHADOW
    rgb(128, 128, 128), // COLOR_GRAYTEXT
    rgb(0, 0, 0),       // COLOR_BTNTEXT
    rgb(192, 192, 192), // COLOR_INACTIVECAPTIONTEXT
    rgb(255, 255, 255), // COLOR_BTNHIGHLIGHT
    rgb(0, 0, 0),       // COLOR_3DDKSHADOW
    rgb(223, 223, 223), // COLOR_3DLIGHT
    rgb(0, 0, 0),       // COLOR_INFOTEXT
    rgb(255, 255, 225), // COLOR_INFOBK
};

std::array<HBRUSH, classic.size()> &brushes() {
    static std::array<HBRUSH, classic.size()> made{};
    return made;
}

} // namespace
} // namespace qx::user

using namespace qx::user;

DWORD WINAPI GetSysColor(int index) {
    if (index < 0 || static_cast<size_t>(index) >= classic.size())
        return 0;
    return classic[static_cast<size_t>(index)];
}

HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || static_cast<size_t>(index) >= classic.size())
        return nullptr;
    HBRUSH &b = brushes()[static_cast<size_t>(index)];
    if (b == nullptr)
        b = CreateSolidBrush(classic[static_cast<size_t>(index)]);
    return b;
}

int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush) {
    if (dc == nullptr || rect == nullptr || brush == nullptr)
        return 0;
    // A value up to the last colour index plus one names that system colour.
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value >= 1 && value <= classic.size())
        brush = GetSysColorBrush(static_cast<int>(value - 1));
    if (brush == nullptr)
        return 0;
    HGDIOBJ old = SelectObject(dc, brush);
    if (old == nullptr)
        return 0;
    const BOOL done = PatBlt(dc, rect->left, rect->top, rect->right - rect->left,
                             rect->bottom - rect->top, PATCOPY);
    SelectObject(dc, old);
    return done != FALSE ? 1 : 0;
}
