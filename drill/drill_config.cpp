/*
 * drill_config.cpp - the drill's configuration: the keys of [QXDRL] in their order, the
 * pictures they name, and the fonts made from the system's fixed font.
 */

#include "drill_config.h"
#include "drill_files.h"
#include "drill_grid.h"

#include "qxhost.h"
#include "qxshare.h"

#include <cstring>

namespace {

constexpr char kSection[] = "QXDRL";
constexpr DWORD kValueSize = 100; // 99 characters and the NUL
constexpr int kDefaultSize = 16;

struct Reader {
    LPCSTR ini;
    char value[kValueSize];

    LPCSTR String(LPCSTR key) {
        GetPrivateProfileStringA(kSection, key, "", value, kValueSize, ini);
        return value;
    }
    BOOL Picture(LPCSTR key, HGLOBAL *picture) {
        *picture = LoadDat(String(key));
        return *picture != nullptr;
    }
    BOOL Box(LPCSTR key, RECT *box) { return ParseScreenBox(String(key), box); }
    BOOL Position(LPCSTR key, POINT *point) { return ParseScreenPosition(String(key), point); }
    BOOL Size(LPCSTR key, int *size) {
        *size = static_cast<int>(GetPrivateProfileIntA(kSection, key, kDefaultSize, ini));
        return *size != 0;
    }
};

BOOL ReadArea(Reader &reader, LONG *area) {
    RECT box{};
    if (!reader.Box("GinnenBox", &box))
        return FALSE;
    area[0] = box.left;
    area[1] = box.top;
    area[2] = box.right;
    area[3] = box.bottom;
    return TRUE;
}

} // namespace

BOOL ConfigPath(LPSTR path, UINT size) {
    char directory[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof directory, directory);
    if (length == 0 || length >= sizeof directory)
        return FALSE;
    return QxHostJoinPath(path, size, directory, "QXTUT.INI");
}

BOOL ReadDrillConfig(LPCSTR iniPath, DrillConfig *config) {
    *config = DrillConfig{};
    GetPrivateProfileStringA("MAIN", "InputMethod", "穹鍵", config->inputMethod, kInputMethodSize,
                             iniPath);
    GetPrivateProfileStringA(kSection, "HLPfile", "", config->helpCommand, kHelpValueSize, iniPath);
    // Labels of another length would name the wrong keys: the configuration is at fault.
    if (GetPrivateProfileStringA(kSection, "KeyLabels", kDefaultKeyLabels, config->keyLabels,
                                 kKeyLabelsSize, iniPath) != kKeyLabelsSize - 1)
        return FALSE;
    Reader reader{iniPath, {}};
    if (!reader.Picture("MainFile", &config->mainPicture) ||
        !reader.Picture("MsgFile", &config->finishPicture) ||
        !reader.Picture("StartFile", &config->startPicture))
        return FALSE;
    for (int i = 0; i < kPromptPictures; ++i) {
        char key[] = "Prompt0";
        key[6] = static_cast<char>('0' + i);
        if (!reader.Picture(key, &config->promptPictures[i]))
            return FALSE;
    }
    config->positionFile = LoadPositionFile(reader.String("PosFile"));
    const BOOL read =
        config->positionFile != nullptr && reader.Box("DlgBox", &config->gridBox) &&
        ReadArea(reader, config->restoreArea) && reader.Box("ScoreBox", &config->scoreBox) &&
        reader.Position("Root1Pos", &config->tableHintPos) &&
        reader.Position("Root2Pos", &config->rootHintPos) &&
        reader.Position("SetTimePos", &config->timeLimitPos) &&
        reader.Position("TimerPos", &config->elapsedPos) &&
        reader.Position("PlayWordPos", &config->countPos) &&
        reader.Position("AvgWordPos", &config->speedPos) &&
        reader.Box("MsgBox", &config->messageBox) && reader.Size("MsgSize", &config->messageSize) &&
        reader.Size("FontSize", &config->fontSize);
    // Optional: a pack without it shows no accuracy at the finish.
    config->showsAccuracy = read && reader.Position("AccuracyPos", &config->accuracyPos);
    // Optional too: where the finish says how the learner stands in the course.
    config->showsCourse = read && reader.Box("CourseBox", &config->courseBox);
    return read && GridSize(config->gridBox, config->fontSize, &config->columns, &config->rows);
}

void FreeDrillConfig(DrillConfig *config) {
    HGLOBAL *blocks[] = {&config->mainPicture, &config->finishPicture, &config->startPicture,
                         &config->positionFile};
    for (HGLOBAL *block : blocks) {
        if (*block != nullptr)
            GlobalFree(*block);
        *block = nullptr;
    }
    for (HGLOBAL &prompt : config->promptPictures) {
        if (prompt != nullptr)
            GlobalFree(prompt);
        prompt = nullptr;
    }
}

HFONT CreateDrillFont(LPCSTR face, int height) {
    LOGFONTA font{};
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof font, &font);
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    font.lfFaceName[LF_FACESIZE - 1] = '\0';
    font.lfHeight = height;
    font.lfWidth = height / 2;
    return CreateFontIndirectA(&font);
}
