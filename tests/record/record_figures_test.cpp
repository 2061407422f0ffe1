// record_figures_test.cpp - what the progress window shows of the error book: its characters
// leave as the learner types them right, run by run, so the learner sees practice count.

#include "record_screen.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// The figures of a history as the window reads them: written to a file, then its digest.
RecordFigures FiguresOf(const LearnerHistory &history) {
    const std::filesystem::path folder = qxsupport::MakeTempFolder("qxrecord-figures");
    const std::string path = (folder / "history.txt").string();
    EXPECT_TRUE(LearnerAppend(path, history));
    const RecordFigures figures = ComputeRecordFigures(ReadRecordDigest(path, 1000, 0), 0);
    std::filesystem::remove_all(folder);
    return figures;
}

LearnerMiss Miss(std::int64_t when, const char *due) {
    return {when, "drill", due, "x", 900};
}

LearnerClean Clean(std::int64_t when, const char *characters) {
    return {when, "drill", characters};
}

// 了 and 一 missed; then 了 typed right in three runs and 一 in two: 了 leaves the book, 一
// stays with its two clean runs, and 中, missed once more, comes first.
TEST(RecordFigures, TheErrorBookShrinksAsItsCharactersAreTypedRight) {
    LearnerHistory history;
    history.misses = {Miss(100, "了"), Miss(100, "了"), Miss(100, "一"),
                      Miss(200, "中"), Miss(200, "中"), Miss(200, "中")};
    const RecordFigures before = FiguresOf(history);
    ASSERT_EQ(before.book.size(), 3u);
    EXPECT_EQ(before.book[0].character, "中");

    history.cleans = {Clean(300, "了一"), Clean(400, "了一"), Clean(500, "了")};
    const RecordFigures after = FiguresOf(history);
    ASSERT_EQ(after.book.size(), 2u);
    EXPECT_EQ(after.book[0].character, "中");
    EXPECT_EQ(after.book[0].cleanRuns, 0);
    EXPECT_EQ(after.book[1].character, "一");
    EXPECT_EQ(after.book[1].cleanRuns, 2);
}

} // namespace
