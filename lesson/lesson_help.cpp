// lesson_help.cpp - the lesson programs' F1.

#include "lesson_help.h"

void RunHelpCommand(HWND window, LPCSTR command) {
    if (command[0] != '\0' && WinExec(command, SW_SHOWNORMAL) > 31)
        ShowWindow(window, SW_HIDE);
    else
        MessageBeep(0);
}
