/*
 * ibus_codes.cpp - the Cangjie key sequences of the characters a practice run would put in
 * the drill's grid: run in a package folder as "ibus_codes FILE START COUNT", it loads FILE as
 * the drill does, takes COUNT characters in order from position START (1 for the first), and
 * prints one line per character: its Big5 bytes in hexadecimal and the key characters of its
 * roots from the pack's root table, in lower case (the letters a learner types). Exit status
 * 1 when the text cannot be loaded or a character has no entry in the root table.
 */

#include <windows.h>

#include "qxshare.h"

#include <cstdio>
#include <cstdlib>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    char file[MAX_PATH] = {};
    unsigned start = 0;
    unsigned count = 0;
    if (std::sscanf(commandLine, "%259s %u %u", file, &start, &count) != 3 || start == 0) {
        std::fprintf(stderr, "usage: ibus_codes FILE START COUNT\n");
        return 1;
    }
    const HGLOBAL list = LoadChinaWord(file);
    if (list == nullptr)
        return 1;
    auto *words = static_cast<WORD *>(GlobalLock(list));
    words[1] = static_cast<WORD>(start - 1);
    GlobalUnlock(list);
    int status = 0;
    for (unsigned i = 0; i < count; ++i) {
        const WORD ch = GetWord(list);
        RootInfo info = {};
        if (!GetRootInfo(ch, &info)) {
            std::fprintf(stderr, "ibus_codes: %02X%02X has no roots\n", LOBYTE(ch), HIBYTE(ch));
            status = 1;
            continue;
        }
        char keys[6] = {};
        for (int r = 0; r < info.rootCount && r < 5; ++r) {
            const BYTE k = info.keyChar[r];
            keys[r] = static_cast<char>(k >= 'A' && k <= 'Z' ? k + ('a' - 'A') : k);
        }
        std::printf("%02X%02X %s\n", LOBYTE(ch), HIBYTE(ch), keys);
    }
    GlobalFree(list);
    return status;
}
