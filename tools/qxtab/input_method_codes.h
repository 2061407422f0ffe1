// input_method_codes.h - the codes a root table teaches, checked against the codes that real
// input methods accept, so that a learner who types what the pack shows gets the character.
//
// An input method's codes come as text, one "character keys" pair a line (a blank or a tab
// between them, further fields ignored); lines whose first field is not one Big5 character are
// left out, since the pack cannot teach them anyway.
#pragma once

#include "root_tables.h"

#include <map>
#include <set>
#include <string>
#include <vector>

namespace qxtool {

struct InputMethodCodes {
    std::string name;                                  // for the report
    std::map<std::string, std::set<std::string>> keys; // Big5 character -> lower-case keys
};

InputMethodCodes parse_input_method_codes(const std::string &name, std::string_view text);

struct RefusedCode {
    std::string character; // as a token of the text sources (UTF-8 where it converts)
    std::string taught;    // the keys the table teaches
    std::string method;
    std::vector<std::string> accepted; // what that method takes for the character instead
};

struct CodeCheck {
    unsigned characters = 0;                // entries of the table that hold a code
    std::map<std::string, unsigned> listed; // method -> characters of the table it lists
    std::vector<RefusedCode> refused;       // in character order, then method order
};

// Every coded character of the table against every method that lists it: a character that a
// method does not list at all is not counted against the table (a method may leave out rare
// characters or punctuation), one that it lists under other keys only is refused.
CodeCheck check_codes(const RootTable &table, const std::vector<InputMethodCodes> &methods);

// The check as a report: a summary line per method, then one line per refused code.
std::string format_code_check(const CodeCheck &check);

} // namespace qxtool
