/*
 * keys_roots.cpp - every root of qx.tab with its key, from the lesson library's key tables.
 */

#include "keys_roots.h"

#include "root_keys.h"

#include <memory>
#include <vector>

BOOL LoadRootKeys(LPCSTR path, std::vector<RootKey> *roots) {
    const auto keys = std::make_unique<RootKeys>();
    if (!ReadRootKeys(path, keys.get()))
        return FALSE;
    roots->clear();
    for (int r = 1; r <= keys->count; ++r)
        roots->push_back(RootKey{keys->keyChar[r], keys->keyName[r]});
    return TRUE;
}
