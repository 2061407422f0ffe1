/*
 * learner_course.h - where a learner stands in the course: each step's goal evaluated over the
 * history, the next step, and the daily practice.
 *
 *   LearnerReadCourse(path, &error)
 *                         the compiled course file (course_format.h); an empty course, with
 *                         error saying why, when it cannot be read.
 *   LearnerCourseHistory  what of the record the course's rules and the daily practice read, in
 *                         a compact form: each run as its time, figures and the indexes of its
 *                         program and text in a table of distinct names; each answer as its
 *                         time, program, item and whether it was right and clean; the misses
 *                         (time and character due) and clean entries only when a rule reads the
 *                         error book. Built from a whole LearnerHistory too, keeping all of it.
 *   LearnerStandings(course, history)
 *                         each step's standing, in the course's order: not begun, under way
 *                         (with how far, in words) or done (with the time its goal was first
 *                         reached; a step once done stays done).
 *   LearnerReadForCourse(path, course)
 *                         the history as far as the course's rules and the daily practice read
 *                         it: every run, the answers of the lessons whose rules count answers,
 *                         the misses and clean entries when a rule reads the error book, the
 *                         daily goal's states, in the compact form: streamed, so a long
 *                         record is never held whole. Its damaged count covers only the kinds
 *                         of lines it reads.
 *   LearnerNextStep(standings)
 *                         the first step not done; the last step when every one is.
 *   LearnerDaily(history, now, offset)
 *                         minutes practised today (local day), days in a row with practice up
 *                         to today (or up to yesterday, while today has none yet), and the
 *                         daily goal in minutes (the last "daily" state of the record, 15 when
 *                         none).
 *
 * A step's runs: the runs of its goal's program (of its text, when the rule names one) after the
 * latest earlier step with the same program and text was done; so the drill's second speed step
 * starts counting where the first one ended.
 */
#ifndef LEARNER_COURSE_H
#define LEARNER_COURSE_H

#include "course_format.h"
#include "learner.h"

#include <array>
#include <deque>
#include <string_view>
#include <unordered_map>

enum class LearnerStepState { notBegun, underWay, done };

struct LearnerStanding {
    LearnerStepState state = LearnerStepState::notBegun;
    std::string progress;   // Big5: "字根組 3/5", "已學會 40 字"; empty when not begun
    std::int64_t begun = 0; // the step's first run, 0 for none
    std::int64_t done = 0;  // when the goal was first reached, 0 while it is not
    int seconds = 0;        // practised in the step's runs
};

struct LearnerDailyPractice {
    int minutesToday = 0;
    int daysInRow = 0;
    int goalMinutes = 15;
};

constexpr int kLearnerDailyGoal = 15;          // minutes a day, until the learner sets another
constexpr char kLearnerDailyState[] = "daily"; // the state entry that sets it (any program)

struct LearnerCourseRun {
    std::int64_t when = 0;
    double speed = 0;
    std::uint32_t program = 0; // index in LearnerCourseHistory::names
    std::uint32_t text = 0;    // index in LearnerCourseHistory::names
    int seconds = 0;
    int right = 0;
    int misses = 0;
};

struct LearnerCourseAnswer {
    std::int64_t when = 0;
    std::uint32_t program = 0; // index in LearnerCourseHistory::names
    std::uint32_t item = 0;    // index in LearnerCourseHistory::names
    int hints = 0;
    bool right = false;
};

struct LearnerCourseMiss {
    std::int64_t when = 0;
    std::uint32_t due = 0; // the character due: its index in LearnerCourseHistory::names
};

class LearnerCourseHistory {
  public:
    LearnerCourseHistory() = default;
    LearnerCourseHistory(const LearnerHistory &history); // NOLINT: a history read whole converts

    // The index of name in names, added when new.
    std::uint32_t NameIndex(const std::string &name);
    // The index of name, or npos when no entry holds it.
    std::uint32_t Find(const std::string &name) const;
    static constexpr std::uint32_t npos = 0xffffffffu;

    void Add(const LearnerRun &run);
    void Add(const LearnerAnswer &answer);
    void Add(const LearnerMiss &miss);

    std::vector<std::string> names; // distinct programs, texts and items, as first seen
    // Chunked, so that a long record grows without copying what it holds.
    std::deque<LearnerCourseRun> runs;
    std::deque<LearnerCourseAnswer> answers;
    std::vector<LearnerCourseMiss> misses; // read only when a rule reads the error book
    std::vector<LearnerClean> cleans;      // their characters and times only, likewise
    std::vector<LearnerState> states;
    bool found = false;
    BOOL readFailed = FALSE;
    int version = 0;
    int damaged = 0;
    int notUnderstood = 0;

  private:
    std::uint32_t LookUp(const std::string &name);

    std::unordered_map<std::string, std::uint32_t, LearnerShortTextHash> index_;
    std::array<std::uint32_t, 4> recent_{npos, npos, npos, npos}; // the names last asked for
    size_t next_ = 0;
};

course_format::Course LearnerReadCourse(const std::string &path, std::string *error);
std::vector<LearnerStanding> LearnerStandings(const course_format::Course &course,
                                              const LearnerCourseHistory &history);
LearnerCourseHistory LearnerReadForCourse(const std::string &path,
                                          const course_format::Course &course);
size_t LearnerNextStep(const std::vector<LearnerStanding> &standings);
LearnerDailyPractice LearnerDaily(const LearnerCourseHistory &history, std::int64_t now,
                                  int offset);

#endif
