// sdl_probe.cpp - a window for the SDL test under Xvfb: prints "char XX" for each WM_CHAR byte
// and "key XX" for each WM_KEYDOWN, both in hexadecimal, "click X Y" for a left button press, and
// ends on the Escape character. Built with drawing, it paints its client area red and says
// "painted". On X11, F2 sends an event to a window that is gone (see sdl_probe_x11.cpp).

#include <windows.h>

#include <cstdio>

#ifdef QX_HAVE_X11
#include "sdl_probe_x11.h"
#endif

namespace {

LRESULT CALLBACK probe_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_CHAR:
        std::printf("char %02x\n", static_cast<unsigned>(w & 0xFF));
        std::fflush(stdout);
        if (w == 0x1B)
            DestroyWindow(h);
        return 0;
    case WM_KEYDOWN:
        std::printf("key %02x\n", static_cast<unsigned>(w & 0xFF));
        std::fflush(stdout);
#ifdef QX_HAVE_X11
        if (w == VK_F2)
            send_to_a_window_that_is_gone();
#endif
        return 0;
    case WM_PAINT: {
        // The client area in pure red, for the screenshot.
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &ps.rcPaint, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        std::printf("painted\n");
        std::fflush(stdout);
        return 0;
    }
    case WM_LBUTTONDOWN:
        std::printf("click %d %d\n", static_cast<int>(static_cast<short>(LOWORD(l))),
                    static_cast<int>(static_cast<short>(HIWORD(l))));
        std::fflush(stdout);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = probe_proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = "SdlProbe";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "SdlProbe", "qxsdlprobe", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40,
                             40, 206, 125, nullptr, nullptr, instance, nullptr);
    if (h == nullptr)
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
