// guide.h - the help program's main window, for WinMain and for the tests that drive it.
#pragma once

#include <windows.h>

#include "guide_screen.h"

// Registers the main window class "說明" of the program module instance.
BOOL RegisterGuideClass(HINSTANCE instance);

// Creates the main window through CreateMainWindow, showing first the page that firstPage
// names (the first page when it names none); its creation reads the configuration. Null when
// the start-up failed.
HWND CreateGuideWindow(LPCSTR firstPage, int showCommand);

// The command line's parts: the page it names first ("drill" of "drill /M:123") and the
// hand-back text after "/M:" (null when there is none). page receives at most size - 1 bytes.
LPCSTR ParseGuideCommandLine(LPCSTR commandLine, LPSTR page, int size);

LRESULT CALLBACK GuideWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The page shown and the query, as the window procedure holds them.
int GuideCurrentPage();
const GuideQuery &GuideCurrentQuery();
const CodeIndex &GuideCurrentIndex();
