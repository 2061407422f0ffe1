// window_frame.cpp - the programs' common main window (a fixed 640 x 442 client area centred
// on the screen), the hand-back to the starting program, 16-bit rectangles and the raised box.

#include "qxshare.h"

#include <cstdint>

namespace {

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 442;
constexpr DWORD kFrameStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

// The handle text as a decimal number: leading blanks, an optional sign, digits up to the first
// other character; no digits give 0.
long ParseHandle(LPCSTR text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    const bool negative = *text == '-';
    if (*text == '-' || *text == '+')
        ++text;
    unsigned long value = 0;
    for (; *text >= '0' && *text <= '9'; ++text)
        value = value * 10 + static_cast<unsigned long>(*text - '0');
    const auto low32 = static_cast<uint32_t>(negative ? 0UL - value : value);
    return static_cast<int32_t>(low32);
}

WORD ReadU16(const BYTE *bytes) {
    return static_cast<WORD>(bytes[0] | bytes[1] << 8);
}

} // namespace

HWND WINAPI CreateMainWindow(LPCSTR className, LPCSTR title, int showCommand) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HWND window =
        CreateWindowExA(0, className, title, kFrameStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return nullptr;
    RECT client{};
    RECT frame{};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    const int width = frame.right - frame.left + kClientWidth - client.right;
    const int height = frame.bottom - frame.top + kClientHeight - client.bottom;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(window, x, y, width, height, TRUE);
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    return window;
}

void WINAPI ReturnMainWindow(LPCSTR handleText) {
    if (handleText == nullptr)
        return;
    // The number names the starter's window, perhaps only by its low 16 bits; nothing checks it.
    const auto starter = reinterpret_cast<HWND>(static_cast<LONG_PTR>(ParseHandle(handleText)));
    ShowWindow(starter, SW_SHOW);
    SetWindowPos(starter, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

void WINAPI SetUserRect(LPRECT rect, const WORD *stored) {
    const auto *bytes = reinterpret_cast<const BYTE *>(stored);
    rect->left = ReadU16(bytes);
    rect->top = ReadU16(bytes + 2);
    rect->right = ReadU16(bytes + 4);
    rect->bottom = ReadU16(bytes + 6);
}

int WINAPI DrawBox(HDC dc, int left, int top, int right, int bottom) {
    const HGDIOBJ own = SelectObject(dc, CreatePen(PS_SOLID, 1, RGB(128, 128, 128)));
    MoveToEx(dc, right, top, nullptr);
    LineTo(dc, right, bottom);
    LineTo(dc, left, bottom);
    DeleteObject(SelectObject(dc, GetStockObject(WHITE_PEN)));
    LineTo(dc, left, top);
    LineTo(dc, right, top);
    SelectObject(dc, own);
    return 1;
}
