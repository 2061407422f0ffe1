// lesson_window.cpp - the lesson programs' main-window helpers.

#include "lesson_window.h"

#include "lesson_help.h"
#include "qxshare.h"

BOOL RegisterLessonClass(HINSTANCE instance, WNDPROC procedure, LPCSTR className) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "icon");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    return RegisterClassA(&wc) != 0;
}

int RunLessonLoop(LPCSTR handBack) {
    MSG msg{};
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    ReturnMainWindow(handBack);
    return static_cast<int>(msg.wParam);
}

void LessonFunctionKey(HWND window, WPARAM key, LPCSTR helpCommand, WPARAM finishCommand) {
    if (key == VK_F1)
        RunHelpCommand(window, helpCommand);
    else if (key == VK_F4)
        PostMessageA(window, WM_CLOSE, 0, 0);
    else if (key == VK_F5 && finishCommand != 0)
        PostMessageA(window, WM_COMMAND, finishCommand, 0);
}

void WarnRecordUnwritten(HWND window, LPCSTR title, BOOL *warned) {
    if (*warned)
        return;
    *warned = TRUE;
    MessageBoxA(window, "學習記錄無法寫入，本次的成績沒有保存。", title,
                MB_ICONEXCLAMATION | MB_OK);
}
