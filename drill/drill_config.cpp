/*
 * drill_config.cpp - the drill's configuration: the keys of [QXDRL] in their order and the
 * pictures they name, read through the lessons' section reader.
 */

#include "drill_config.h"
#include "drill_files.h"
#include "drill_grid.h"

#include "lesson_settings.h"
#include "qxshare.h"

namespace {

constexpr char kSection[] = "QXDRL";
constexpr int kDefaultSize = 16;

// The drill's boxes and positions are read as its own parser reads them (numbers and blanks
// around them), its sizes as GetPrivateProfileInt reads them.
BOOL Box(LessonSection &reader, LPCSTR key, RECT *box) {
    return ParseScreenBox(reader.String(key), box);
}

BOOL Position(LessonSection &reader, LPCSTR key, POINT *point) {
    return ParseScreenPosition(reader.String(key), point);
}

BOOL Size(const LessonSection &reader, LPCSTR key, int *size) {
    *size = static_cast<int>(GetPrivateProfileIntA(kSection, key, kDefaultSize, reader.ini));
    return *size != 0;
}

BOOL ReadArea(LessonSection &reader, LONG *area) {
    RECT box{};
    if (!Box(reader, "GinnenBox", &box))
        return FALSE;
    area[0] = box.left;
    area[1] = box.top;
    area[2] = box.right;
    area[3] = box.bottom;
    return TRUE;
}

} // namespace

BOOL ReadDrillConfig(LPCSTR iniPath, DrillConfig *config) {
    *config = DrillConfig{};
    GetPrivateProfileStringA("MAIN", "InputMethod", "穹鍵", config->inputMethod, kInputMethodSize,
                             iniPath);
    LessonSection reader{kSection, iniPath, {}};
    reader.HelpCommand(config->helpCommand, kHelpValueSize);
    // Labels of another length would name the wrong keys: the configuration is at fault.
    if (GetPrivateProfileStringA(kSection, "KeyLabels", kDefaultKeyLabels, config->keyLabels,
                                 kKeyLabelsSize, iniPath) != kKeyLabelsSize - 1)
        return FALSE;
    if (reader.Pictures({{"MainFile", &config->mainPicture},
                         {"MsgFile", &config->finishPicture},
                         {"StartFile", &config->startPicture}}) != nullptr)
        return FALSE;
    for (int i = 0; i < kPromptPictures; ++i) {
        char key[] = "Prompt0";
        key[6] = static_cast<char>('0' + i);
        if (!reader.Picture(key, &config->promptPictures[i]))
            return FALSE;
    }
    config->positionFile = LoadPositionFile(reader.String("PosFile"));
    const BOOL read = config->positionFile != nullptr && Box(reader, "DlgBox", &config->gridBox) &&
                      ReadArea(reader, config->restoreArea) &&
                      Box(reader, "ScoreBox", &config->scoreBox) &&
                      Position(reader, "Root1Pos", &config->tableHintPos) &&
                      Position(reader, "Root2Pos", &config->rootHintPos) &&
                      Position(reader, "SetTimePos", &config->timeLimitPos) &&
                      Position(reader, "TimerPos", &config->elapsedPos) &&
                      Position(reader, "PlayWordPos", &config->countPos) &&
                      Position(reader, "AvgWordPos", &config->speedPos) &&
                      Box(reader, "MsgBox", &config->messageBox) &&
                      Size(reader, "MsgSize", &config->messageSize) &&
                      Size(reader, "FontSize", &config->fontSize);
    // Optional: a pack without it shows no accuracy at the finish.
    config->showsAccuracy = read && Position(reader, "AccuracyPos", &config->accuracyPos);
    // Optional too: where the finish says how the learner stands in the course.
    config->showsCourse = read && Box(reader, "CourseBox", &config->courseBox);
    return read && GridSize(config->gridBox, config->fontSize, &config->columns, &config->rows);
}

void FreeDrillConfig(DrillConfig *config) {
    FreeLessonBlocks({&config->mainPicture, &config->finishPicture, &config->startPicture,
                      &config->positionFile});
    for (HGLOBAL &prompt : config->promptPictures)
        FreeLessonBlocks({&prompt});
}
