// command_line.h - Windows command-line splitting (the CommandLineToArgvW rules) and its
// inverse, over Big5 text: a started program receives its arguments as argv, and qxwin's loader
// in it joins them back into the same command tail.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qx::kernel {

struct ProgramAndTail {
    std::string program; // the program name, quotes removed
    std::string tail;    // the rest, leading blanks removed: what WinMain receives
};

// Splits a whole command line: a quoted program name runs to the closing quote, an unquoted one
// to the first blank.
ProgramAndTail command_line_program(std::string_view command_line);

// Splits a command tail into arguments: blanks separate them outside quotes; 2n backslashes
// before '"' give n backslashes and the quote toggles quoting, 2n + 1 give n and a literal '"';
// other backslashes are literal; "" inside quotes is a literal '"' and ends the quoting. Big5
// double-byte characters are stepped over whole, so a trail byte 0x5C is never a backslash.
std::vector<std::string> command_line_split(std::string_view tail);

// Joins arguments into a tail that command_line_split turns back into the same arguments,
// quoting only those that need it.
std::string command_line_join(std::span<const std::string> arguments);

} // namespace qx::kernel
