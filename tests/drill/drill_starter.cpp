/*
 * drill_starter.cpp - starts a lesson program the way the lesson menu does, for the drill's
 * whole-program test: a window titled "drill starter", then WinExec of "PROGRAM /M:<handle>"
 * with this window's handle, and the window hidden while the lesson runs. The lesson's hand-back
 * shows the window again; the test sees that over the automation socket.
 */
#include <windows.h>

#include <unistd.h>

#include <cstdio>
#include <string>

static const char szClass[] = "drill starter";

static LRESULT CALLBACK StarterWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR commandLine, int iCmdShow) {
    // A starter left behind by a failed test must not linger.
    alarm(300);
    WNDCLASSA wc{};
    wc.lpfnWndProc = StarterWndProc;
    wc.hInstance = hInstance;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = szClass;
    RegisterClassA(&wc);
    const HWND hwnd = CreateWindowA(szClass, szClass, WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                                    nullptr, hInstance, nullptr);
    ShowWindow(hwnd, iCmdShow);
    UpdateWindow(hwnd);

    const std::string command =
        std::string(commandLine) + " /M:" + std::to_string(reinterpret_cast<LONG_PTR>(hwnd));
    const UINT result = WinExec(command.c_str(), SW_SHOWNORMAL);
    if (result <= 31) {
        std::fprintf(stderr, "drill_starter: WinExec(%s) gave %u\n", command.c_str(), result);
        return 1;
    }
    ShowWindow(hwnd, SW_HIDE);

    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
