/*
 * setup.cpp - the installer: reads setup.dat, then installs the package through a hidden
 * window's chain of commands, or removes it when started with "/u".
 */

#include "setup_state.h"
#include "setup_window.h"
#include "system_install.h"
#include "uninstall.h"

#include <windows.h>

#include <string>

static const char kClassName[] = "QXINSTA";
static const char kUnreadable[] = "無法讀取安裝設定資料檔setup.dat!";

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = SetupWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "ICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = kClassName;
    if (!RegisterClassA(&wc))
        return 0;
    g_setupInstance = instance;

    ResetInstallPlan(g_plan);
    if (!ReadSetupScript(g_plan)) {
        MessageBoxA(nullptr, kUnreadable, g_plan.title, MB_OK);
        return 0;
    }
    if (IsUninstallCommand(commandLine))
        return RunUninstall(ProgramFolder());
    if (!OfferTeacherCopy())
        return 0;

    const HWND window = CreateWindowExA(
        WS_EX_TOPMOST, kClassName, g_plan.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
        CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    if (window == nullptr)
        return 0;
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
