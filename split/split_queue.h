// split_queue.h - the positional review queue the decomposition lesson asked from before the
// learner schedule (kept as the baseline bench/review_simulation measures the schedule
// against), its saved form, and the learner's last turns of each character (the learned count).
#pragma once

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

// How far back a character answered without a hint goes: its first clean answer 2 places, the
// next 4, and so on; from the eighth on, 100.
constexpr int kSplitIntervals[] = {2, 4, 8, 12, 20, 30, 60, 100};
constexpr int kSplitIntervalCount = sizeof kSplitIntervals / sizeof kSplitIntervals[0];
// A missed character, and one that needed the outline hint, comes back after this many.
constexpr int kSplitRetryPlaces = 2;

// How a character was answered: without a hint, after the outline of a root, or missed (the
// help box was needed).
enum class SplitOutcome { clean, hinted, missed };

struct SplitItem {
    WORD ch;  // Big5, lead byte low
    int step; // clean answers in a row since it came or was last missed
};

struct SplitQueue {
    std::vector<SplitItem> items; // the front is asked next
};

// The character to ask: the queue's front, after taking in the first newAtOnce characters of
// source (the pack's characters in order of use) that the queue does not hold when it is
// empty. 0 when there is none at all.
WORD SplitFront(SplitQueue *queue, const std::vector<WORD> &source, int newAtOnce);

// Moves the front back by the places its outcome earns: clean, kSplitIntervals[step] and the
// step goes up; hinted, kSplitRetryPlaces with the step kept; missed, kSplitRetryPlaces and the
// step starts over. Where the queue holds fewer others than that, new characters are taken from
// source, newAtOnce at a time, before it; when source has none left it goes to the end.
void SplitMoveBack(SplitQueue *queue, const std::vector<WORD> &source, int newAtOnce,
                   SplitOutcome outcome);

// The saved form: "明 2;森 5", each character (Big5) with its step, front first.
std::string FormatSplitQueue(const SplitQueue &queue);

// The queue of a saved form. Entries that do not read (no character, a step that is no
// number) and characters not in known, or met twice, are left out: a damaged value loses only
// those.
SplitQueue ParseSplitQueue(std::string_view value, const std::vector<WORD> &known);

// The last three outcomes of each character, newest last: a character is learned when all of
// its last three turns were clean.
struct SplitTurns {
    std::map<WORD, std::vector<SplitOutcome>> last;
};

void NoteSplitTurn(SplitTurns *turns, WORD ch, SplitOutcome outcome);
BOOL SplitLearned(const SplitTurns &turns, WORD ch);
int SplitLearnedCount(const SplitTurns &turns);
