/*
 * learner.h - the learner's record: a static library every lesson program links.
 *
 * What it is
 *   Each person who practises has one history, a text file in their own data folder. Lessons
 *   append to it when a run ends; the progress window and the lessons read it back, to draw
 *   figures, to restore what a learner already knows, and to keep the error book. The library
 *   knows no program: a lesson names itself in the entries it writes. The file's format is
 *   described in docs/learner-record.md.
 *
 * Strings
 *   Every string the functions take or give is Big5, as the programs hold text; the file holds
 *   UTF-8 and the library converts at its edge. Times are seconds since 1970-01-01 UTC.
 *
 * The data folder
 *   LearnerDataFolder()      the learner's folder: $XDG_DATA_HOME/qxtut (an absolute value
 *                            only), else $HOME/.local/share/qxtut; %APPDATA%\qxtut on Windows.
 *                            Never the package folder. Empty when none of these is set.
 *   LearnerMakeDataFolder()  creates that folder and its parents; FALSE when it cannot.
 *   LearnerHistoryPath()     the history file in it, "history.txt"; empty without a folder.
 *   LearnerDocumentsFolder() where exports are offered: XDG_DOCUMENTS_DIR of user-dirs.dirs
 *                            when that folder exists, else $HOME/Documents when it exists, else
 *                            $HOME; %USERPROFILE%\Documents (else %USERPROFILE%) on Windows.
 *                            Empty when no home is set.
 *
 * The history store
 *   LearnerAppend(path, e)   appends the entries of e in one write to the end of the file,
 *                            creating it (with its version line) when missing. One write per
 *                            call: a program killed meanwhile loses at most these entries, and
 *                            two programs appending at once never interleave theirs. Result:
 *                            TRUE, or FALSE with nothing else changed (a full disk, a read-only
 *                            folder); the lesson goes on and says so once.
 *   LearnerRead(path)        the whole history. A missing file is an empty history. A line that
 *                            is damaged or hand-edited beyond reading is skipped and counted; a
 *                            history of a newer version is read as far as its lines are
 *                            understood, the rest counted as not understood. Never fails on the
 *                            contents. Something other than a file at the path (a device, a
 *                            FIFO) is refused: readFailed.
 *   LearnerScan(path, sink)  the same read, streamed: each entry handed to the sink's function for
 *                            its kind as its line is read, kinds without a function passed over
 *                            unread (their damage is not counted). Result: the counts and flags
 *                            of the read, no entries. Memory: a buffer of one longest line.
 *
 * The error book
 *   LearnerErrorBook(h)      the characters the learner misses, weakest first: a character
 *                            enters with a miss in any lesson and leaves after three runs that
 *                            typed it right without a miss (their LearnerClean entries).
 *   LearnerReadErrorBook(path)  the same book read from the history file, streamed: memory
 *                            for the book's characters, not for the file's misses.
 *   LearnerCleanOf(...)      the book's characters a finished run typed right and never missed,
 *                            for the run's LearnerClean entry.
 *
 * The clock
 *   LearnerNow()             the time now (tests that need another clock set it from outside the
 *                            process, with Debian's faketime).
 *   LearnerFormatTime(t), LearnerParseTime(text, &t)   ISO 8601 in UTC, as the file holds it.
 *   LearnerShortDate(t, offset)   the local date as a learner reads it on screen: "12/1".
 *
 * Glossary
 *   run      one finished practice of a lesson: the drill's run, a round of the root keys.
 *   miss     a wrong answer inside a run: what was due, what came, after how long.
 *   answer   one timed item of a lesson that asks single questions (a root's key, a
 *            character's keys), right or wrong.
 *   clean    the error book's characters a run typed right without a miss.
 *   state    a lesson's own saved value (a review queue), the last one per name counting.
 *
 * Limits
 *   LearnerRead keeps the whole history in memory, about 100 bytes a run; LearnerScan keeps none.
 *   A line longer than kLearnerLongestLine is damaged. Paths with characters outside
 *   Big5 (a home folder named so) cannot be named through the programs' Big5 file calls.
 */
#ifndef LEARNER_H
#define LEARNER_H

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

/* The version this library writes; a file of a higher one is read as far as understood. */
constexpr int kLearnerVersion = 1;

/* The longest line read, in bytes; a longer one is damaged. Far above any entry a lesson writes
 * (a review queue of thousands of characters is some 40 KB). */
constexpr size_t kLearnerLongestLine = 1 << 20;

/* The highest speed a run can have, characters a minute: a higher one (or one not a finite
 * number) makes its line damaged. */
constexpr double kLearnerFastest = 100000;

struct LearnerRun {
    std::int64_t when = 0; // the time the run ended
    std::string program;   // the lesson: "drill", "keys", "split" ...
    std::string text;      // the practice text's file name, or the lesson's unit
    int seconds = 0;       // time practised
    int right = 0;         // characters (answers) right
    int misses = 0;        // characters (answers) wrong
    double speed = 0;      // characters (answers) right per minute
    std::string pack;      // the data pack's folder name it ran on
};

struct LearnerMiss {
    std::int64_t when = 0; // the run's time, as in its LearnerRun
    std::string program;
    std::string due;   // the character due (one Big5 character)
    std::string typed; // what came instead: a Big5 character or one ASCII character
    int ms = 0;        // since the previous correct character (or the start)
};

struct LearnerAnswer {
    std::int64_t when = 0; // the run's time
    std::string program;
    std::string item;     // what was asked: a root's number, a character
    std::string expected; // the answer due: a key, a character's keys
    std::string given;    // the answer given
    bool right = false;
    int ms = 0;    // reaction time
    int hints = 0; // hints the learner needed (0 when the lesson gives none)
};

struct LearnerClean {
    std::int64_t when = 0; // the run's time
    std::string program;
    std::string characters; // Big5 characters of the error book typed right without a miss
};

struct LearnerState {
    std::int64_t when = 0;
    std::string program;
    std::string name;  // the lesson's name for the value
    std::string value; // any text
};

/* Entries to append, or read back, each kind in the order of the file. */
struct LearnerEntries {
    std::vector<LearnerRun> runs;
    std::vector<LearnerMiss> misses;
    std::vector<LearnerAnswer> answers;
    std::vector<LearnerClean> cleans;
    std::vector<LearnerState> states;
};

struct LearnerHistory : LearnerEntries {
    bool found = false;      // the file exists and was read
    BOOL readFailed = FALSE; // the file exists but could not be read
    int version = 0;         // the highest version line seen; 0 without one
    int damaged = 0;         // lines skipped as unreadable
    int notUnderstood = 0;   // lines of a newer version's kinds, skipped
};

/* Where LearnerScan hands the entries it reads; an empty function: that kind is not read. */
struct LearnerSink {
    std::function<void(LearnerRun &&)> run;
    std::function<void(LearnerMiss &&)> miss;
    std::function<void(LearnerAnswer &&)> answer;
    std::function<void(LearnerClean &&)> clean;
    std::function<void(LearnerState &&)> state;
    // Set by a reader that uses of a run only its time, program and figures and of a miss only
    // its time and the character due (the progress window, the error book, the review of what
    // is learned): a run's text and
    // pack and a miss's program and typed character are then left empty, sparing their
    // conversion. Their lines are checked as ever.
    bool figuresOnly = false;
};

// Clean runs in a row (runs that typed a book character right and never missed it) that take
// it out of the error book.
constexpr int kLearnerCleanRunsOut = 3;

/* A hash for the short texts the record is counted by (a character, a lesson's name): FNV-1a,
 * which for a few bytes costs a fraction of the standard library's. */
struct LearnerShortTextHash {
    size_t operator()(std::string_view text) const noexcept {
        std::uint32_t hash = 2166136261u;
        for (const char c : text)
            hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
        return hash;
    }
};

struct LearnerBookEntry {
    std::string character; // Big5
    int misses = 0;        // misses since it entered the book
    int cleanRuns = 0;     // runs since its last miss that typed it right without a miss
    std::int64_t lastMissed = 0;
};

std::string LearnerDataFolder();
BOOL LearnerMakeDataFolder();
std::string LearnerHistoryPath();
std::string LearnerDocumentsFolder();

BOOL LearnerAppend(const std::string &path, const LearnerEntries &entries);
LearnerHistory LearnerRead(const std::string &path);
LearnerHistory LearnerScan(const std::string &path, const LearnerSink &sink);

/* The lines LearnerAppend writes for entries (UTF-8, each ending in '\n'), version line
 * excluded; and the reading of one such line into history. */
std::string LearnerFormatEntries(const LearnerEntries &entries);
void LearnerReadLine(std::string_view line, LearnerHistory &history);

/* The book from the history's misses and cleans; runs that typed a character right three times
 * without a miss after its last miss take it out. Weakest first: most misses, then the most
 * recently missed, then by character. */
std::vector<LearnerBookEntry> LearnerErrorBook(const LearnerHistory &history);
std::vector<LearnerBookEntry> LearnerReadErrorBook(const std::string &path);

/* The characters of book found in typedRight and not in missed (Big5 strings of characters), in
 * the book's order, each once. */
std::string LearnerCleanOf(const std::vector<LearnerBookEntry> &book, std::string_view typedRight,
                           std::string_view missed);

/* The Big5 characters of text, each a string of one or two bytes. */
std::vector<std::string> LearnerCharacters(std::string_view text);

std::int64_t LearnerNow();
std::string LearnerFormatTime(std::int64_t when);
bool LearnerParseTime(std::string_view text, std::int64_t *when);
std::string LearnerShortDate(std::int64_t when, int offset);

#endif
