// guide_course.h - the course in the help pages: the page named "course" gains a line for each
// step ("第 1 步", its title and its goal), and every page named for a program a step starts
// gains that step's line in the same form.
#pragma once

#include "course_format.h"
#include "guide_pages.h"

// Adds the course's lines to pages; the added strings are kept in pages (its `added` list).
void AddCourseToPages(const course_format::Course &course, GuidePages *pages);
