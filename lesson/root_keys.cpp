/*
 * root_keys.cpp - the key tables of the root table file.
 */

#include "root_keys.h"

#include <cstring>

namespace {

BYTE Upper(BYTE c) {
    return c >= 'a' && c <= 'z' ? static_cast<BYTE>(c - 'a' + 'A') : c;
}

} // namespace

BOOL ReadRootKeys(LPCSTR path, RootKeys *keys) {
    keys->count = 0;
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return FALSE;
    // The header and the key tables of the largest table: kMaxRoots key characters after the
    // unused one, kMaxRoots + 1 key names.
    BYTE head[qxtab::KeyTablesEnd(qxtab::kMaxRoots)];
    const UINT got = _lread(file, head, sizeof head);
    _lclose(file);
    if (got == static_cast<UINT>(HFILE_ERROR) || got < qxtab::kHeaderBytes + 1)
        return FALSE;
    const int roots = head[qxtab::kRootsAt] | head[qxtab::kRootsAt + 1] << 8;
    if (roots < 1 || roots > kMaxRoots || qxtab::KeyTablesEnd(static_cast<unsigned>(roots)) > got)
        return FALSE;
    for (int r = 1; r <= roots; ++r) {
        const auto root = static_cast<unsigned>(r);
        keys->keyChar[r] = head[qxtab::KeyCharAt(root)];
        const size_t name = qxtab::KeyNameAt(static_cast<unsigned>(roots), root);
        keys->keyName[r] = static_cast<WORD>(head[name] | head[name + 1] << 8);
    }
    keys->keyChar[0] = 0;
    keys->keyName[0] = 0;
    keys->count = roots;
    return TRUE;
}

int RootOfKey(const RootKeys &keys, BYTE ch) {
    for (int r = 1; r <= keys.count; ++r)
        if (Upper(keys.keyChar[r]) == Upper(ch))
            return r;
    return 0;
}

BOOL KeyNameIsItsLetter(WORD keyName, BYTE keyChar) {
    const int lead = LOBYTE(keyName);
    const int trail = HIBYTE(keyName);
    if (keyChar >= 'A' && keyChar <= 'Z')
        return lead == 0xA2 && trail == 0xCF + (keyChar - 'A');
    if (keyChar < 'a' || keyChar > 'z')
        return FALSE;
    const int at = 0xE9 + (keyChar - 'a'); // ａ to ｖ end row A2 at FE; ｗ to ｚ open row A3
    return at <= 0xFE ? lead == 0xA2 && trail == at : lead == 0xA3 && trail == 0x40 + at - 0xFF;
}
