// rules_config.h - the lesson's section [RULES] of QXTUT.INI: its picture, the rules file, its
// positions and sizes, the run's length and each rule's goal.
#pragma once

#include <windows.h>

#include "lesson_settings.h"
#include "rules_format.h"

// HLPfile holds at most 254 characters; the hand-back tail " /M:" and a signed handle follow.
constexpr int kRulesHelpValueSize = 255;
constexpr int kRulesHelpCommandSize = kRulesHelpValueSize + 32;
constexpr int kRulesFaceSize = 32;

struct RulesConfig {
    char helpCommand[kRulesHelpCommandSize]; // F1's command line, the hand-back tail appended
    HGLOBAL mainPicture;                     // MainFile: the screen, drawn once into the back
    qxrules::RulesFile rules;                // RulesFile: the rules and their examples
    POINT titlePos;                          // TitlePos: the rule's name and heading
    POINT pagePos;                           // PagePos: the first line of its page
    POINT workedPos;                         // WorkedPos: the worked examples of the page
    POINT charPos;                           // CharPos: the character asked, top-left
    POINT typedPos;                          // TypedPos: the keys typed so far
    POINT partsPos;                          // PartsPos: the parts with their codes
    POINT countPos;                          // CountPos: the rule's progress
    POINT messagePos;                        // MsgPos: the line that says what to do
    char charFace[kRulesFaceSize];           // CharFace: the character's face
    int charSize;                            // CharSize: its height in pixels
    int glyphScale;                          // GlyphScale: a part's root glyphs, times a cell
    int messageSize;                         // MsgSize: height of the texts
    int runLength;                           // Characters: characters in a run
    int goalRight;                           // GoalRight: right answers among ...
    int goalWindow;                          // GoalWindow: ... the last so many reach the goal
};

// Reads [RULES] from iniPath, loading the picture and the rules file as their keys are read;
// the first failure stops the reading. Null when all is well, else the name of the key that
// is missing or wrong (what was loaded so far stays in config, for FreeRulesConfig).
LPCSTR ReadRulesConfig(LPCSTR iniPath, RulesConfig *config);

void FreeRulesConfig(RulesConfig *config);
