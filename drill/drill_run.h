// drill_run.h - the state of a practice run, shared by the window procedure and the painting.
#pragma once

#include <windows.h>

#include "drill_hints.h"
#include "run_figures.h"

#include <string>

enum class RunState { waiting, typing, finished };

struct DrillRun {
    RunState state = RunState::waiting;
    HGLOBAL list = nullptr; // the text list of the current run, owned by the drill
    int cursor = 0;         // the cell to be typed next, always in a text row
    BYTE leadByte = 0;      // lead byte waiting for its trail byte; 0 for none
    WORD count = 0;         // characters typed correctly
    int misses = 0;         // characters typed wrong, counted at the finish
    DWORD startTick = 0;    // GetTickCount when timing began
    DWORD elapsed = 0;      // whole seconds since startTick
    char comment[80] = {};  // the remark Comment chose at the finish
    std::string courseLine; // Big5: where the learner stands in the course, at the finish
    RootInfo rootHint = {};
    TableHint tableHint = {};
};

// Tenths of characters per minute over the whole seconds elapsed; 0 before the first.
inline DWORD RunSpeed(WORD count, DWORD elapsed) {
    return LessonSpeedTenths(count, elapsed * 1000ULL);
}

// Tenths of a percent of the characters typed right among all typed; 0 before any.
inline DWORD RunAccuracy(WORD count, int misses) {
    const DWORD typed = count + static_cast<DWORD>(misses);
    return typed == 0 ? 0 : static_cast<DWORD>(count) * 1000u / typed;
}
