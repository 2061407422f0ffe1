// hand_back.cpp - the hand-back tail, written and read.

#include "hand_back.h"

#include <cstdio>
#include <cstring>

LPCSTR HandBackText(LPCSTR commandLine) {
    return commandLine[0] == '/' && std::strlen(commandLine) >= 3 ? commandLine + 3 : nullptr;
}

std::string HandBackTail(HWND window) {
    char tail[32];
    std::snprintf(tail, sizeof tail, " /M:%ld",
                  static_cast<long>(reinterpret_cast<LONG_PTR>(window)));
    return tail;
}

std::string MenuLessonTail(HWND window) {
    char tail[16];
    std::snprintf(tail, sizeof tail, " /M:%u",
                  static_cast<unsigned>(reinterpret_cast<UINT_PTR>(window) & 0xFFFF));
    return tail;
}

BOOL AppendHelpTail(LPSTR command, size_t size, HWND window) {
    const size_t length = std::strlen(command);
    if (length == 0)
        return TRUE;
    const std::string tail = HandBackTail(window);
    if (length + tail.size() >= size) {
        command[0] = '\0';
        return FALSE;
    }
    std::memcpy(command + length, tail.c_str(), tail.size() + 1);
    return TRUE;
}
