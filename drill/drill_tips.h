// drill_tips.h - the typing tips of the remarks file "Comment" (its lines 101 to 201, which no
// speed chooses), one shown on the waiting screen of each run.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

constexpr unsigned kFirstTipLine = 101;
constexpr unsigned kLastTipLine = 201;
constexpr int kTipSize = 80; // a remark line holds at most 79 bytes

// The tips in a remarks file's bytes, in line order: the lines 101 to 201 that the file has and
// that are not empty. Lines are read as the library indexes them: only the first 65,535 bytes,
// each line ended by a CR whose next byte is taken to be its LF. A line longer than 79 bytes is
// cut before the character that would pass them.
std::vector<std::string> TipsOfRemarks(std::string_view bytes);

// The tips of the remarks file at path; none when it cannot be read.
std::vector<std::string> ReadDrillTips(LPCSTR path);

// The tip for the run that follows `runsBefore` runs: each run the next tip, starting over after
// the last one. Copied with its NUL into text (kTipSize bytes); empty when there are no tips.
void CopyTipOfRun(const std::vector<std::string> &tips, unsigned runsBefore, LPSTR text);
