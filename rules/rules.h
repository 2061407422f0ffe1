// rules.h - the rules lesson's main window, for WinMain and for the tests that drive it.
#pragma once

#include <windows.h>

// Registers the main window class "取碼規則" of the program module instance.
BOOL RegisterRulesClass(HINSTANCE instance);

// Creates the main window through CreateMainWindow; its creation reads the configuration, the
// rules file and the learner's record. Null when the start-up failed.
HWND CreateRulesWindow(int showCommand);

LRESULT CALLBACK RulesWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct RulesRun;
struct RulesLesson;
struct RulesConfig;

const RulesRun &RulesCurrentRun();
const RulesLesson &RulesCurrentLesson();
const RulesConfig &RulesCurrentConfig();
