/*
 * setup.cpp - the installer: reads setup.dat, then installs the package through a hidden
 * window's chain of commands, or removes it when started with "/u".
 */

#include "install_run.h"
#include "program_group.h"
#include "setup_state.h"
#include "uninstall.h"

#include <windows.h>

enum : WPARAM {
    CMD_SETUP_DIALOG = 1000,  // ask for install path and group name
    CMD_FAILED = 1001,        // report failure and close
    CMD_PROGRAM_GROUP = 1002, // group, items and uninstall entry
    CMD_COPY = 1003,          // copy the package
};

static const char kClassName[] = "QXINSTA";
static const char kUnreadable[] = "無法讀取安裝設定資料檔setup.dat!";
static const char kQuitSetup[] = "確定要結束安裝嗎？";
static const char kFailed[] = "安裝失敗!";

static HINSTANCE g_instance; // the program's module, for its dialogs and icon

static void RunSetupWindowCommand(HWND window, WPARAM command) {
    switch (command) {
    case CMD_SETUP_DIALOG:
        if (DialogBoxParamA(g_instance, "SETUP", nullptr, SetupDlgProc, 0) != 1) {
            if (MessageBoxA(window, kQuitSetup, g_plan.title, MB_YESNO | MB_ICONQUESTION) == IDYES)
                PostMessageA(window, WM_CLOSE, 0, 0);
            else
                PostMessageA(window, WM_COMMAND, CMD_SETUP_DIALOG, 0);
            return;
        }
        [[fallthrough]];
    case CMD_COPY:
        if (DialogBoxParamA(g_instance, "INSTALL", window, CopyDlgProc, 0) != 1) {
            PostMessageA(window, WM_COMMAND, CMD_FAILED, 0);
            return;
        }
        [[fallthrough]];
    case CMD_PROGRAM_GROUP:
        if (MakeProgramGroup(window))
            PostMessageA(window, WM_CLOSE, 0, 0);
        else
            PostMessageA(window, WM_COMMAND, CMD_FAILED, 0);
        return;
    case CMD_FAILED:
        MessageBoxA(window, kFailed, g_plan.title, MB_OK);
        PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
}

static LRESULT CALLBACK SetupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        PostMessageA(window, WM_COMMAND, CMD_SETUP_DIALOG, 0);
        return 0;
    case WM_COMMAND:
        if (wParam >= CMD_SETUP_DIALOG && wParam <= CMD_COPY) {
            RunSetupWindowCommand(window, wParam);
            return 0;
        }
        break;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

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
    g_instance = instance;

    ResetInstallPlan(g_plan);
    if (!ReadSetupScript(g_plan)) {
        MessageBoxA(nullptr, kUnreadable, g_plan.title, MB_OK);
        return 0;
    }
    if (IsUninstallCommand(commandLine))
        return RunUninstall(ProgramFolder());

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
