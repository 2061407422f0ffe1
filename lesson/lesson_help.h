// lesson_help.h - F1 in the lesson programs: the help command of their section, with the
// program's hand-back tail, run so that the help program shows the lesson again when it ends.
#pragma once

#include <windows.h>

#include <cstddef>

// Appends " /M:" and window's handle as a signed decimal number to a help command that is not
// empty (an empty one stays empty); size is the buffer's.
void AppendHelpTail(LPSTR command, size_t size, HWND window);

// Runs the help command: the window hides until the help program hands back. An empty command,
// or one that does not start, gives a beep and nothing else.
void RunHelpCommand(HWND window, LPCSTR command);
