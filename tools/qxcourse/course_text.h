// course_text.h - the course between its readable source and its compiled file (COURSE.DAT).
//
// Source ('#' starts a comment; text in UTF-8, written to the file as Big5):
//   intro "TEXT"                    one line on how the course goes, shown at the first start
//   step NAME                       a step, in the course's order; the lines below it:
//     title "TITLE"                 its name on screen
//     purpose "TEXT"                what it teaches, in one line
//     run "COMMAND"                 the command line that starts it (program and arguments)
//     goal "WORDS" "RULE"           its goal in words, and as a rule over the learner's record
//                                   (the rules of course_format.h)
#pragma once

#include "tool.h"

#include <string>

namespace qxtool {

// The compiled file of a source; an InputError names the line of a fault (a missing field, a
// rule that does not read, a text without a Big5 form, a second step of one name).
Bytes assemble_course(const std::string &file, const std::string &text);

// A compiled file read and checked (ParseCourse), as source text that assembles to the same
// bytes.
std::string disassemble_course(const std::string &file, const Bytes &bytes);

} // namespace qxtool
