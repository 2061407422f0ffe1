// replace_file.h - a file the library writes whole: under a temporary name, then renamed over.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

// Writes bytes to path + ".new", made afresh (never opened through a link planted at that name,
// never into a file that is already there), then renames it over path. FALSE, with path as it
// was and no temporary left, when any step fails.
BOOL LearnerReplaceFile(const std::string &path, std::string_view bytes);
