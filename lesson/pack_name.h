// pack_name.h - the name a lesson gives its data pack in the learner's record: the last name of
// the folder the lesson runs in, so that every lesson's runs on one pack count together.
#pragma once

#include <string>
#include <string_view>

// The last name of folder (Big5) whose names are separated by separator: trailing separators
// left out, the name after the last separator before them. The scan steps over double-byte
// characters, whose trail byte may be the separator's byte ('\', 0x5C: 許 B3 5C, 功 A5 5C). A
// root gives the empty name.
std::string LessonPackNameOf(std::string_view folder, char separator);

// The pack's name for the current directory, with the host's separator; empty when the current
// directory cannot be read.
std::string LessonPackName();
