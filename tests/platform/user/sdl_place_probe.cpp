// sdl_place_probe.cpp - windows for the SDL placement test under Xvfb: a main window titled
// "中文 probe" and a window it owns with a dialog frame, both shown where they were created;
// prints "shown X Y" with the main window's client origin on the screen once both are painted.
// The key M moves the main window by SetWindowPos and prints "moved X Y" (the new client
// origin); Escape ends the probe.

#include <windows.h>

#include <cstdio>

namespace {

constexpr UINT_PTR report_timer = 1;

void print_origin(HWND h, const char *what) {
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    std::printf("%s %ld %ld\n", what, static_cast<long>(origin.x), static_cast<long>(origin.y));
    std::fflush(stdout);
}

LRESULT CALLBACK probe_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_KEYDOWN:
        if (w == 'M') {
            SetWindowPos(h, nullptr, 300, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
            print_origin(h, "moved");
        } else if (w == VK_ESCAPE) {
            DestroyWindow(h);
        }
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        FillRect(dc, &ps.rcPaint, red);
        DeleteObject(red);
        EndPaint(h, &ps);
        return 0;
    }
    case WM_TIMER:
        // The windows are painted and on the screen by the first idle moment after showing.
        KillTimer(h, report_timer);
        print_origin(h, "shown");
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
    wc.lpszClassName = "SdlPlaceProbe";
    RegisterClassA(&wc);
    // The title in Big5: 中文.
    HWND h = CreateWindowExA(0, "SdlPlaceProbe", "\xa4\xa4\xa4\xe5 probe",
                             WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 40, 40, 206, 125, nullptr,
                             nullptr, instance, nullptr);
    HWND owned = CreateWindowExA(WS_EX_DLGMODALFRAME, "SdlPlaceProbe", "owned",
                                 WS_POPUP | WS_CAPTION | WS_VISIBLE, 120, 260, 160, 80, h, nullptr,
                                 instance, nullptr);
    if (h == nullptr || owned == nullptr)
        return 1;
    SetTimer(h, report_timer, 200, nullptr);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
