// course_standing.h - where a learner stands in the course at a lesson's end: the step the run
// belongs to, whether its goal was reached by this run (said once, on the screen where it
// happens), and what comes next. The course is the file [MAIN] CourseFile names.
#pragma once

#include <windows.h>

#include "learner_course.h"

#include <string>

// The course and the learner's standing in it, taken before a run is recorded.
struct LessonCourse {
    course_format::Course course; // no steps when the pack has no course
    int step = -1;                // the run's step, -1 when the lesson is no step of it
    bool doneBefore = false;      // that step's goal was reached before this run
};

// The step of program (and of the practice text textName, for a lesson with several steps over
// its texts): the first step of that program and text not done yet, else the last one done.
LessonCourse LessonCourseBefore(LPCSTR program, LPCSTR textName);

// Which step the run belongs to, among standings taken before it: as LessonCourseBefore.
int LessonCourseStep(const course_format::Course &course,
                     const std::vector<LearnerStanding> &standings, LPCSTR program,
                     LPCSTR textName);

// The line for the run's end (Big5), from the standings after the run was recorded:
//   reached by this run:   "達成目標：五組字根全部打開！下一步：取碼規則"
//   reached before:        "這一步已完成。下一步：取碼規則"
//   not reached yet:       "本步目標：五組字根全部打開（字根組 3/5）"
// and "整個課程都完成了！" in place of the next step once every step is done. Empty when the
// run is no step of the course.
std::string LessonCourseLine(const LessonCourse &before, const std::vector<LearnerStanding> &after);

// The same, reading the learner's record again (the run just recorded in it).
std::string LessonCourseLineNow(const LessonCourse &before);
