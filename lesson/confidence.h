// confidence.h - how sure the learner is of an item (a root's key), measured once for every use
// of it: unlocking the next group, choosing what to ask, tinting the heat map. The measure is the
// item's smoothed answer time against the target time, and its misses among its recent answers.
#pragma once

#include <windows.h>

struct LessonConfidence {
    bool answered;       // at least one answer
    bool fastEnough;     // the smoothed time is at or under the target
    double timePerMille; // the smoothed time in thousandths of the target
    int recent;          // the recent answers counted
    int recentMisses;    // the misses among them
};

// The measure of an item: answers given in all, their smoothed time, and the recent answers as
// bits (bit i set: the i-th latest was a miss), recentCount of them.
LessonConfidence MeasureConfidence(int answers, double smoothedMs, int targetMs, WORD missBits,
                                   int recentCount);

// Whether the item is confident: a full window of recent answers, at least accuracyPercent of
// them right, and the smoothed time fast enough.
bool IsConfidentMeasure(const LessonConfidence &c, int window, int accuracyPercent);
