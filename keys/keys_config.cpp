/*
 * keys_config.cpp - the keys of [KEYS] in their order and the pictures they name; the groups
 * and the roots' characters are read as every lesson that teaches roots reads them.
 */

#include "keys_config.h"

#include "qxhost.h"
#include "qxshare.h"
#include "root_groups.h"

namespace {

constexpr char kSection[] = "KEYS";

// The groups and the roots' characters, as the lessons that teach roots share them.
LPCSTR ReadGroups(LPCSTR iniPath, int rootCount, KeysConfig *config) {
    static RootGroups read;
    static char failedKey[16];
    if (!ReadRootGroups(iniPath, rootCount, &read, failedKey, sizeof failedKey))
        return failedKey;
    for (int g = 0; g < read.count; ++g) {
        const RootGroup &group = read.groups[g];
        config->groups.push_back({group.name, {group.roots, group.roots + group.count}});
    }
    config->rootNames.assign(read.names + 1, read.names + 1 + read.namedRoots);
    // Optional: a group without a note is shown with its roots alone.
    for (int g = 1; g <= read.count; ++g) {
        char key[16];
        char note[256];
        std::snprintf(key, sizeof key, "Note%d", g);
        GetPrivateProfileStringA(kSection, key, "", note, sizeof note, iniPath);
        config->notes.emplace_back(note);
    }
    return nullptr;
}

} // namespace

LPCSTR ReadKeysConfig(LPCSTR iniPath, int rootCount, KeysConfig *config) {
    *config = KeysConfig{};
    LessonSection reader{kSection, iniPath, {}};
    reader.HelpCommand(config->helpCommand, kKeysHelpValueSize);
    if (LPCSTR failed =
            reader.Pictures({{"MainFile", &config->mainPicture}, {"EndFile", &config->endPicture}}))
        return failed;
    if (LPCSTR failed = reader.Positions({
            {"KeyboardPos", &config->keyboardPos},
            {"RootPos", &config->rootPos},
            {"NamePos", &config->namePos},
            {"GroupPos", &config->groupPos},
            {"CountPos", &config->countPos},
            {"MsgPos", &config->messagePos},
            {"SpeedPos", &config->speedPos},
            {"AccuracyPos", &config->accuracyPos},
            {"SlowPos", &config->slowPos},
        }))
        return failed;
    // Optional: a pack without a course line leaves it out.
    config->showCourse = reader.String("CoursePos")[0] != '\0';
    if (config->showCourse && !reader.Position("CoursePos", &config->coursePos))
        return "CoursePos";
    if (!reader.Number("RootScale", 4, 1, 8, &config->rootScale))
        return "RootScale";
    if (!reader.Number("MsgSize", 16, 8, 64, &config->messageSize))
        return "MsgSize";
    if (!reader.Number("TargetTime", 1500, 100, 60000, &config->targetMs))
        return "TargetTime";
    if (!reader.Number("Answers", 60, 1, 10000, &config->runLength))
        return "Answers";
    return ReadGroups(iniPath, rootCount, config);
}

void FreeKeysConfig(KeysConfig *config) {
    FreeLessonBlocks({&config->mainPicture, &config->endPicture});
}
