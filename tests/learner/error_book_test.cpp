// The error book: a miss brings a character in, three clean runs after its last miss take it
// out, and the weakest come first.

#include "learner.h"
#include "learner_fixture.h"

#include <gtest/gtest.h>

namespace {

// A history written as a script: "m永" a miss of 永, "c永許" a clean run of 永 and 許; each
// step one minute later.
LearnerHistory Script(std::initializer_list<const char *> steps) {
    LearnerHistory h;
    std::int64_t when = 1740800000;
    for (const char *step : steps) {
        when += 60;
        const std::string rest = step + 1;
        if (step[0] == 'm')
            h.misses.push_back({when, "drill", rest, "x", 100});
        else
            h.cleans.push_back({when, "drill", rest});
    }
    return h;
}

std::string Characters(const std::vector<LearnerBookEntry> &book) {
    std::string all;
    for (const LearnerBookEntry &entry : book)
        all += entry.character;
    return all;
}

TEST(LearnerErrorBook, EntersWithAMissAndLeavesAfterThreeCleanRuns) {
    struct Case {
        std::initializer_list<const char *> steps;
        const char *book;
    };
    const Case cases[] = {
        {{}, ""},
        {{"m永"}, "永"},
        {{"c永"}, ""},                                      // never missed: not in the book
        {{"m永", "c永", "c永"}, "永"},                      // two clean runs are not enough
        {{"m永", "c永", "c永", "c永"}, ""},                 // the third takes it out
        {{"m永", "c永", "c永", "m永", "c永", "c永"}, "永"}, // a miss starts the count again
        {{"m永", "c永永永", "c永", "c永"}, ""},             // a run counts once, however named
        {{"m永", "m許", "c永", "c永", "c永許"}, "許"},
        {{"m永", "c永", "c永", "c永", "m永"}, "永"}, // back in after it left
    };
    for (const Case &c : cases) {
        const std::vector<LearnerBookEntry> book = LearnerErrorBook(Script(c.steps));
        EXPECT_EQ(Characters(book), c.book) << "case " << (&c - cases);
    }
}

TEST(LearnerErrorBook, TheWeakestComeFirstAndTheCountsAreKept) {
    const std::vector<LearnerBookEntry> book =
        LearnerErrorBook(Script({"m永", "m許", "m許", "m明", "c許", "m水"}));
    EXPECT_EQ(Characters(book), "許水明永"); // 2 misses; then the most recent first
    EXPECT_EQ(book[0].misses, 2);
    EXPECT_EQ(book[0].cleanRuns, 1);
}

// The book read straight from the file is the book of the history read whole: in time order,
// with a moment's misses before its clean runs, also where the file is not in time order.
TEST_F(LearnerFolder, TheBookReadFromTheFileIsTheBookOfTheWholeHistory) {
    struct Step {
        std::int64_t when;
        const char *script; // as Script's steps
    };
    const std::vector<std::vector<Step>> files = {
        {{60, "m永"}, {120, "c永"}, {180, "c永"}, {240, "c永"}, {300, "m許"}},
        // a clean run, then a miss of the same second appended after it: the miss counts first
        {{60, "m永"}, {120, "c永"}, {180, "c永"}, {240, "c永"}, {240, "m永"}},
        // a clock set back: the misses and clean runs are put in time order
        {{300, "c永"}, {60, "m永"}, {360, "c永"}, {120, "c永"}, {90, "m明"}},
        {},
    };
    for (size_t f = 0; f < files.size(); ++f) {
        const std::string path = Path("history" + std::to_string(f) + ".txt");
        LearnerHistory whole;
        for (const Step &step : files[f]) {
            LearnerEntries e;
            const std::int64_t when = 1740800000 + step.when;
            const std::string rest = step.script + 1;
            if (step.script[0] == 'm')
                e.misses.push_back({when, "drill", rest, "x", 100});
            else
                e.cleans.push_back({when, "drill", rest});
            ASSERT_TRUE(LearnerAppend(path, e));
            whole.misses.insert(whole.misses.end(), e.misses.begin(), e.misses.end());
            whole.cleans.insert(whole.cleans.end(), e.cleans.begin(), e.cleans.end());
        }
        const std::vector<LearnerBookEntry> expected = LearnerErrorBook(whole);
        const std::vector<LearnerBookEntry> read = LearnerReadErrorBook(path);
        EXPECT_EQ(Characters(read), Characters(expected)) << "file " << f;
        ASSERT_EQ(read.size(), expected.size()) << "file " << f;
        for (size_t i = 0; i < read.size(); ++i) {
            EXPECT_EQ(read[i].misses, expected[i].misses) << "file " << f;
            EXPECT_EQ(read[i].cleanRuns, expected[i].cleanRuns) << "file " << f;
            EXPECT_EQ(read[i].lastMissed, expected[i].lastMissed) << "file " << f;
        }
    }
    EXPECT_EQ(Characters(LearnerReadErrorBook(Path("history1.txt"))), "永");
    EXPECT_EQ(Characters(LearnerReadErrorBook(Path("history2.txt"))), "明");
}

TEST(LearnerErrorBook, CleanOfNamesTheBooksCharactersTypedRightAndNeverMissed) {
    const std::vector<LearnerBookEntry> book = LearnerErrorBook(Script({"m永", "m許", "m明"}));
    EXPECT_EQ(LearnerCleanOf(book, "許永水明", "明"), "許永");
    EXPECT_EQ(LearnerCleanOf(book, "", ""), "");
    EXPECT_EQ(LearnerCharacters("a許b").size(), 3u);
    EXPECT_EQ(LearnerCharacters("a許b")[1], "許");
}

} // namespace
