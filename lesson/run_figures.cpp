// run_figures.cpp - a run's speed.

#include "run_figures.h"

#include "pack_name.h"

#include <algorithm>
#include <utility>

DWORD LessonSpeedTenths(DWORD right, unsigned long long ms) {
    return ms == 0 ? 0
                   : static_cast<DWORD>(static_cast<unsigned long long>(right) * 600000ULL / ms);
}

double LessonSpeed(DWORD right, unsigned long long ms) {
    return ms == 0 ? 0.0 : right * 60000.0 / static_cast<double>(ms);
}

LearnerRun LessonRunEntry(std::int64_t when, std::string program, std::string text,
                          unsigned long long ms, int right, int misses) {
    LearnerRun run;
    run.when = when;
    run.program = std::move(program);
    run.text = std::move(text);
    run.seconds = static_cast<int>(ms / 1000);
    run.right = right;
    run.misses = misses;
    // The record keeps no speed beyond the fastest a learner can have: a run answered faster (by
    // a program driving the lesson) is kept at that speed rather than written unreadable.
    run.speed = std::min(LessonSpeed(static_cast<DWORD>(right), ms), kLearnerFastest);
    run.pack = LessonPackName();
    return run;
}
