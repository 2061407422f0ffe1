// keys_config.h - the lesson's section [KEYS] of QXTUT.INI: its pictures, its positions, the
// target time, the run's length, the groups of roots and the roots' characters.
#pragma once

#include <windows.h>

#include "lesson_settings.h"

#include "keys_lesson.h"

#include <string>
#include <vector>

// HLPfile holds at most 254 characters; the hand-back tail " /M:" and a signed handle follow.
constexpr int kKeysHelpValueSize = 255;
constexpr int kKeysHelpCommandSize = kKeysHelpValueSize + 32;

struct KeysConfig {
    char helpCommand[kKeysHelpCommandSize]; // F1's command line, the hand-back tail appended
    HGLOBAL mainPicture;                    // MainFile: the screen, drawn once into the back
    HGLOBAL endPicture;                     // EndFile: over the screen when a run has ended
    POINT keyboardPos;                      // KeyboardPos: the keyboard's top-left corner
    POINT rootPos;                          // RootPos: the root's glyph, drawn large
    int rootScale;                          // RootScale: how many times the glyph cell
    POINT namePos;                          // NamePos: the root's character
    POINT groupPos;                         // GroupPos: the groups unlocked so far
    POINT countPos;                         // CountPos: answers and misses of this run
    POINT messagePos;                       // MsgPos: the line that says what to do
    POINT speedPos;                         // SpeedPos: roots a minute, at the end
    POINT accuracyPos;                      // AccuracyPos: right answers in percent
    POINT slowPos;                          // SlowPos: the three slowest roots
    POINT coursePos;                        // CoursePos: the course line at the end
    BOOL showCourse;                        // CoursePos is given
    int messageSize;                        // MsgSize: height of the message font
    int targetMs;                           // TargetTime: a confident root's time, ms
    int runLength;                          // Answers: answers in a run
    std::vector<KeysGroup> groups;          // Groups, Group1 ... GroupN
    std::vector<WORD> rootNames;            // RootNames: Big5 character of root r at r - 1
    std::vector<std::string> notes;         // Note1 ... NoteN: each group's memory aid, Big5
};

// Reads [KEYS] from iniPath for a root table of rootCount roots, loading the pictures as their
// keys are read; the first failure stops the reading. Returns null when all is well, else the
// name of the key that is missing or wrong (the pictures loaded so far stay in config, to be
// released by FreeKeysConfig).
LPCSTR ReadKeysConfig(LPCSTR iniPath, int rootCount, KeysConfig *config);

// Frees the pictures.
void FreeKeysConfig(KeysConfig *config);
