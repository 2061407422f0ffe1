// hand_back.h - the hand-back between a starter and the program it starts: the tail a starter
// appends to the command line (" /M:" and its window's handle in decimal), and the handle text
// the started program reads back from its own command line and gives to ReturnMainWindow when it
// ends. ReturnMainWindow takes either form of the number below.
#pragma once

#include <windows.h>

#include <cstddef>
#include <string>

// The handle text of a command line that begins with the tail ("/M:<handle> ..."): what follows
// its first three characters. Null when the line does not begin with "/" or ends before.
LPCSTR HandBackText(LPCSTR commandLine);

// " /M:" and window's whole handle as a signed decimal number: the tail of a help command, and of
// a lesson that a lesson program starts.
std::string HandBackTail(HWND window);

// The lesson menu's tail for the lessons it starts: " /M:" and the low 16 bits of window's
// handle as an unsigned decimal number (enough: those bits name one window among the user's).
std::string MenuLessonTail(HWND window);

// Appends HandBackTail(window) to a help command that is not empty (an empty one stays empty);
// size is the buffer's. FALSE when the tail does not fit: the command is then emptied, so that
// a command cut short is never run.
BOOL AppendHelpTail(LPSTR command, size_t size, HWND window);
