// drill.h - the drill's main window, for WinMain and for the tests that drive it.
#pragma once

#include <windows.h>

// Registers the main window class "快 手 訓 練" of the program module instance.
BOOL RegisterDrillClass(HINSTANCE instance);

// Creates the main window through CreateMainWindow; its creation reads the configuration.
// Null when the start-up failed.
HWND CreateDrillWindow(int showCommand);

LRESULT CALLBACK DrillWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The practice text named on the command line, after the hand-back tail ("/M:<handle> <path>",
// the path being the rest of the line, as the error book starts it) or before it ("<path>
// /M:<handle>", a menu item's or a course step's command with the lesson tail appended), kept
// for the next window's start-up; null without one. The window offers that text in its
// settings and leaves QXDRL.REC as it was.
LPCSTR DrillGivenText(LPCSTR commandLine);
// The hand-back tail's handle text of either form, for ReturnMainWindow; null without a tail.
LPCSTR DrillHandBack(LPCSTR commandLine);

struct DrillRun;
struct DrillGrid;
struct DrillSettings;

// The run, the grid and the record as the window procedure holds them, read-only.
const DrillRun &DrillCurrentRun();
const DrillGrid &DrillCurrentGrid();
const DrillSettings &DrillCurrentSettings();
