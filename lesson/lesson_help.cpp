// lesson_help.cpp - the lesson programs' F1.

#include "lesson_help.h"

#include <cstdio>
#include <cstring>

void AppendHelpTail(LPSTR command, size_t size, HWND window) {
    if (command[0] == '\0')
        return;
    const size_t length = std::strlen(command);
    std::snprintf(command + length, size - length, " /M:%ld",
                  static_cast<long>(reinterpret_cast<LONG_PTR>(window)));
}

void RunHelpCommand(HWND window, LPCSTR command) {
    if (command[0] != '\0' && WinExec(command, SW_SHOWNORMAL) > 31)
        ShowWindow(window, SW_HIDE);
    else
        MessageBeep(0);
}
