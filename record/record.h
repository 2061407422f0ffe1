// record.h - the progress window, for WinMain and for the tests that drive it.
#pragma once

#include <windows.h>

// Registers the main window class "學 習 記 錄" of the program module instance.
BOOL RegisterRecordClass(HINSTANCE instance);

// Creates the main window through CreateMainWindow; its creation reads the configuration and
// the history. Null when the start-up failed.
HWND CreateRecordWindow(int showCommand);

LRESULT CALLBACK RecordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct RecordFigures;

// What the window shows now, as the window procedure holds it, read-only.
const RecordFigures &RecordCurrentFigures();
