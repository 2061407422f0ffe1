// system_colors.cpp - the system colours of the classic Windows 95 scheme, their brushes, and
// FillRect, which accepts either a brush or a system colour index plus one.

#include <windows.h>

#include <array>

namespace {

constexpr COLORREF rgb(unsigned r, unsigned g, unsigned b) { return r | g << 8 | b << 16; }

// Colour per COLOR_ index, 0 (COLOR_SCROLLBAR) to 30 (COLOR_GRADIENTINACTIVECAPTION).
constexpr std::array<COLORREF, 31> classic_colors{
    rgb(192, 192, 192), rgb(0, 128, 128),   rgb(0, 0, 128),     rgb(128, 128, 128),
    rgb(192, 192, 192), rgb(255, 255, 255), rgb(0, 0, 0),       rgb(0, 0, 0),
    rgb(0, 0, 0),       rgb(255, 255, 255), rgb(192, 192, 192), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(0, 0, 128),     rgb(255, 255, 255), rgb(192, 192, 192),
    rgb(128, 128, 128), rgb(128, 128, 128), rgb(0, 0, 0),       rgb(192, 192, 192),
    rgb(255, 255, 255), rgb(0, 0, 0),       rgb(223, 223, 223), rgb(0, 0, 0),
    rgb(255, 255, 225), rgb(192, 192, 192), rgb(0, 0, 255),     rgb(16, 132, 208),
    rgb(181, 181, 181), rgb(0, 0, 128),     rgb(128, 128, 128),
};

// One brush per system colour, made on first use and kept for the life of the process, as
// Windows' system colour brushes are never deleted.
HBRUSH system_brush(size_t index)
{
    static std::array<HBRUSH, classic_colors.size()> brushes{};
    if (brushes[index] == nullptr)
        brushes[index] = CreateSolidBrush(classic_colors[index]);
    return brushes[index];
}

} // namespace

DWORD WINAPI GetSysColor(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= classic_colors.size())
        return 0;
    return classic_colors[static_cast<size_t>(index)];
}

HBRUSH WINAPI GetSysColorBrush(int index)
{
    if (index < 0 || static_cast<size_t>(index) >= classic_colors.size())
        return nullptr;
    return system_brush(static_cast<size_t>(index));
}

int WINAPI FillRect(HDC dc, const RECT *rect, HBRUSH brush)
{
    if (dc == nullptr || rect == nullptr || brush == nullptr)
        return 0;
    // A value up to the last colour index plus one names a system colour, as in a class's
    // background of (HBRUSH)(COLOR_WINDOW + 1).
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value <= classic_colors.size())
        brush = system_brush(value - 1);
    const HGDIOBJ previous = SelectObject(dc, brush);
    if (previous == nullptr)
        return 0;
    const BOOL done = PatBlt(dc, rect->left, rect->top, rect->right - rect->left,
                             rect->bottom - rect->top, PATCOPY);
    SelectObject(dc, previous);
    return done ? 1 : 0;
}
