// drill_config.h - the drill's section [QXDRL] of QXTUT.INI and its pictures. Where QXTUT.INI
// is, and the fonts, are the lessons' own (lesson_settings.h, lesson_font.h).
#pragma once

#include <windows.h>

#include "drill_hints.h"

constexpr int kPromptPictures = 6;
// HLPfile holds at most 254 characters; the hand-back tail " /M:" and a signed handle follow.
constexpr int kHelpValueSize = 255;
constexpr int kHelpCommandSize = kHelpValueSize + 32;
constexpr int kInputMethodSize = 32;

// Everything the configuration gives the drill; the pictures and the position file are data
// blocks held until the drill ends.
struct DrillConfig {
    char helpCommand[kHelpCommandSize]; // F1's command line; the hand-back tail is appended later
    char inputMethod[kInputMethodSize]; // [MAIN] InputMethod: the input method the pack teaches
    char keyLabels[kKeyLabelsSize];     // KeyLabels: the 30 keys' names, two bytes each
    HGLOBAL mainPicture;                // MainFile: the screen, drawn into the back buffer
    HGLOBAL finishPicture;              // MsgFile: over the window when a run has finished
    HGLOBAL startPicture;               // StartFile: while waiting for the first keystroke
    HGLOBAL promptPictures[kPromptPictures]; // Prompt0-5: under the cursor's character
    HGLOBAL positionFile;                    // PosFile: read whole, not interpreted
    RECT gridBox;                            // DlgBox
    LONG restoreArea[4];                     // GinnenBox: unused, top, width, height
    RECT scoreBox;                           // ScoreBox: repainted on every timer tick
    POINT tableHintPos;                      // Root1Pos
    POINT rootHintPos;                       // Root2Pos
    POINT timeLimitPos;                      // SetTimePos
    POINT elapsedPos;                        // TimerPos
    POINT countPos;                          // PlayWordPos
    POINT speedPos;                          // AvgWordPos
    POINT accuracyPos;                       // AccuracyPos: the finish's accuracy
    BOOL showsAccuracy;                      // the pack gives AccuracyPos
    RECT courseBox;                          // CourseBox: the finish's course line
    BOOL showsCourse;                        // the pack gives CourseBox
    RECT messageBox;                         // MsgBox: the finish comment, wrapped at word breaks
    int messageSize;                         // MsgSize: height of the message font
    int fontSize;                            // FontSize: height of the grid font and of a cell
    int columns;                             // grid columns, from DlgBox and FontSize
    int rows;                                // grid rows, even, from DlgBox and FontSize
};

// Reads the name of the pack's input method ([MAIN] InputMethod, 穹鍵 when absent) and the
// names of its keys (KeyLabels: 60 bytes, the labels "1^" ... "0v" when absent), then the
// keys of [QXDRL] in their order, loading each picture as its key is read and the
// position file after PosFile; the first failure stops the reading. A grid box and font size
// that leave no column or no pair of rows fail too. FALSE on failure (the pictures loaded so
// far stay in config, to be released by FreeDrillConfig).
BOOL ReadDrillConfig(LPCSTR iniPath, DrillConfig *config);

// Frees the pictures and the position file.
void FreeDrillConfig(DrillConfig *config);
