// run_figures.h - a run's figures, once for every lesson: the items right (characters, roots)
// per minute of the time the run took, measured in milliseconds, and the run's entry in the
// learner's record.
#pragma once

#include <windows.h>

#include "learner.h"

#include <cstdint>
#include <string>

// Tenths of items per minute over ms milliseconds, as the lessons show it; 0 for no time.
DWORD LessonSpeedTenths(DWORD right, unsigned long long ms);

// Items per minute over ms milliseconds, as the learner's record keeps it; 0 for no time.
double LessonSpeed(DWORD right, unsigned long long ms);

// The entry of a run that ended at when, took ms milliseconds and had right and misses items: its
// whole seconds, its speed (at most kLearnerFastest, the fastest the record reads back), and the
// pack it ran on (the current folder's name, LessonPackName).
LearnerRun LessonRunEntry(std::int64_t when, std::string program, std::string text,
                          unsigned long long ms, int right, int misses);
