// lesson_settings.h - where the lesson programs find QXTUT.INI, and how they read the values of
// their own section. The path is the current directory joined to the file's name as the host
// header joins them (one trailing separator taken away with double-byte characters stepped
// over, so a Big5 name ending in a trail byte of 0x5C keeps its last character on Windows).
#pragma once

#include <windows.h>

#include <initializer_list>

// The path of QXTUT.INI in the current directory; FALSE when there is none or it does not fit
// in size bytes.
BOOL LessonConfigPath(LPSTR path, UINT size);

constexpr DWORD kLessonValueSize = 100; // a value's 99 characters and the NUL

// No position or box edge of a lesson's screen lies beyond this many pixels: far outside any
// window, and far from the overflow of the int arithmetic that draws it.
constexpr LONG kLessonFarthest = 8192;

// A picture key and where its loaded script goes.
struct LessonPicture {
    LPCSTR key;
    HGLOBAL *picture;
};

// A position key and where its value goes.
struct LessonPosition {
    LPCSTR key;
    POINT *point;
};

// One section of QXTUT.INI, read a key at a time; the last value read stays in value.
struct LessonSection {
    LPCSTR section;
    LPCSTR ini;
    char value[kLessonValueSize];

    // The key's text; empty when the key is missing.
    LPCSTR String(LPCSTR key);
    // HLPfile: F1's command line, at most size - 1 bytes; empty when the key is missing.
    void HelpCommand(LPSTR command, DWORD size);
    // The picture script the key names, loaded; FALSE when it cannot be.
    BOOL Picture(LPCSTR key, HGLOBAL *picture);
    // Each picture in its turn; the first key whose script cannot be loaded, else null.
    LPCSTR Pictures(std::initializer_list<LessonPicture> pictures);
    // "x,y" as atoi reads each number; FALSE when the comma or what follows it is missing, or a
    // number lies outside 0 to kLessonFarthest.
    BOOL Position(LPCSTR key, POINT *point);
    // Each position in its turn; the first key that is missing or wrong, else null.
    LPCSTR Positions(std::initializer_list<LessonPosition> positions);
    // "left,top,right,bottom", four decimal numbers from 0 to kLessonFarthest and nothing after
    // them, right of left and below top; FALSE otherwise.
    BOOL Box(LPCSTR key, RECT *box);
    // A whole number from low to high; a missing key takes the fallback.
    BOOL Number(LPCSTR key, int fallback, int low, int high, int *number);
    // The key's text into text (a face name, say), a missing key taking the fallback; FALSE when
    // it does not fit in size bytes with its terminating zero.
    BOOL Text(LPCSTR key, LPCSTR fallback, LPSTR text, size_t size);
};

// Frees each data block that is not null (the pictures a section loaded) and sets it to null.
void FreeLessonBlocks(std::initializer_list<HGLOBAL *> blocks);
