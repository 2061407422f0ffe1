// lesson_settings.cpp - the path of QXTUT.INI for the lesson programs, and their sections' values.

#include "lesson_settings.h"

#include "qxhost.h"
#include "qxshare.h"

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

BOOL LessonSection::Picture(LPCSTR key, HGLOBAL *picture) {
    *picture = LoadDat(String(key));
    return *picture != nullptr;
}

BOOL LessonSection::Position(LPCSTR key, POINT *point) {
    const char *text = String(key);
    const char *comma = std::strchr(text, ',');
    if (text[0] == '\0' || comma == nullptr || comma[1] == '\0')
        return FALSE;
    point->x = std::atoi(text);
    point->y = std::atoi(comma + 1);
    return TRUE;
}

LPCSTR LessonSection::Positions(std::initializer_list<LessonPosition> positions) {
    for (const LessonPosition &p : positions)
        if (!Position(p.key, p.point))
            return p.key;
    return nullptr;
}

BOOL LessonSection::Box(LPCSTR key, RECT *box) {
    int l = 0, t = 0, r = 0, b = 0, end = 0;
    if (std::sscanf(String(key), "%d,%d,%d,%d%n", &l, &t, &r, &b, &end) != 4 ||
        value[end] != '\0' || r <= l || b <= t)
        return FALSE;
    *box = RECT{l, t, r, b};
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
