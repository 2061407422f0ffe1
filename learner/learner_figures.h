/*
 * learner_figures.h - figures of the learner's record, for the progress window and the lessons.
 *
 *   LearnerSpeedSeries(h, program, offset, dayAbove)
 *                         speed and accuracy of a program's runs over time: one point a run, or
 *                         one a local day (runs of the day pooled) once there are more than
 *                         dayAbove runs. Oldest first.
 *   LearnerThisWeek(h, now, offset)
 *                         runs and whole minutes practised (every program) in the local week,
 *                         Monday 00:00 to now.
 *   LearnerMostMissed(h, n)
 *                         the n characters missed most often, with their counts; ties by the
 *                         most recent miss.
 *   LearnerKeyHeat(h, keysOf)
 *                         misses per key: each miss counts once for every root of its due
 *                         character on a key, the keys given by keysOf (the characters of the
 *                         keys, one ASCII letter a root).
 *   LearnerReadDigest(path, now, offset, dayAbove)
 *                         what the progress window shows of the history file, read in one pass
 *                         (LearnerScan): each program's speed series (LearnerSpeedSeries's, by
 *                         dayAbove), this week's runs, the misses counted by character and the
 *                         error book. Runs are pooled into their days as they come, so memory
 *                         grows with the days practised and the characters missed, not with the
 *                         file. The figures above have forms over a digest's parts too.
 *   LearnerWriteBookText(path, book, known, repeat)
 *                         a Big5 practice text from the error book: the book's characters,
 *                         weakest first, each repeat times, every one followed by a character
 *                         of known (taken in turn), written through a temporary file renamed
 *                         over path. FALSE when it cannot be written or the book is empty.
 *
 * offset: the local time's distance from UTC in seconds (east positive), LearnerUtcOffset's.
 */
#ifndef LEARNER_FIGURES_H
#define LEARNER_FIGURES_H

#include "learner.h"

#include <array>
#include <functional>
#include <map>
#include <unordered_map>

struct LearnerPoint {
    std::int64_t when = 0; // the run's end, or the day's start (UTC seconds)
    double speed = 0;      // characters right a minute
    double accuracy = 0;   // percent of characters right among those typed
    int runs = 0;          // runs pooled in the point
};

struct LearnerWeek {
    int runs = 0;
    int minutes = 0;
};

struct LearnerMissCount {
    std::string character; // Big5
    int count = 0;
};

// A run's figures without its names: what the chart and the week take.
struct LearnerRunFigures {
    std::int64_t when = 0;
    int seconds = 0;
    int right = 0;
    int misses = 0;
    double speed = 0;
};

// The misses of one character: how many, and the latest.
struct LearnerMissTally {
    int count = 0;
    std::int64_t last = 0;
};
using LearnerMissTallies = std::unordered_map<std::string, LearnerMissTally, LearnerShortTextHash>;

struct LearnerDigest {
    LearnerHistory counts;                                   // the read's counts; no entries
    bool anyRun = false;                                     // a run of any program
    std::map<std::string, std::vector<LearnerPoint>> series; // by program
    LearnerWeek week;                                        // LearnerThisWeek's
    LearnerMissTallies missed;                               // by due character
    std::vector<LearnerBookEntry> book;                      // LearnerErrorBook's
};

LearnerDigest LearnerReadDigest(const std::string &path, std::int64_t now, int offset,
                                size_t dayAbove);

std::vector<LearnerPoint> LearnerSpeedSeries(const LearnerHistory &history,
                                             std::string_view program, int offset, size_t dayAbove);
LearnerWeek LearnerThisWeek(const LearnerHistory &history, std::int64_t now, int offset);
std::vector<LearnerMissCount> LearnerMostMissed(const LearnerHistory &history, size_t n);
std::vector<LearnerMissCount> LearnerMostMissed(const LearnerMissTallies &missed, size_t n);

// Misses per key letter 'a' to 'z' (index 0 to 25).
using LearnerHeat = std::array<int, 26>;
LearnerHeat LearnerKeyHeat(const LearnerHistory &history,
                           const std::function<std::string(const std::string &)> &keysOf);
LearnerHeat LearnerKeyHeat(const LearnerMissTallies &missed,
                           const std::function<std::string(const std::string &)> &keysOf);

BOOL LearnerWriteBookText(const std::string &path, const std::vector<LearnerBookEntry> &book,
                          std::string_view known, int repeat);

// The local time's offset from UTC at when, in seconds.
int LearnerUtcOffset(std::int64_t when);

#endif
