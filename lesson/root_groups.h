/*
 * root_groups.h - the groups of roots in the order the lessons teach them, from the section
 * [KEYS] of QXTUT.INI, and the characters that name the roots:
 *   Groups=5                 the number of groups
 *   Group1=哲理,1-7          a group: its name, a comma, then root numbers (single numbers and
 *   Group4=字形,19-23 25     ranges a-b, separated by blanks), numbered as in the root table
 *   RootNames=日月金...      optional: one Big5 character per root, in root-number order
 * Shared by the lessons that teach roots and by the help program.
 */
#pragma once

#include <windows.h>

constexpr int kMaxRootGroups = 16;
constexpr int kMaxGroupRoots = 128;
constexpr int kMaxNamedRoots = 511;

struct RootGroup {
    char name[32];              // Big5, as the pack gives it
    int count;                  // roots in the group
    WORD roots[kMaxGroupRoots]; // root numbers, in the group's order
};

struct RootGroups {
    int count; // groups, in teaching order
    RootGroup groups[kMaxRootGroups];
    int namedRoots;                 // roots RootNames names: 0 without it, else all of them
    WORD names[kMaxNamedRoots + 1]; // per root number, the Big5 character naming it
};

// Reads [KEYS] of the configuration file for a table of rootCount roots. FALSE on a missing or
// malformed key, with its name ("Groups", "Group3", "RootNames") in failedKey: a group count
// outside 1-16, a group without a name or a comma, a root number outside 1-rootCount, a range
// running backwards, a group of more than 128 roots, a root an earlier group holds, RootNames
// that are not whole Big5 characters or name other than rootCount roots.
BOOL ReadRootGroups(LPCSTR iniPath, int rootCount, RootGroups *groups, LPSTR failedKey,
                    int failedKeySize);

// The group (0-based) that teaches root r first; -1 when no group holds it.
int GroupOfRoot(const RootGroups &groups, int r);
