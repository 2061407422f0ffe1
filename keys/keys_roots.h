// keys_roots.h - every root of the root table with its key: the key's label (the character
// printed on the keyboard's key) and its two-character key name.
#pragma once

#include <windows.h>

#include <vector>

struct RootKey {
    BYTE keyChar; // the key character: the label of the keyboard's key
    WORD keyName; // two bytes of text in memory order, as "3-"
};

// The roots of the root table at path, root r at index r - 1. FALSE when the file cannot be
// read, names no root or more than the table can number, or its key tables do not lie inside it.
BOOL LoadRootKeys(LPCSTR path, std::vector<RootKey> *roots);
