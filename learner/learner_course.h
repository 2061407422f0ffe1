/*
 * learner_course.h - where a learner stands in the course: each step's goal evaluated over the
 * history, the next step, and the daily practice.
 *
 *   LearnerReadCourse(path, &error)
 *                         the compiled course file (course_format.h); an empty course, with
 *                         error saying why, when it cannot be read.
 *   LearnerStandings(course, history)
 *                         each step's standing, in the course's order: not begun, under way
 *                         (with how far, in words) or done (with the time its goal was first
 *                         reached; a step once done stays done).
 *   LearnerReadForCourse(path, course)
 *                         the history as far as the course's rules and the daily practice read
 *                         it: every run, the answers of the lessons whose rules count answers,
 *                         the misses and clean entries when a rule reads the error book, the
 *                         daily goal's states. Streamed, so a long record is never held whole.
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

course_format::Course LearnerReadCourse(const std::string &path, std::string *error);
std::vector<LearnerStanding> LearnerStandings(const course_format::Course &course,
                                              const LearnerHistory &history);
LearnerHistory LearnerReadForCourse(const std::string &path, const course_format::Course &course);
size_t LearnerNextStep(const std::vector<LearnerStanding> &standings);
LearnerDailyPractice LearnerDaily(const LearnerHistory &history, std::int64_t now, int offset);

#endif
