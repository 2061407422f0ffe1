// split_config.h - the lesson's section [SPLIT] of QXTUT.INI: its pictures, the text its new
// characters come from, its positions and sizes, the run's length.
#pragma once

#include <windows.h>

#include "lesson_settings.h"
#include "rules_format.h"

#include <vector>

// HLPfile holds at most 254 characters; the hand-back tail " /M:" and a signed handle follow.
constexpr int kSplitHelpValueSize = 255;
constexpr int kSplitHelpCommandSize = kSplitHelpValueSize + 32;
constexpr int kSplitFaceSize = 32;

struct SplitConfig {
    char helpCommand[kSplitHelpCommandSize]; // F1's command line, the hand-back tail appended
    HGLOBAL mainPicture;                     // MainFile: the screen, drawn once into the back
    HGLOBAL endPicture;                      // EndFile: over the screen when a run has ended
    char textFile[100];                      // TextFile: where new characters come from
    std::vector<WORD> source;                // its characters with roots, in order of use
    POINT charPos;                           // CharPos: the character's top-left corner
    POINT slotPos;                           // SlotPos: the first root's slot
    POINT helpPos;                           // HelpPos: the help box's proposed corner
    POINT countPos;                          // CountPos: characters and misses of this run
    POINT learnedPos;                        // LearnedPos: characters learned so far
    POINT messagePos;                        // MsgPos: the line that says what to do
    POINT summaryPos;                        // SummaryPos: the run's figures, at the end
    POINT missPos;                           // MissPos: the characters missed, at the end
    POINT coursePos;                         // CoursePos: the course line at the end
    BOOL showCourse;                         // CoursePos is given
    char charFace[kSplitFaceSize];           // CharFace: the character's face
    int charSize;                            // CharSize: its height in pixels
    int slotScale;                           // SlotScale: a slot's glyph, times its cell
    int messageSize;                         // MsgSize: height of the message font
    int runLength;                           // Characters: characters in a run
    int newAtOnce;                           // NewChars: new characters taken in at a time
    qxrules::RulesFile rules; // RulesFile (optional): the rules lesson's examples, whose parts
                              // a wrong key's hint names; none when it does not read
};

// Reads [SPLIT] from iniPath, loading the pictures and the text as their keys are read; the
// first failure stops the reading. Returns null when all is well, else the name of the key
// that is missing or wrong (what was loaded so far stays in config, for FreeSplitConfig).
LPCSTR ReadSplitConfig(LPCSTR iniPath, SplitConfig *config);

// Frees the pictures.
void FreeSplitConfig(SplitConfig *config);

// The double-byte characters of a Big5 text in order, each once, that the root table gives
// roots. FALSE when the file cannot be read.
BOOL ReadSplitSource(LPCSTR path, std::vector<WORD> *characters);
