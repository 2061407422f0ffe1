// How sure the learner is of an item: its smoothed time against the target and its recent
// misses, one measure for unlocking, choosing and the heat map.

#include "confidence.h"

#include <gtest/gtest.h>

namespace {

TEST(Confidence, MeasureAndConfidenceFromTimeAndRecentMisses) {
    const struct {
        const char *what;
        int answers;
        double smoothedMs;
        WORD missBits;
        int recentCount;
        double timePerMille;
        int recentMisses;
        bool confident; // window 10, 90 percent right
    } cases[] = {
        {"never answered", 0, 0, 0, 0, 0, 0, false},
        {"fast, a full window, no miss", 12, 1200, 0, 10, 800, 0, true},
        {"exactly the target", 10, 1500, 0, 10, 1000, 0, true},
        {"slower than the target", 10, 1501, 0, 10, 1000.0 * 1501 / 1500, 0, false},
        {"one miss in ten", 10, 900, 0x0200, 10, 600, 1, true},
        {"two misses in ten", 10, 900, 0x0201, 10, 600, 2, false},
        {"too few answers", 9, 900, 0, 9, 600, 0, false},
        {"misses older than the window", 30, 900, 0xFC00, 10, 600, 0, true},
    };
    for (const auto &c : cases) {
        const LessonConfidence m =
            MeasureConfidence(c.answers, c.smoothedMs, 1500, c.missBits, c.recentCount);
        EXPECT_EQ(m.answered, c.answers > 0) << c.what;
        EXPECT_DOUBLE_EQ(m.timePerMille, c.timePerMille) << c.what;
        EXPECT_EQ(m.recent, c.recentCount) << c.what;
        EXPECT_EQ(m.recentMisses, c.recentMisses) << c.what;
        EXPECT_EQ(IsConfidentMeasure(m, 10, 90), c.confident) << c.what;
    }
}

} // namespace
