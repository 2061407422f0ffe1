// The root-key lesson's learner model: when a root is confident and a group unlocks, which
// root comes next, how unsure a key is drawn, and the figures of a run.

#include "keys_lesson.h"
#include "keys_run.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr int kTarget = 1500;

std::vector<KeysGroup> TwoGroups() {
    return {{"first", {1, 2, 3}}, {"second", {4, 5}}};
}

// n answers of root, each ms long, the ones listed in misses wrong (counted from 0).
void Answer(KeysLesson &lesson, int root, int n, DWORD ms, std::vector<int> misses = {}) {
    for (int i = 0; i < n; ++i) {
        const bool miss = std::find(misses.begin(), misses.end(), i) != misses.end();
        AnswerRoot(&lesson, root, ms, miss ? FALSE : TRUE);
    }
}

TEST(KeysLesson, TheNextGroupUnlocksOnlyWhenEveryRootSoFarIsConfident) {
    struct Case {
        const char *what;
        int presses[3]; // of roots 1, 2 and 3, each 900 ms
        DWORD lastMs;   // of root 3's presses
        std::vector<int> rootThreeMisses;
        bool unlocked;
    };
    const Case cases[] = {
        {"ten fast right answers each", {10, 10, 10}, 900, {}, true},
        {"a root one press short", {10, 10, 9}, 900, {}, false},
        {"one slip in the last ten", {10, 10, 10}, 900, {4}, true},
        {"two misses in the last ten", {10, 10, 10}, 900, {4, 6}, false},
        {"a miss eleven answers back no longer counts", {10, 10, 11}, 500, {0}, true},
        {"a root right but slow", {10, 10, 10}, 1600, {}, false},
        {"the newest root never answered", {10, 10, 0}, 900, {}, false},
    };
    for (const Case &c : cases) {
        KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
        Answer(lesson, 1, c.presses[0], 900);
        Answer(lesson, 2, c.presses[1], 900);
        Answer(lesson, 3, c.presses[2], c.lastMs, c.rootThreeMisses);
        EXPECT_EQ(lesson.unlockedGroups, c.unlocked ? 2 : 1) << c.what;
    }
}

TEST(KeysLesson, AMissCountsAsASlowAnswerAndTheSmoothingIsOneTenth) {
    KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
    AnswerRoot(&lesson, 1, 1000, TRUE);
    EXPECT_DOUBLE_EQ(lesson.stats[1].smoothedMs, 1000); // the first answer sets it
    AnswerRoot(&lesson, 1, 2000, TRUE);
    EXPECT_DOUBLE_EQ(lesson.stats[1].smoothedMs, 1100);
    AnswerRoot(&lesson, 1, 300, FALSE); // a fast miss counts as twice the target
    EXPECT_DOUBLE_EQ(lesson.stats[1].smoothedMs, 1100 + 0.1 * (3000 - 1100));
    EXPECT_EQ(lesson.stats[1].recentMisses & 1, 1);
}

TEST(KeysLesson, AnUnlockedGroupStaysUnlocked) {
    KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
    for (int root = 1; root <= 3; ++root)
        Answer(lesson, root, 10, 800);
    ASSERT_EQ(lesson.unlockedGroups, 2);
    Answer(lesson, 1, 3, 5000, {0, 1, 2});
    EXPECT_EQ(lesson.unlockedGroups, 2);
    EXPECT_EQ(UnlockedRoots(lesson), (std::vector<int>{1, 2, 3, 4, 5}));
}

TEST(KeysLesson, TheLeastConfidentRootIsAskedMost) {
    KeysLesson lesson = MakeLesson({{"one", {1, 2, 3, 4}}}, 4, kTarget);
    for (int root = 1; root <= 4; ++root)
        Answer(lesson, root, 10, 700);
    Answer(lesson, 3, 10, 2600, {2, 6}); // slow and missed twice
    for (RootStats &s : lesson.stats)
        s.confidentOnce = true; // no new roots: every choice is a weighted draw
    lesson.random = 12345;
    std::map<int, int> asked;
    for (int i = 0; i < 4000; ++i)
        ++asked[ChooseRoot(&lesson)];
    for (const int other : {1, 2, 4})
        EXPECT_GT(2 * asked[3], 3 * asked[other]) << "root " << other; // never twice running
    EXPECT_EQ(asked[1] + asked[2] + asked[3] + asked[4], 4000);
}

TEST(KeysLesson, AMissedRootComesBackAfterTwoOthers) {
    KeysLesson lesson = MakeLesson({{"one", {1, 2, 3, 4, 5}}}, 5, kTarget);
    for (int root = 1; root <= 5; ++root)
        Answer(lesson, root, 10, 800); // every root confident: none blocks
    lesson.random = 7;
    const int missed = ChooseRoot(&lesson);
    AnswerRoot(&lesson, missed, 900, FALSE);
    const int first = ChooseRoot(&lesson);
    const int second = ChooseRoot(&lesson);
    EXPECT_NE(first, missed);
    EXPECT_NE(second, missed);
    EXPECT_EQ(ChooseRoot(&lesson), missed);
}

TEST(KeysLesson, ANewRootIsAskedEveryOtherQuestionUntilItIsConfident) {
    KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
    for (int root = 1; root <= 3; ++root)
        Answer(lesson, root, 10, 800);
    ASSERT_EQ(lesson.unlockedGroups, 2); // roots 4 and 5 are new
    lesson.random = 99;
    int newAsked = 0;
    for (int i = 0; i < 20; ++i) {
        const int root = ChooseRoot(&lesson);
        if (root == 4 || root == 5)
            ++newAsked;
        if (i % 2 == 0) {
            EXPECT_TRUE(root == 4 || root == 5) << "question " << i << " asked " << root;
        }
    }
    EXPECT_GE(newAsked, 10);
    for (int i = 0; i < 10; ++i) { // both new roots become confident
        AnswerRoot(&lesson, 4, 700, TRUE);
        AnswerRoot(&lesson, 5, 700, TRUE);
    }
    lesson.lastWasNew = false;
    std::map<int, int> asked;
    for (int i = 0; i < 300; ++i)
        ++asked[ChooseRoot(&lesson)];
    EXPECT_LT(asked[4] + asked[5], 200); // no longer every other question
}

TEST(KeysLesson, UnsurenessRunsFromSureToUnsureAndHeatColoursFollowIt) {
    KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
    EXPECT_EQ(Unsureness(lesson.stats[1], kTarget), -1); // never answered
    Answer(lesson, 1, 10, 700);
    EXPECT_EQ(Unsureness(lesson.stats[1], kTarget), 0); // under half the target
    Answer(lesson, 2, 10, 3000);
    EXPECT_EQ(Unsureness(lesson.stats[2], kTarget), 1000); // twice the target
    Answer(lesson, 3, 10, 700, {9});
    EXPECT_EQ(Unsureness(lesson.stats[3], kTarget), 250); // one miss in ten

    struct Colour {
        int unsureness;
        COLORREF colour;
    };
    const Colour colours[] = {
        {0, RGB(96, 208, 96)},    {-5, RGB(96, 208, 96)},   {250, RGB(168, 216, 80)},
        {500, RGB(240, 224, 64)}, {1000, RGB(232, 72, 64)}, {2000, RGB(232, 72, 64)},
    };
    for (const Colour &c : colours)
        EXPECT_EQ(HeatColour(c.unsureness), c.colour) << c.unsureness;
}

// The end screen names the roots the learner struggled with: the missed ones first (a missed
// answer's time does not count as slowness), then the slowest right ones.
TEST(KeysLesson, RunFiguresGiveSpeedAccuracyAndTheRootsStruggledWith) {
    KeysRun run;
    run.startTick = 10'000;
    run.endTick = 70'000; // one minute
    run.answers = {{1, 'A', 900, TRUE},   {2, 'B', 2000, TRUE}, {3, 'C', 400, TRUE},
                   {2, 'X', 3000, FALSE}, {4, 'D', 1200, TRUE}, {1, 'A', 1100, TRUE}};
    const KeysFigures f = RunFigures(run);
    EXPECT_EQ(f.rootsPerMinute, 50u); // five right in a minute: 5.0
    EXPECT_EQ(f.accuracy, 833u);      // 83.3 %
    EXPECT_EQ(f.slowRoots[0], 2);     // missed once
    EXPECT_EQ(f.slowMisses[0], 1u);
    EXPECT_EQ(f.slowMs[0], 2000u); // its right answer only
    EXPECT_EQ(f.slowRoots[1], 4);
    EXPECT_EQ(f.slowRoots[2], 1);
    EXPECT_EQ(f.slowMs[2], 1000u);

    // Every answer to three roots missed, another fast: the missed ones are named, not the fast.
    KeysRun missed;
    missed.answers = {{5, 'E', 300, FALSE},
                      {6, 'F', 200, FALSE},
                      {6, 'F', 250, FALSE},
                      {7, 'G', 100, FALSE},
                      {8, 'H', 600, TRUE}};
    const KeysFigures m = RunFigures(missed);
    EXPECT_EQ(m.slowRoots[0], 6);
    EXPECT_EQ(m.slowMisses[0], 2u);
    EXPECT_EQ(m.slowRoots[1], 5);
    EXPECT_EQ(m.slowRoots[2], 7);
    EXPECT_EQ(m.slowMs[2], 0u);

    const KeysFigures none = RunFigures(KeysRun{});
    EXPECT_EQ(none.rootsPerMinute, 0u);
    EXPECT_EQ(none.accuracy, 0u);
    EXPECT_EQ(none.slowRoots[0], 0);
}

TEST(KeysLesson, AnOpenGroupIsIntroducedOnceBeforeAnyOfItsRootsIsAnswered) {
    const struct {
        const char *what;
        int unlocked;
        std::vector<int> answered; // roots with an answer
        std::vector<bool> introduced;
        int group;
    } cases[] = {
        {"a new learner: the first group", 1, {}, {}, 0},
        {"the first group answered", 1, {2}, {}, -1},
        {"the first group shown this session", 1, {}, {true}, -1},
        {"a newly opened group", 2, {1, 2, 3}, {true}, 1},
        {"a newly opened group, the first one not shown this session", 2, {1, 2, 3}, {}, 1},
        {"the second group answered once", 2, {1, 2, 3, 5}, {}, -1},
    };
    for (const auto &c : cases) {
        KeysLesson lesson = MakeLesson(TwoGroups(), 5, kTarget);
        lesson.unlockedGroups = c.unlocked;
        for (const int root : c.answered)
            AnswerRoot(&lesson, root, 900, TRUE);
        lesson.unlockedGroups = c.unlocked;
        EXPECT_EQ(GroupToIntroduce(lesson, c.introduced), c.group) << c.what;
    }
}

} // namespace
