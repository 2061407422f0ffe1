/*
 * root_keys.h - where every root lies: the key name and key character of each root of the
 * pack's root table (qx.tab), read from the table's header. Shared by the lesson programs that
 * show roots on keys; the library's lookups give keys only per character.
 */
#pragma once

#include "qxtab_layout.h"

#include <windows.h>

// The root numbers of a table: 1 to count.
constexpr int kMaxRoots = static_cast<int>(qxtab::kMaxRoots);

struct RootKeys {
    int count;                   // R, the number of roots
    BYTE keyChar[kMaxRoots + 1]; // per root number, its key character; slot 0 unused
    WORD keyName[kMaxRoots + 1]; // per root number, its two bytes of key name; slot 0 unused
};

// Reads the header and key tables of the root table file. FALSE, with keys->count 0, when the
// file cannot be read or its header or tables do not fit in it.
BOOL ReadRootKeys(LPCSTR path, RootKeys *keys);

// The root number whose key character is ch, ASCII case ignored: the first in root order; 0
// for none.
int RootOfKey(const RootKeys &keys, BYTE ch);

// Whether a key name is only the full-width form of the key's letter (Ａ for A, as Big5
// A2CF-A2E8 and A2E9-A343 hold them): then the letter alone names the key.
BOOL KeyNameIsItsLetter(WORD keyName, BYTE keyChar);
