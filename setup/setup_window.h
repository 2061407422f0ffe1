// setup_window.h - the hidden window of class "QXINSTA" that runs an install.
#pragma once

#include <windows.h>

// The module whose dialogs and icon the install shows (null: the program's own).
extern HINSTANCE g_setupInstance;

// Its window procedure: on creation it starts the install's chain of commands; the window is
// destroyed, and the message loop ends, when the install is done, failed or was given up.
LRESULT CALLBACK SetupWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
