/*
 * setup_window.cpp - the hidden setup window: its chain of private commands runs an install
 * step by step, from the setup dialog to the completion or failure message.
 */

#include "setup_window.h"

#include "install_run.h"
#include "program_group.h"
#include "setup_state.h"

#include <string>

HINSTANCE g_setupInstance;

namespace {

enum : WPARAM {
    CMD_SETUP_DIALOG = 1000,  // ask for install path and group name
    CMD_FAILED = 1001,        // report failure and close
    CMD_PROGRAM_GROUP = 1002, // group, items and uninstall entry
    CMD_COPY = 1003,          // copy the package
};

constexpr char kQuitSetup[] = "確定要結束安裝嗎？";
constexpr char kFailed[] = "安裝失敗!";
constexpr char kCancelled[] = "安裝已取消，這次複製的檔案已全部移除。";
constexpr char kRemovedAfterFailure[] = "這次複製的檔案已全部移除，原有的檔案保持不變。";
constexpr char kKeptAside[] = "安裝目錄中原有的下列檔案並非安裝程式所寫入，已改名保留：";

// Why the copy ended without an install, and that nothing of it is left.
void ReportCopyFailure(HWND window) {
    const std::string text =
        g_copyError.empty() ? std::string(kCancelled) : g_copyError + "\n" + kRemovedAfterFailure;
    MessageBoxA(window, text.c_str(), g_plan.title, MB_OK | MB_ICONEXCLAMATION);
}

// Where the user's own files that the install would have replaced are now (at most ten named).
void ReportKeptAside(HWND window) {
    if (g_keptAside.empty())
        return;
    std::string text = kKeptAside;
    for (size_t i = 0; i < g_keptAside.size() && i < 10; ++i)
        text += "\n" + g_keptAside[i];
    if (g_keptAside.size() > 10)
        text += "\n… (" + std::to_string(g_keptAside.size()) + ")";
    MessageBoxA(window, text.c_str(), g_plan.title, MB_OK | MB_ICONINFORMATION);
}

void RunSetupWindowCommand(HWND window, WPARAM command) {
    switch (command) {
    case CMD_SETUP_DIALOG:
        if (DialogBoxParamA(g_setupInstance, "SETUP", nullptr, SetupDlgProc, 0) != 1) {
            if (MessageBoxA(window, kQuitSetup, g_plan.title, MB_YESNO | MB_ICONQUESTION) == IDYES)
                PostMessageA(window, WM_CLOSE, 0, 0);
            else
                PostMessageA(window, WM_COMMAND, CMD_SETUP_DIALOG, 0);
            return;
        }
        [[fallthrough]];
    case CMD_COPY:
        if (DialogBoxParamA(g_setupInstance, "INSTALL", window, CopyDlgProc, 0) != 1) {
            ReportCopyFailure(window);
            // A cancel is what the user asked for, not a failure to report again.
            if (g_copyError.empty())
                PostMessageA(window, WM_CLOSE, 0, 0);
            else
                PostMessageA(window, WM_COMMAND, CMD_FAILED, 0);
            return;
        }
        [[fallthrough]];
    case CMD_PROGRAM_GROUP:
        if (MakeProgramGroup(window)) {
            ReportKeptAside(window);
            PostMessageA(window, WM_CLOSE, 0, 0);
        } else
            PostMessageA(window, WM_COMMAND, CMD_FAILED, 0);
        return;
    case CMD_FAILED:
        MessageBoxA(window, kFailed, g_plan.title, MB_OK);
        PostMessageA(window, WM_CLOSE, 0, 0);
        return;
    }
}

} // namespace

LRESULT CALLBACK SetupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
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
