// record_course.h - the progress window's course page (F5): every step of the course with when
// it was begun and done, the time spent on it and how far it has come, and the learner's daily
// practice: minutes today against the daily goal, and days in a row.
#pragma once

#include <windows.h>

#include "learner_course.h"

#include <string>
#include <vector>

constexpr int kDailyGoalStep = 5;  // minutes the goal moves by, with + and -
constexpr int kDailyGoalLeast = 5; // the goal's bounds, in minutes
constexpr int kDailyGoalMost = 120;

struct RecordCourse {
    course_format::Course course; // no steps when the pack has none
    std::vector<LearnerStanding> standings;
    LearnerDailyPractice daily;
};

RecordCourse ComputeRecordCourse(const course_format::Course &course,
                                 const LearnerCourseHistory &history, std::int64_t now, int offset);

// A step's row (Big5): its number and title, begun and done (local month/day, "—" for none),
// the minutes spent, and how far an unfinished step has come.
std::string RecordCourseRow(const RecordCourse &page, size_t step, int offset);

// The daily line (Big5): "今天練了 8 分鐘，每日目標 15 分鐘；已連續 3 天練習".
std::string RecordDailyLine(const LearnerDailyPractice &daily);

// The goal after a press of + (up) or -: moved by kDailyGoalStep within its bounds.
int NextDailyGoal(int goal, bool up);

// Appends the learner's new daily goal to the record as a state; FALSE when it cannot be written.
BOOL SaveDailyGoal(int minutes);

// Draws the page over the window's picture, below its banner.
void PaintRecordCourse(HDC dc, const RecordCourse &page, int offset);
