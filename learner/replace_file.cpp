// replace_file.cpp - a file written whole under a temporary name created exclusively.

#include "replace_file.h"

BOOL LearnerReplaceFile(const std::string &path, std::string_view bytes) {
    const std::string temporary = path + ".new";
    // A temporary left by a killed program goes first; what may be planted at the name after
    // that makes CREATE_NEW fail rather than be written through.
    DeleteFileA(temporary.c_str());
    const HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    DWORD written = 0;
    const bool whole =
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
        written == bytes.size();
    if (!CloseHandle(file) || !whole ||
        !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        DeleteFileA(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}
