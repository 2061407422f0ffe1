/*
 * root_groups.cpp - the root groups of [KEYS].
 */

#include "root_groups.h"
#include "character_numbering.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char szSection[] = "KEYS";

// A number of decimal digits at text, moved past; -1 when there are none or it is too large.
int ReadNumber(const char *&text) {
    if (*text < '0' || *text > '9')
        return -1;
    long value = 0;
    while (*text >= '0' && *text <= '9') {
        value = value * 10 + (*text++ - '0');
        if (value > 65535)
            return -1;
    }
    return static_cast<int>(value);
}

// The root numbers after the comma: "1-7", "19-23 25".
BOOL ReadGroupRoots(const char *text, int rootCount, RootGroup *group) {
    group->count = 0;
    for (;;) {
        while (*text == ' ' || *text == '\t')
            ++text;
        if (*text == '\0')
            return group->count > 0;
        const int first = ReadNumber(text);
        int last = first;
        if (*text == '-') {
            ++text;
            last = ReadNumber(text);
        }
        if (first < 1 || last < first || last > rootCount ||
            (*text != '\0' && *text != ' ' && *text != '\t'))
            return FALSE;
        for (int r = first; r <= last; ++r) {
            if (group->count == kMaxGroupRoots)
                return FALSE;
            group->roots[group->count++] = static_cast<WORD>(r);
        }
    }
}

// "NAME,ROOTS": the comma is ASCII and never a Big5 trail byte, so the first one ends the name.
BOOL ReadGroup(LPCSTR iniPath, int index, int rootCount, RootGroup *group, char *key) {
    std::snprintf(key, 16, "Group%d", index + 1);
    char value[512];
    GetPrivateProfileStringA(szSection, key, "", value, sizeof value, iniPath);
    const char *comma = std::strchr(value, ',');
    if (comma == nullptr || comma == value ||
        static_cast<size_t>(comma - value) >= sizeof group->name)
        return FALSE;
    std::memcpy(group->name, value, static_cast<size_t>(comma - value));
    group->name[comma - value] = '\0';
    return ReadGroupRoots(comma + 1, rootCount, group);
}

BOOL ReadRootNames(LPCSTR iniPath, int rootCount, RootGroups *groups) {
    char value[2 * kMaxNamedRoots + 2];
    groups->namedRoots = 0;
    GetPrivateProfileStringA(szSection, "RootNames", "", value, sizeof value, iniPath);
    const size_t length = std::strlen(value);
    if (length == 0)
        return TRUE;
    int r = 0;
    for (size_t i = 0; i < length; i += 2) {
        const auto lead = static_cast<BYTE>(value[i]);
        const auto trail = static_cast<BYTE>(value[i + 1]);
        const bool pair = qxnumbering::IsLeadByte(lead) && qxnumbering::IsTrailByte(trail);
        if (!pair || r == kMaxNamedRoots)
            return FALSE;
        groups->names[++r] = static_cast<WORD>(lead | trail << 8);
    }
    if (r != rootCount)
        return FALSE;
    groups->namedRoots = r;
    return TRUE;
}

// A root that an earlier group teaches already.
BOOL TaughtBefore(const RootGroups &groups, int count, const RootGroup &group) {
    for (int i = 0; i < group.count; ++i)
        for (int g = 0; g < count; ++g)
            for (int j = 0; j < groups.groups[g].count; ++j)
                if (groups.groups[g].roots[j] == group.roots[i])
                    return TRUE;
    return FALSE;
}

void Fail(const char *key, LPSTR failedKey, int failedKeySize) {
    if (failedKeySize > 0)
        std::snprintf(failedKey, static_cast<size_t>(failedKeySize), "%s", key);
}

} // namespace

BOOL ReadRootGroups(LPCSTR iniPath, int rootCount, RootGroups *groups, LPSTR failedKey,
                    int failedKeySize) {
    groups->count = 0;
    groups->namedRoots = 0;
    const int count = static_cast<int>(GetPrivateProfileIntA(szSection, "Groups", 0, iniPath));
    if (count < 1 || count > kMaxRootGroups) {
        Fail("Groups", failedKey, failedKeySize);
        return FALSE;
    }
    char key[16];
    for (int i = 0; i < count; ++i) {
        if (!ReadGroup(iniPath, i, rootCount, &groups->groups[i], key) ||
            TaughtBefore(*groups, i, groups->groups[i])) {
            Fail(key, failedKey, failedKeySize);
            return FALSE;
        }
    }
    groups->count = count;
    if (!ReadRootNames(iniPath, rootCount, groups)) {
        groups->count = 0;
        Fail("RootNames", failedKey, failedKeySize);
        return FALSE;
    }
    return TRUE;
}

int GroupOfRoot(const RootGroups &groups, int r) {
    for (int g = 0; g < groups.count; ++g)
        for (int i = 0; i < groups.groups[g].count; ++i)
            if (groups.groups[g].roots[i] == r)
                return g;
    return -1;
}
