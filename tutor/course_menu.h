/*
 * course_menu.h - the course in the lesson menu: the lessons entry (the menu's first) lists the
 * pack's course, named by "CourseFile" of [MAIN], a step a line with the learner's standing.
 * Without a course that reads, the entry lists the menu file's items as they are.
 */
#ifndef COURSE_MENU_H
#define COURSE_MENU_H

#include <windows.h>

#include "learner_course.h"

#include <string>
#include <vector>

#define COURSE_ENTRY 0 /* the menu entry that lists the course */

/* The list's lines for the steps: the number, the title and the standing: "√ 完成" and the
 * local date, "→" and how far (or "下一步") on the next step; the steps after it are marked
 * "之後再學" (still startable). offset: the local time's distance from UTC in seconds. */
std::vector<std::string> CourseMenuLines(const course_format::Course &course,
                                         const std::vector<LearnerStanding> &standings, int offset);
/* "12/25": a time's local month and day. */
std::string CourseDate(std::int64_t when, int offset);

/* Reads the course that configPath's [MAIN] names and the learner's standing; FALSE when there
 * is no course (nothing is shown of one). */
BOOL LoadCourseMenu(LPCSTR configPath);
/* Reads the learner's record again: after a lesson, the standing has changed. */
void RefreshCourseMenu(void);
BOOL HasCourse(void);
UINT CourseStepCount(void);
BOOL CourseStep(UINT step, LPCSTR *label, LPCSTR *command);
/* The step the list opens on. */
UINT CourseNextStep(void);
/* The line on how the course goes, for a learner whose record holds no run; null otherwise. */
LPCSTR CourseIntro(void);
/* "字根鍵位：一組一組認識字根在哪個鍵上，先看後練": a step's title and what it teaches; "" for
 * no such step. */
LPCSTR CourseStepPurpose(UINT step);

#endif
