// data_folder.cpp - where the learner's own files live: a folder of the user's, never the
// package folder, so each person on a machine has their own and a re-install keeps it.

#include "learner.h"
#include "character_numbering.h"
#include "learner_text.h"
#include "qxhost.h"

#include <cstdlib>

namespace {

std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

// The folder of every user's application data, in the programs' Big5.
std::string UserDataRoot() {
#ifdef _WIN32
    return Environment("APPDATA");
#else
    // XDG: a relative XDG_DATA_HOME is invalid and ignored.
    const std::string xdg = Environment("XDG_DATA_HOME");
    if (!xdg.empty() && xdg[0] == '/')
        return LearnerUtf8ToBig5(xdg);
    const std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/')
        return {};
    return LearnerUtf8ToBig5(home + "/.local/share");
#endif
}

// Removes trailing separators so that joining adds exactly one (a root stays empty).
std::string WithoutTrailingSeparator(std::string folder) {
    while (!folder.empty() && (folder.back() == QX_PATH_SEPARATOR || folder.back() == '/'))
        folder.pop_back();
    return folder;
}

// Creates folder after its parents; TRUE when it exists afterwards.
BOOL MakeFolders(const std::string &folder) {
    if (folder.empty())
        return TRUE; // the root
    if (CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
        return TRUE;
    if (GetLastError() != ERROR_PATH_NOT_FOUND)
        return FALSE;
    // The last separator, stepping over Big5 pairs, whose trail byte may be '\'.
    size_t last = std::string::npos;
    for (size_t i = 0; i < folder.size(); ++i) {
        if (qxnumbering::IsLeadByte(folder[i]) && i + 1 < folder.size())
            ++i;
        else if (folder[i] == QX_PATH_SEPARATOR)
            last = i;
    }
    if (last == std::string::npos || !MakeFolders(folder.substr(0, last)))
        return FALSE;
    return CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

} // namespace

std::string LearnerDataFolder() {
    const std::string root = UserDataRoot();
    if (root.empty())
        return {};
    return WithoutTrailingSeparator(root) + QX_PATH_SEPARATOR_TEXT "qxtut";
}

BOOL LearnerMakeDataFolder() {
    const std::string folder = LearnerDataFolder();
    return !folder.empty() && MakeFolders(folder);
}

std::string LearnerHistoryPath() {
    const std::string folder = LearnerDataFolder();
    return folder.empty() ? folder : folder + QX_PATH_SEPARATOR_TEXT "history.txt";
}
