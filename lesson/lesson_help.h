// lesson_help.h - F1 in the lesson programs: the help command of their section, with the
// program's hand-back tail (hand_back.h), run so that the help program shows the lesson again
// when it ends.
#pragma once

#include <windows.h>

// Runs the help command: the window hides until the help program hands back, or, when it ends
// without doing so, until a timer of its own sees it end. An empty command, or one that does not
// start, gives a beep and nothing else.
void RunHelpCommand(HWND window, LPCSTR command);
