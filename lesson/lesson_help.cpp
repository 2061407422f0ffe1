// lesson_help.cpp - the lesson programs' F1, and the watch that brings the lesson back when
// its help program ends without handing back (killed, crashed, or closed some other way).

#include "lesson_help.h"

#include <string>

namespace {

// Out of the range of the lessons' own timer numbers, which count from 1.
constexpr UINT_PTR kHelpWatchTimer = 0x4C48;

HANDLE helpProcess; // the help program started last, until it has been seen to end

void CALLBACK WatchHelp(HWND window, UINT, UINT_PTR, DWORD) {
    if (helpProcess == nullptr || WaitForSingleObject(helpProcess, 0) == WAIT_TIMEOUT)
        return;
    KillTimer(window, kHelpWatchTimer);
    CloseHandle(helpProcess);
    helpProcess = nullptr;
    // A help program that handed back has shown the lesson already.
    if (!IsWindowVisible(window))
        ShowWindow(window, SW_SHOW);
}

} // namespace

void RunHelpCommand(HWND window, LPCSTR command) {
    std::string line = command;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (line.empty() || !CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                        nullptr, &startup, &started)) {
        MessageBeep(0);
        return;
    }
    CloseHandle(started.hThread);
    if (helpProcess != nullptr)
        CloseHandle(helpProcess);
    helpProcess = started.hProcess;
    ShowWindow(window, SW_HIDE);
    SetTimer(window, kHelpWatchTimer, 250, WatchHelp);
}
