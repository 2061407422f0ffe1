// A run's speed, one definition for every lesson: items right per minute of milliseconds.

#include "run_figures.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(RunFigures, SpeedIsItemsRightPerMinuteOfTheRunsMilliseconds) {
    const struct {
        DWORD right;
        unsigned long long ms;
        DWORD tenths;
        double perMinute;
    } cases[] = {
        {46, 100000, 276, 27.6}, // the drill's 46 characters in 100 s
        {30, 60000, 300, 30.0},
        {1, 7, 85714, 60000.0 / 7}, // tenths cut, not rounded
        {7, 0, 0, 0.0},             // no time: no speed
        {0, 5000, 0, 0.0},
        {65535, 1000, 39321000, 3932100.0},
        {1000, 4294967296000ULL, 0, 1000 * 60000.0 / 4294967296000.0}, // past 32 bits of ms
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LessonSpeedTenths(c.right, c.ms), c.tenths) << c.right << " in " << c.ms;
        EXPECT_DOUBLE_EQ(LessonSpeed(c.right, c.ms), c.perMinute) << c.right << " in " << c.ms;
    }
}

TEST(RunFigures, ARunsEntryTakesItsFiguresFromItsMillisecondsAndItsPackFromTheFolder) {
    const qxsupport::TempFolder top("qxrun");
    std::filesystem::create_directory(top / "pack");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(top / "pack");
    const LearnerRun run = LessonRunEntry(1700000000, "keys", "group", 100999, 46, 3);
    std::filesystem::current_path(previous);
    EXPECT_EQ(run.when, 1700000000);
    EXPECT_EQ(run.program, "keys");
    EXPECT_EQ(run.text, "group");
    EXPECT_EQ(run.seconds, 100); // whole seconds, cut
    EXPECT_EQ(run.right, 46);
    EXPECT_EQ(run.misses, 3);
    EXPECT_DOUBLE_EQ(run.speed, LessonSpeed(46, 100999));
    EXPECT_EQ(run.pack, "pack");
}

TEST(RunFigures, ARunFasterThanALearnerIsKeptAtTheFastestSpeedTheRecordReads) {
    const qxsupport::TempFolder top("qxfast");
    const std::string path = (top / "history.txt").string();
    LearnerEntries entries;
    entries.runs.push_back(LessonRunEntry(1700000000, "rules", "order", 1, 3, 0));
    EXPECT_DOUBLE_EQ(entries.runs[0].speed, kLearnerFastest);
    ASSERT_TRUE(LearnerAppend(path, entries));
    const LearnerHistory history = LearnerRead(path);
    ASSERT_EQ(history.runs.size(), 1u);
    EXPECT_EQ(history.runs[0].right, 3);
    EXPECT_EQ(history.damaged, 0);
}

} // namespace
