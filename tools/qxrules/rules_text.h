// rules_text.h - the rules file RULES.DAT from its readable source, each example's code
// computed from its parts and held against the pack's root table.
//
// Source form (UTF-8; '#' starts a comment):
//   standin SHAPE BIG5        a part's shape that Big5 lacks (氵) and the character that names it
//                             in the file (水)
//   shapes KEY SHAPE...       the auxiliary shapes a root's key stands for; each needs an example
//                             that marks it
//   rule ID NAME              a rule: ASCII id, name; then its
//   title TEXT                heading,
//   page [TEXT]               its page, one line each,
//   example CHAR PART... [!overlap] [!glyph]
//                             its examples: each part [*]SHAPE:SEQUENCE, its own full root
//                             sequence in key characters ("{...}": the roots the key before it
//                             encloses); "*" marks an auxiliary shape of a single root.
#pragma once

#include "rules_format.h"
#include "tool.h"

#include <map>
#include <string>

namespace qxtool {

struct RulesBuild {
    std::string file;                     // RULES.DAT, Big5
    std::map<std::string, size_t> counts; // examples per rule id
    std::vector<std::string> order;       // the rule ids in order
    size_t examples = 0;
    size_t exceptions = 0; // examples flagged hard, overlap or glyph
};

// Compiles the source. codes maps each character's number to its code in the pack's table (key
// characters, upper case); keys are the key characters of the roots; hard is the key character
// of the root for shapes that are no roots (0 for none). A fault, an example whose parts give
// another code than the table's (named by its character), or a declared shape without an
// example is an InputError.
RulesBuild build_rules(const std::string &file, const std::string &text,
                       const std::map<unsigned, std::string> &codes, const std::string &keys,
                       char hard);

// The character numbers and codes of a root table, with the key characters of its roots.
std::map<unsigned, std::string> table_codes(const std::string &file, const Bytes &table,
                                            std::string *keys);
struct RootTable;
std::map<unsigned, std::string> table_codes(const RootTable &table, std::string *keys);

// The problems of a compiled rules file against a root table's codes: an example that is not
// sound in itself (qxrules::CheckExample) or whose code is not the table's, named by rule and
// character. Empty when there are none.
std::vector<std::string> check_rules_against(const qxrules::RulesFile &file,
                                             const std::map<unsigned, std::string> &codes);

} // namespace qxtool
