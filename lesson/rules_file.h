// rules_file.h - the rules file (RULES.DAT, formats/rules_format.h) read whole for the lessons
// that show how a character is taken apart, and an example found by its character.
#pragma once

#include <windows.h>

#include "rules_format.h"

#include <string_view>

// The file at path read and parsed; FALSE when it cannot be read, is larger than a megabyte,
// is not a sound rules file or holds no rule with an example (rules is then empty).
BOOL ReadRulesFile(LPCSTR path, qxrules::RulesFile *rules);

// The first example of the character (two Big5 bytes) in the file's order, and its rule; null
// when no rule has it.
const qxrules::Example *FindRulesExample(const qxrules::RulesFile &rules, std::string_view ch,
                                         const qxrules::Rule **rule);
