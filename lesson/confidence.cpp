// confidence.cpp - how sure the learner is of an item.

#include "confidence.h"

#include <bit>

LessonConfidence MeasureConfidence(int answers, double smoothedMs, int targetMs, WORD missBits,
                                   int recentCount) {
    const auto window = static_cast<WORD>((1u << recentCount) - 1u);
    LessonConfidence c{};
    c.answered = answers > 0;
    c.fastEnough = smoothedMs <= targetMs;
    c.timePerMille = smoothedMs * 1000.0 / targetMs;
    c.recent = recentCount;
    c.recentMisses = std::popcount(static_cast<unsigned>(missBits & window));
    return c;
}

bool IsConfidentMeasure(const LessonConfidence &c, int window, int accuracyPercent) {
    if (c.recent < window || !c.fastEnough)
        return false;
    return (c.recent - c.recentMisses) * 100 >= accuracyPercent * c.recent;
}
