// progman_commands.h - the execute strings of the program manager's DDE service:
// "[Name(argument,...)]" one after another, with optional blanks between and around. An
// argument in double quotes may hold commas, parentheses, brackets and blanks ("" inside quotes
// is one quote); an unquoted one runs to the next ',' or ')' with its outer blanks trimmed.
// Arguments are Big5: a double-byte character is taken whole, so a trail byte such as ']' (0x5D)
// or '\' (0x5C) never ends anything.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::shell {

struct ProgmanCommand {
    std::string name;                   // as written; compared ignoring ASCII case
    std::vector<std::string> arguments; // "Name" has none, "Name()" one empty argument
};

// The commands of an execute string (the text ends at its first NUL, if any); nullopt when the
// string does not follow the syntax, so that none of it is carried out.
std::optional<std::vector<ProgmanCommand>> progman_parse(std::string_view text);

} // namespace qx::shell
