// lesson_window.h - what the lesson programs' main windows share around their own window
// procedures: the class, the message loop with the hand-back at its end, the function keys
// every lesson gives the same meaning, and the one warning that the record is not kept.
#pragma once

#include <windows.h>

// Registers a lesson's main window class: redrawn whole when its size changes, the program's
// icon "icon", the arrow cursor. FALSE when the class cannot be registered.
BOOL RegisterLessonClass(HINSTANCE instance, WNDPROC procedure, LPCSTR className);

// Runs the message loop until WM_QUIT, then shows the starter's window again through handBack
// (HandBackText of the command line; null for none). Result: the quit message's code.
int RunLessonLoop(LPCSTR handBack);

// F1 runs the help command, F4 closes the window, F5 posts WM_COMMAND finishCommand when it is
// not 0 (a run is going on). Any other key does nothing.
void LessonFunctionKey(HWND window, WPARAM key, LPCSTR helpCommand, WPARAM finishCommand);

// Tells the learner, once while *warned is FALSE, that this run is not in the record.
void WarnRecordUnwritten(HWND window, LPCSTR title, BOOL *warned);
