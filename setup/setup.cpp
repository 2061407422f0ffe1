/*
 * setup.cpp - the installer: reads setup.dat, then installs the package through a hidden
 * window's chain of commands, or removes it when started with "/u".
 */

#include "install_run.h"
#include "program_group.h"
#include "setup_state.h"
#include "system_install.h"
#include "uninstall.h"

#include <windows.h>

#include <string>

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
static const char kCancelled[] = "安裝已取消，這次複製的檔案已全部移除。";
static const char kRemovedAfterFailure[] = "這次複製的檔案已全部移除，原有的檔案保持不變。";
static const char kKeptAside[] = "安裝目錄中原有的下列檔案並非安裝程式所寫入，已改名保留：";

static HINSTANCE g_instance; // the program's module, for its dialogs and icon

// Why the copy ended without an install, and that nothing of it is left.
static void ReportCopyFailure(HWND window) {
    const std::string text =
        g_copyError.empty() ? std::string(kCancelled) : g_copyError + "\n" + kRemovedAfterFailure;
    MessageBoxA(window, text.c_str(), g_plan.title, MB_OK | MB_ICONEXCLAMATION);
}

// Where the user's own files that the install would have replaced are now (at most ten named).
static void ReportKeptAside(HWND window) {
    if (g_keptAside.empty())
        return;
    std::string text = kKeptAside;
    for (size_t i = 0; i < g_keptAside.size() && i < 10; ++i)
        text += "\n" + g_keptAside[i];
    if (g_keptAside.size() > 10)
        text += "\n… (" + std::to_string(g_keptAside.size()) + ")";
    MessageBoxA(window, text.c_str(), g_plan.title, MB_OK | MB_ICONINFORMATION);
}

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
            ReportCopyFailure(window);
            PostMessageA(window, WM_COMMAND, CMD_FAILED, 0);
            return;
        }
        ReportKeptAside(window);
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
