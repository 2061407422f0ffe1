/*
 * learner_memory.h - what the learner remembers, item by item, and the one schedule every lesson
 * asks for its next items.
 *
 * Items
 *   An item is one thing a lesson asks: a root (the keys lesson's root number), an auxiliary
 *   shape (a keys item that is no number), a character's code (split, rules and the drill) or a
 *   rule (a rules item that is not one character). Names are Big5, as the history holds them.
 *
 * The memory model: FSRS-5 (docs/review-schedule.md says why and where it is published)
 *   Every item answered has a stability S (days until its recall falls to 90 %), a difficulty D
 *   (1 to 10) and the time of its last review. Its retrievability after t days is
 *   R = (1 + F t / S)^D with D = -0.5 and F = 19/81. A review graded again, hard or good moves S
 *   and D by FSRS-5's formulas with its published default parameters.
 *
 *   LearnerGradeAnswer(a)       the grade of one answer: wrong is again; a hint, or a slow
 *                               answer, is hard; else good.
 *   LearnerReplay(h)            every item's state from the whole history: the answers of keys,
 *                               split and rules, the drill's misses and the error book's clean
 *                               characters. The answers of one item in one run (entries with the
 *                               same program and time) are one review, graded by the worst of
 *                               them. Derived each time, never stored: the history is the truth.
 *   LearnerReview(book, ...)    the update: one review of one item at a time.
 *   LearnerRetrievability(m, t) the item's chance of recall at time t, 0 for an item never seen.
 *   LearnerIntervalScale(b, k)  the learner's own pace: how much faster or slower than FSRS's
 *                               defaults predict they forget, from their own reviews; the
 *                               schedule stretches every stability by it.
 *
 * The schedule
 *   A lesson keeps a LearnerSession while it runs (the update: LearnerNoteAnswer after every
 *   answer) and asks LearnerNextItem for the next item (the generate):
 *     1. an item missed in this run, once kMissedAgainAfter others have been asked since;
 *     2. an item new in this run and answered right once, again after kNewAgainAfter others;
 *     3. the items due (retrievability under the target, 0.9 unless the lesson says), the least
 *        likely to be recalled first;
 *     4. new items in the lesson's order, as many a day as the day's practice can carry on the
 *        following days (kAnswersPerNew answers each) and never more than the plan's
 *        learningAtOnce still being learned in the run;
 *     5. else the item least likely to be recalled: practice ahead of time, never a dead end.
 *   Only the items of the lesson's order are asked: a character the drill missed is due in
 *   split when split teaches it.
 *   At the end of a run LearnerEndSession applies the run's answers to the book, as replaying
 *   the run's entries would.
 *
 *   LearnerStageOf(m)           new, learning or known (stability of 21 days or more).
 *   LearnerDueForecast(...)     the reviews falling due on each of the next days, today first
 *                               (today holds those overdue).
 */
#ifndef LEARNER_MEMORY_H
#define LEARNER_MEMORY_H

#include "learner.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

enum class LearnerItemKind : char { root = 'r', shape = 's', character = 'c', rule = 'u' };

// FSRS's four grades; the lessons give the first three.
enum class LearnerGrade { again = 1, hard = 2, good = 3, easy = 4 };

enum class LearnerStage { fresh, learning, known };

struct LearnerMemory {
    LearnerItemKind kind = LearnerItemKind::character;
    std::string name;           // Big5: a character, a root's number, a rule's name
    double stability = 0;       // days until recall falls to 90 %
    double difficulty = 0;      // 1 (easy) to 10 (hard)
    std::int64_t firstSeen = 0; // time of its first review
    std::int64_t lastReview = 0;
    int reviews = 0; // reviews so far (answers of one run pooled)
    int lapses = 0;  // reviews graded again
    LearnerGrade lastGrade = LearnerGrade::good;
    // The state before the latest review and that review's grade: a later answer of the same
    // run that went worse replaces the review instead of adding one.
    double priorStability = 0;
    double priorDifficulty = 0;
    std::int64_t priorReview = 0;
    double checkedRecall = -1; // the latest review's predicted recall when it counted as a check
};

// How the model's predictions fared against the learner's answers, for one kind of item: every
// review a sitting or more after the last, its predicted recall and whether it was recalled.
struct LearnerRetention {
    int checks = 0;
    int recalled = 0;
    double predicted = 0; // sum of predicted recall
};

struct LearnerMemoryBook {
    std::vector<LearnerMemory> items;                // in the order first seen
    std::unordered_map<std::string, size_t> indexOf; // kind letter + name
    std::array<LearnerRetention, 4> retention{};     // by LearnerKindIndex
};

size_t LearnerKindIndex(LearnerItemKind kind);

// The learner's own interval scale for a kind: the model's stabilities stretched or shrunk so
// that its predictions meet the recall the learner showed (ln predicted / ln observed, the
// observed recall drawn towards the predicted over the first kRetentionPrior checks), within
// kScaleLimits. 1 until the learner has been checked.
constexpr double kRetentionPrior = 50;
constexpr double kScaleLimits[2] = {0.25, 2.0};
double LearnerIntervalScale(const LearnerMemoryBook &book, LearnerItemKind kind);

// FSRS-5's model: the curve's constants, the published default parameters w0 .. w18, and the
// retention the scheduler aims at unless a lesson asks for another.
constexpr double kFsrsDecay = -0.5;
constexpr double kFsrsFactor = 19.0 / 81.0;
constexpr std::array<double, 19> kFsrsDefaults = {
    0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
    1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
constexpr double kTargetRecall = 0.9;
constexpr double kKnownStability = 21.0; // days: an item this stable is known

// A right answer slower than this per key of the answer (at least one key) is graded hard.
constexpr int kSlowMsPerKey = 1500;

LearnerGrade LearnerGradeAnswer(const LearnerAnswer &answer);

// The key under which book holds an item.
std::string LearnerItemKey(LearnerItemKind kind, std::string_view name);
const LearnerMemory *LearnerFindItem(const LearnerMemoryBook &book, LearnerItemKind kind,
                                     std::string_view name);

// One review of an item at when. A review of the same item at the same time as its latest one
// (another answer of the same run) counts only when it went worse, and then in its place.
void LearnerReview(LearnerMemoryBook *book, LearnerItemKind kind, std::string_view name,
                   LearnerGrade grade, std::int64_t when);

LearnerMemoryBook LearnerReplay(const LearnerHistory &history);
// The same from the history file, streamed: each entry reviewed as its line is read, in the
// file's order, nothing of the file kept.
LearnerMemoryBook LearnerReplayFile(const std::string &path);
// One entry's review, as the replay makes it (for a lesson streaming the file for itself).
void LearnerReviewAnswer(LearnerMemoryBook *book, const LearnerAnswer &answer);
void LearnerReviewMiss(LearnerMemoryBook *book, const LearnerMiss &miss);
void LearnerReviewClean(LearnerMemoryBook *book, const LearnerClean &clean);

// Retrievability, and the time at which it falls to target (when a review is due).
double LearnerRetrievability(const LearnerMemory &memory, std::int64_t when);
std::int64_t LearnerDueTime(const LearnerMemory &memory, double target, double scale = 1.0);

// new (never answered: memory null), learning, or known.
LearnerStage LearnerStageOf(const LearnerMemory *memory);

// ---- the schedule ----

constexpr int kMissedAgainAfter = 2; // a missed item comes back after this many others
constexpr int kNewAgainAfter = 6;    // a new item answered right comes back once after this many
constexpr int kLearningAtOnce = 6;   // items new in a run and not yet answered right twice
constexpr int kAnswersPerNew = 9;    // answers a new item asks of the following days' practice

// What the lesson asks of the schedule.
struct LearnerPlan {
    LearnerItemKind kind = LearnerItemKind::character;
    std::vector<std::string> order;       // the lesson's items, in the order it teaches new ones
    double target = kTargetRecall;        // retrievability under which an item is due
    int dayAnswers = 225;                 // answers the day's practice holds (15 minutes at 4 s)
    int offset = 0;                       // the local time's distance from UTC, for "today"
    bool ownPace = true;                  // stretch the intervals to the learner's own retention
    int learningAtOnce = kLearningAtOnce; // new items of a run not yet answered right twice
    // The lesson's order as item keys: only these are asked (LearnerSetOrder fills both).
    std::unordered_set<std::string> members;
};

// Sets the plan's order, and the items the lesson can ask, to order.
void LearnerSetOrder(LearnerPlan *plan, std::vector<std::string> order);

struct LearnerAsked {
    std::string name;
    LearnerGrade grade;
    bool fresh; // new to the book when asked
};

// What a run has asked so far, oldest first.
struct LearnerSession {
    std::vector<LearnerAsked> asked;
    size_t orderFrom = 0; // the lesson's order before this is all in the book or asked
};

void LearnerNoteAnswer(LearnerSession *session, const LearnerMemoryBook &book, LearnerItemKind kind,
                       std::string_view name, LearnerGrade grade);

// The next item to ask; empty when the lesson has none at all. The session keeps its place in
// the lesson's order (the book does not change during a run).
std::string LearnerNextItem(const LearnerMemoryBook &book, const LearnerPlan &plan,
                            LearnerSession *session, std::int64_t now);

// Applies the run's answers to book as one review per item at when, worst grade counting.
void LearnerEndSession(LearnerMemoryBook *book, LearnerItemKind kind, const LearnerSession &session,
                       std::int64_t when);

// Items of kind due (retrievability under target) at now.
int LearnerDueCount(const LearnerMemoryBook &book, LearnerItemKind kind, double target,
                    std::int64_t now);

// Items of kind falling due on each of the next days (local days, today first, today counting
// everything overdue).
std::vector<int> LearnerDueForecast(const LearnerMemoryBook &book, LearnerItemKind kind,
                                    double target, std::int64_t now, int offset, int days);

// How many items of kind are in each state; order supplies the new ones not yet seen.
struct LearnerStateCounts {
    int fresh = 0;
    int learning = 0;
    int known = 0;
};
LearnerStateCounts LearnerCountStates(const LearnerMemoryBook &book, LearnerItemKind kind,
                                      const std::vector<std::string> &order);

#endif
