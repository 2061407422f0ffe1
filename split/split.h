// split.h - the decomposition lesson's main window, for WinMain and for the tests that drive
// it.
#pragma once

#include <windows.h>

// Registers the main window class "拆字練習" of the program module instance.
BOOL RegisterSplitClass(HINSTANCE instance);

// Creates the main window through CreateMainWindow; its creation reads the configuration and
// the learner's record. Null when the start-up failed.
HWND CreateSplitWindow(int showCommand);

LRESULT CALLBACK SplitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

struct SplitRun;
struct LearnerMemoryBook;
struct LearnerSession;
struct SplitTurns;
struct SplitConfig;
struct SplitScreen;

// The run, what the learner remembers, the run's answers for the schedule, the turns, the
// configuration and the screen as the window procedure holds them.
const SplitRun &SplitCurrentRun();
const LearnerMemoryBook &SplitCurrentBook();
const LearnerSession &SplitCurrentSession();
const SplitTurns &SplitCurrentTurns();
const SplitConfig &SplitCurrentConfig();
SplitScreen &SplitCurrentScreen();
