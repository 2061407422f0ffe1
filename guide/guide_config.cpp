/*
 * guide_config.cpp - the help program's configuration and the files it names.
 */

#include "guide_config.h"
#include "guide_course.h"

#include "learner_course.h"

#include "rules_file.h"

#include "qxshare.h"

#include <cstdio>
#include <cstring>

namespace {

const char szSection[] = "GUIDE";

BOOL Fail(LPSTR failure, int size, LPCSTR format, LPCSTR what) {
    std::snprintf(failure, static_cast<size_t>(size), format, what);
    return FALSE;
}

// The characters of a practice text in their order, through the library's text list: a count,
// a position, then the Big5 characters.
void ReadOrder(LPCSTR path, std::vector<WORD> *order) {
    order->clear();
    const HGLOBAL list = LoadChinaWord(path);
    if (list == nullptr)
        return;
    if (const auto *words = static_cast<const WORD *>(GlobalLock(list))) {
        const WORD count = words[0];
        order->assign(words + 2, words + 2 + count);
        GlobalUnlock(list);
    }
    GlobalFree(list);
}

BOOL HasSection(LPCSTR iniPath, LPCSTR section) {
    char keys[8];
    return GetPrivateProfileStringA(section, nullptr, "", keys, sizeof keys, iniPath) > 0;
}

} // namespace

BOOL ReadGuideConfig(LPCSTR iniPath, GuideConfig *config, LPSTR failure, int failureSize) {
    char value[100];
    GetPrivateProfileStringA(szSection, "MainFile", "", value, sizeof value, iniPath);
    if (value[0] == '\0' || (config->mainPicture = LoadDat(value)) == nullptr)
        return Fail(failure, failureSize, "INI檔中 [GUIDE] 的 %s 有誤！", "MainFile");
    GetPrivateProfileStringA(szSection, "PageFile", "", value, sizeof value, iniPath);
    if (value[0] == '\0')
        return Fail(failure, failureSize, "INI檔中 [GUIDE] 的 %s 有誤！", "PageFile");
    if (!LoadGuidePages(value, &config->pages))
        return Fail(failure, failureSize, "說明資料檔 %s 無法讀取或內容有誤！", value);
    // The course, when the pack has one: its steps on the course page and on their lessons'.
    GetPrivateProfileStringA("MAIN", "CourseFile", "", value, sizeof value, iniPath);
    if (value[0] != '\0')
        AddCourseToPages(LearnerReadCourse(value, nullptr), &config->pages);
    GetPrivateProfileStringA(szSection, "RankFile", "", value, sizeof value, iniPath);
    config->order.clear();
    if (value[0] != '\0')
        ReadOrder(value, &config->order);
    // The parts are an addition to the lookup: without a sound rules file it shows codes alone.
    GetPrivateProfileStringA(szSection, "RulesFile", "", value, sizeof value, iniPath);
    if (value[0] == '\0' || !ReadRulesFile(value, &config->rules))
        config->rules = qxrules::RulesFile{};
    if (!ReadRootKeys("qx.tab", &config->keys))
        return Fail(failure, failureSize, "字根表 %s 無法讀取或內容有誤！", "qx.tab");
    config->groups.count = 0;
    config->groups.namedRoots = 0;
    char key[16];
    if (HasSection(iniPath, "KEYS") &&
        !ReadRootGroups(iniPath, config->keys.count, &config->groups, key, sizeof key))
        return Fail(failure, failureSize, "INI檔中 [KEYS] 的 %s 有誤！", key);
    return TRUE;
}

void FreeGuideConfig(GuideConfig *config) {
    if (config->mainPicture != nullptr)
        GlobalFree(config->mainPicture);
    config->mainPicture = nullptr;
}
