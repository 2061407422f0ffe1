// documents_folder.cpp - where an export for a teacher is offered: the user's documents folder,
// never the package folder (which a system-wide install cannot write).

#include "learner.h"
#include "learner_text.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>

namespace {

std::string Environment(const char *name) {
    const char *value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool IsFolder(const std::string &path) {
    struct stat info {};
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

#ifndef _WIN32
// XDG_DOCUMENTS_DIR of the user-dirs.dirs file, as xdg-user-dir reads it: a quoted value that is
// "$HOME/..." or absolute. Empty when the file or the line is missing or malformed.
std::string ConfiguredDocuments(const std::string &home) {
    std::string config = Environment("XDG_CONFIG_HOME");
    if (config.empty() || config[0] != '/')
        config = home + "/.config";
    std::ifstream in(config + "/user-dirs.dirs");
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, key.size(), key) != 0)
            continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.compare(0, 5, "$HOME") == 0 && (value.size() == 5 || value[5] == '/'))
            return home + value.substr(5);
        return !value.empty() && value[0] == '/' ? value : std::string();
    }
    return {};
}
#endif

} // namespace

std::string LearnerDocumentsFolder() {
#ifdef _WIN32
    const std::string profile = Environment("USERPROFILE");
    if (profile.empty())
        return {};
    const std::string documents = profile + "\\Documents";
    return IsFolder(documents) ? documents : profile;
#else
    std::string home = Environment("HOME");
    if (home.empty() || home[0] != '/')
        return {};
    while (home.size() > 1 && home.back() == '/')
        home.pop_back();
    const std::string configured = ConfiguredDocuments(home);
    if (IsFolder(configured))
        return LearnerUtf8ToBig5(configured);
    if (IsFolder(home + "/Documents"))
        return LearnerUtf8ToBig5(home + "/Documents");
    return LearnerUtf8ToBig5(home);
#endif
}
