// learner_text.h - the library's own helpers: Big5 and UTF-8 at the file's edge.
#pragma once

#include <string>
#include <string_view>

// Big5 (the programs' text) as UTF-8 (the file's); ASCII passes unchanged.
std::string LearnerBig5ToUtf8(std::string_view big5);

// UTF-8 as Big5; a character without a Big5 form becomes '?'.
std::string LearnerUtf8ToBig5(std::string_view utf8);
