// package_check.h - checks a package folder against every data format: QXTUT.INI and every file
// that it, the library and the installer name.
#pragma once

#include "tool.h"

#include <string>
#include <vector>

namespace qxtool {

struct FileReport {
    std::string file;                  // as the package names it
    std::vector<std::string> errors;   // what is wrong
    std::vector<std::string> warnings; // what may be intended but deserves a look
};

// Checks the folder; one report per file looked at, in the order they were looked at.
std::vector<FileReport> check_package(const std::string &folder);

// Single formats, each giving its problems (empty when sound).
std::vector<std::string> check_comment(const Bytes &bytes);
std::vector<std::string> check_practice_text(const Bytes &bytes,
                                             std::vector<std::string> &warnings);
std::vector<std::string> check_setup_script(const Bytes &bytes, long &total_size);
// A position or box value of the drill's configuration: `numbers` is 2 or 4.
bool parse_drill_numbers(const std::string &text, size_t numbers, std::vector<int> &out);

} // namespace qxtool
