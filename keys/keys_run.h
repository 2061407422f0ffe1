// keys_run.h - the state of one run of the lesson, shared by the window procedure, the painting
// and the record.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// introducing: a group's roots shown on the keyboard before its first question.
enum class KeysState { introducing, asking, showing, finished };

// What the message line says.
enum class KeysMessage { press, miss, unlocked, inputMethod };

struct KeysAnswer {
    int root;     // the root asked
    BYTE pressed; // the key character pressed (upper case for a letter)
    DWORD ms;     // from the root shown to the key pressed
    BOOL right;
};

struct KeysRun {
    KeysState state = KeysState::asking;
    int root = 0;        // the root asked now
    int introGroup = -1; // the group shown while introducing
    DWORD askTick = 0;   // GetTickCount when it was shown
    DWORD startTick = 0; // when the run's first root was shown
    DWORD endTick = 0;   // when its last answer came
    BYTE keyLabel = 0;   // the key the pair shows (the right key), 0 for none
    BYTE wrongLabel = 0; // the key pressed by mistake, marked; 0 for none
    int phase = 0;       // of the key pair: even shows it pressed, odd as it is
    int phasesLeft = 0;  // timer ticks until the next root
    KeysMessage message = KeysMessage::press;
    BYTE pendingLead = 0; // lead byte of input-method text whose trail byte is to come
    std::vector<KeysAnswer> answers;
    BOOL recorded = FALSE;  // the run's entry is in the learner's record
    std::string courseLine; // Big5: where the learner stands in the course, once recorded
};

// The figures of a finished run.
struct KeysFigures {
    DWORD rootsPerMinute; // tenths
    DWORD accuracy;       // tenths of a percent
    int slowRoots[3];     // the roots struggled with most: most missed, then slowest; 0 for none
    DWORD slowMisses[3];  // their misses
    DWORD slowMs[3];      // the mean time of their right answers, 0 when none was right
};

KeysFigures RunFigures(const KeysRun &run);
