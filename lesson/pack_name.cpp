// pack_name.cpp - the data pack's name in the learner's record.

#include "pack_name.h"

#include "character_numbering.h"
#include "qxhost.h"

#include <windows.h>

std::string LessonPackNameOf(std::string_view folder, char separator) {
    size_t start = 0;           // where the last name begins
    size_t end = 0;             // where it ends: after its last character
    bool afterSeparator = true; // the next character begins a name
    for (size_t i = 0; i < folder.size();) {
        if (folder[i] == separator) {
            afterSeparator = true;
            ++i;
            continue;
        }
        if (afterSeparator)
            start = i;
        afterSeparator = false;
        const bool pair = qxnumbering::IsLeadByte(folder[i]) && i + 1 < folder.size();
        i += pair ? 2 : 1;
        end = i;
    }
    return std::string(folder.substr(start, end - start));
}

std::string LessonPackName() {
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder)
        return {};
    return LessonPackNameOf(std::string_view(folder, length), QX_PATH_SEPARATOR);
}
