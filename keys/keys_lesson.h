// keys_lesson.h - what the lesson knows of the learner: each root's smoothed answer time and its
// last answers, the groups unlocked so far, and the choice of the next root to ask.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

constexpr int kRecentAnswers = 10;    // the answers a root's accuracy is taken over
constexpr int kAccuracyPercent = 90;  // accuracy a confident root has over them: one slip in ten
constexpr double kSlowestTargets = 2; // one answer counts for at most this many targets
constexpr int kAgainAfter = 2;        // a missed root comes back after this many other roots

// A group of roots that the course teaches together, in the pack's order.
struct KeysGroup {
    std::string name;       // Big5, as the pack names it
    std::vector<int> roots; // root numbers, in the order given
};

// One root's answers.
struct RootStats {
    int answers = 0;            // every answer, right or missed
    double smoothedMs = 0;      // exponential filter (alpha 0.1) of the answer times
    WORD recentMisses = 0;      // bit i set: the i-th latest answer was a miss
    int recentCount = 0;        // answers the bits hold, at most kRecentAnswers
    bool confidentOnce = false; // has been confident at least once
};

struct KeysLesson {
    std::vector<KeysGroup> groups; // the course
    int targetMs = 1500;           // a confident root's smoothed time is at or under this
    std::vector<RootStats> stats;  // by root number; entry 0 unused
    int unlockedGroups = 1;        // groups 0 .. unlockedGroups - 1 are asked
    int lastRoot = 0;              // the root asked last
    bool lastWasNew = false;       // the last question went to a new root
    int againRoot = 0;             // a missed root waiting to be asked again, 0 for none
    int againDue = 0;              // other roots to ask before it
    unsigned random = 1;           // the state of the lesson's own generator
};

// A lesson over the groups for roots 1 .. rootCount, with the first group unlocked.
KeysLesson MakeLesson(std::vector<KeysGroup> groups, int rootCount, int targetMs);

// Feeds one answer: its time, or a miss, which counts as a slow answer (at least twice the
// target). Updates the root's figures; a miss brings the root back after kAgainAfter others.
// Returns TRUE when the answer unlocked the next group.
BOOL AnswerRoot(KeysLesson *lesson, int root, DWORD ms, BOOL right);

// Confident: a full window of recent answers, accuracy over them at least kAccuracyPercent,
// and a smoothed time at or under the target.
BOOL IsConfident(const RootStats &stats, int targetMs);

// How much the root still needs asking: higher for slower, less accurate and less practised
// roots; at least 1. The choice of the next root is weighted by it.
int Weakness(const RootStats &stats, int targetMs);

// How unsure the learner is of a root, 0 (sure) to 1000; -1 for a root never answered.
int Unsureness(const RootStats &stats, int targetMs);

// The tint of a key in the heat map: green (sure) through yellow to red (unsure).
COLORREF HeatColour(int unsureness);

// The next root to ask: a missed root once its turn has come; else, every other question,
// the weakest of the blocking roots; else a draw among the
// unlocked roots weighted by Weakness, never the last root twice running while others wait.
int ChooseRoot(KeysLesson *lesson);

// The roots that keep the next group locked: every open root not confident now, whether new or
// slipped since it was, in course order. Every other question goes to the weakest of them.
std::vector<int> BlockingRoots(const KeysLesson &lesson);

// The group to show before its first question: the first open group not yet introduced
// (introduced[g], as long as the groups; shorter counts as not) none of whose roots has an
// answer; -1 for none.
int GroupToIntroduce(const KeysLesson &lesson, const std::vector<bool> &introduced);

// The unlocked roots, in course order.
std::vector<int> UnlockedRoots(const KeysLesson &lesson);
