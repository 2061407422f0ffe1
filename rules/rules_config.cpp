/*
 * rules_config.cpp - the keys of [RULES] in their order, the picture and the rules file they
 * name.
 */

#include "rules_config.h"

#include "rules_file.h"

#include <cstring>

namespace {

constexpr char kSection[] = "RULES";

} // namespace

LPCSTR ReadRulesConfig(LPCSTR iniPath, RulesConfig *config) {
    *config = RulesConfig{};
    GetPrivateProfileStringA(kSection, "HLPfile", "", config->helpCommand, kRulesHelpValueSize,
                             iniPath);
    LessonSection reader{kSection, iniPath, {}};
    if (!reader.Picture("MainFile", &config->mainPicture))
        return "MainFile";
    const char *rulesFile = reader.String("RulesFile");
    if (!ReadRulesFile(rulesFile[0] != '\0' ? rulesFile : "RULES.DAT", &config->rules))
        return "RulesFile";
    if (LPCSTR failed = reader.Positions({
            {"TitlePos", &config->titlePos},
            {"PagePos", &config->pagePos},
            {"WorkedPos", &config->workedPos},
            {"CharPos", &config->charPos},
            {"TypedPos", &config->typedPos},
            {"PartsPos", &config->partsPos},
            {"CountPos", &config->countPos},
            {"MsgPos", &config->messagePos},
        }))
        return failed;
    if (!reader.Text("CharFace", "標楷體", config->charFace, sizeof config->charFace))
        return "CharFace";
    if (!reader.Number("CharSize", 96, 16, 200, &config->charSize))
        return "CharSize";
    if (!reader.Number("GlyphScale", 2, 1, 4, &config->glyphScale))
        return "GlyphScale";
    if (!reader.Number("MsgSize", 16, 8, 64, &config->messageSize))
        return "MsgSize";
    if (!reader.Number("Characters", 10, 1, 200, &config->runLength))
        return "Characters";
    if (!reader.Number("GoalWindow", 10, 1, 50, &config->goalWindow))
        return "GoalWindow";
    if (!reader.Number("GoalRight", 8, 1, config->goalWindow, &config->goalRight))
        return "GoalRight";
    return nullptr;
}

void FreeRulesConfig(RulesConfig *config) {
    if (config->mainPicture != nullptr)
        GlobalFree(config->mainPicture);
    config->mainPicture = nullptr;
}
