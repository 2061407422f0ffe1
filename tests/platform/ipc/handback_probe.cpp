// handback_probe.cpp - a started program's end of the hand-back: its command line is "/M:" and
// a window handle in decimal; it shows that window again and makes it topmost. Exit status 0
// when both calls succeeded.

#include <windows.h>

#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (commandLine == nullptr || commandLine[0] != '/')
        return 3;
    const long number = std::strtol(commandLine + 3, nullptr, 10);
    HWND window = reinterpret_cast<HWND>(static_cast<intptr_t>(number));
    const BOOL shown = ShowWindow(window, SW_SHOW);
    const BOOL placed = SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // ShowWindow reports the earlier visibility: the starter had hidden itself.
    return shown == FALSE && placed != FALSE ? 0 : 2;
}
