// lesson_settings.cpp - the path of QXTUT.INI for the lesson programs, and their sections' values.

#include "lesson_settings.h"

#include "qxhost.h"
#include "qxshare.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

BOOL LessonConfigPath(LPSTR path, UINT size) {
    char directory[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory)
        return FALSE;
    return QxHostJoinPath(path, size, directory, "QXTUT.INI");
}

LPCSTR LessonSection::String(LPCSTR key) {
    GetPrivateProfileStringA(section, key, "", value, kLessonValueSize, ini);
    return value;
}

void LessonSection::HelpCommand(LPSTR command, DWORD size) {
    GetPrivateProfileStringA(section, "HLPfile", "", command, size, ini);
}

BOOL LessonSection::Picture(LPCSTR key, HGLOBAL *picture) {
    *picture = LoadDat(String(key));
    return *picture != nullptr;
}

namespace {

// A coordinate read as atoi reads it (leading blanks, a sign, digits; what follows is left for
// the caller), refused when it lies outside 0 to kLessonFarthest: the screens are drawn with int
// arithmetic, where a value near INT_MAX would overflow.
bool Coordinate(const char *text, char **end, LONG *value) {
    const long n = std::strtol(text, end, 10);
    if (n < 0 || n > kLessonFarthest)
        return false;
    *value = static_cast<LONG>(n);
    return true;
}

} // namespace

LPCSTR LessonSection::Pictures(std::initializer_list<LessonPicture> pictures) {
    for (const LessonPicture &p : pictures)
        if (!Picture(p.key, p.picture))
            return p.key;
    return nullptr;
}

BOOL LessonSection::Position(LPCSTR key, POINT *point) {
    const char *text = String(key);
    const char *comma = std::strchr(text, ',');
    if (text[0] == '\0' || comma == nullptr || comma[1] == '\0')
        return FALSE;
    char *end = nullptr;
    return Coordinate(text, &end, &point->x) && Coordinate(comma + 1, &end, &point->y);
}

LPCSTR LessonSection::Positions(std::initializer_list<LessonPosition> positions) {
    for (const LessonPosition &p : positions)
        if (!Position(p.key, p.point))
            return p.key;
    return nullptr;
}

BOOL LessonSection::Box(LPCSTR key, RECT *box) {
    const char *at = String(key);
    LONG edges[4] = {};
    for (int i = 0; i < 4; ++i) {
        char *end = nullptr;
        if (!std::isdigit(static_cast<unsigned char>(*at)) && *at != '-' && *at != '+')
            return FALSE;
        if (!Coordinate(at, &end, &edges[i]) || end == at || *end != (i < 3 ? ',' : '\0'))
            return FALSE;
        at = end + (i < 3 ? 1 : 0);
    }
    if (edges[2] <= edges[0] || edges[3] <= edges[1])
        return FALSE;
    *box = RECT{edges[0], edges[1], edges[2], edges[3]};
    return TRUE;
}

BOOL LessonSection::Text(LPCSTR key, LPCSTR fallback, LPSTR text, size_t size) {
    const char *found = String(key);
    if (found[0] == '\0')
        found = fallback;
    const size_t length = std::strlen(found);
    if (length >= size)
        return FALSE;
    std::memcpy(text, found, length + 1);
    return TRUE;
}

BOOL LessonSection::Number(LPCSTR key, int fallback, int low, int high, int *number) {
    const char *text = String(key);
    if (text[0] == '\0') {
        *number = fallback;
        return TRUE;
    }
    char *end = nullptr;
    const long n = std::strtol(text, &end, 10);
    while (*end == ' ' || *end == '\t')
        ++end;
    if (end == text || *end != '\0' || n < low || n > high)
        return FALSE;
    *number = static_cast<int>(n);
    return TRUE;
}

void FreeLessonBlocks(std::initializer_list<HGLOBAL *> blocks) {
    for (HGLOBAL *block : blocks) {
        if (*block != nullptr)
            GlobalFree(*block);
        *block = nullptr;
    }
}
