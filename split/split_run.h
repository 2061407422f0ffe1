// split_run.h - the state of one run of the lesson, shared by the window procedure, the
// painting and the record.
#pragma once

#include <windows.h>

#include "split_queue.h"

#include "qxshare.h"

#include <algorithm>
#include <string>
#include <vector>

enum class SplitState { asking, pausing, finished };

// What the message line says.
enum class SplitMessage { type, wrongKey, helpBox, inputMethod, done };

// One character answered.
struct SplitAnswer {
    WORD ch;
    std::string expected; // the key characters of its roots, in order
    std::string given;    // every key pressed for it, wrong ones included (upper case)
    int hints;            // 0 none, 1 a root's outline, 2 the help box
    DWORD ms;             // from the character shown to its last root typed
    BYTE firstWrong;      // the first wrong key pressed, 0 for none
};

inline SplitOutcome OutcomeOf(int hints) {
    return hints == 0   ? SplitOutcome::clean
           : hints == 1 ? SplitOutcome::hinted
                        : SplitOutcome::missed;
}

struct SplitRun {
    SplitState state = SplitState::asking;
    WORD ch = 0;         // the character asked
    RootInfo roots = {}; // its roots and keys
    int typed = 0;       // its roots typed right so far
    int hints = 0;       // hints it has needed
    int outline = -1;    // the slot whose root is shown in outline, -1 for none
    std::string given;   // keys pressed for it
    BYTE firstWrong = 0; // the first wrong key pressed for it
    DWORD askTick = 0;   // GetTickCount when it was shown
    DWORD startTick = 0; // when the run's first character was shown
    DWORD endTick = 0;   // when its last character was done
    SplitMessage message = SplitMessage::type;
    BYTE pendingLead = 0; // lead byte of input-method text whose trail byte is to come
    std::vector<SplitAnswer> answers;
    BOOL recorded = FALSE;  // the run's entries are in the learner's record
    std::string courseLine; // Big5: where the learner stands in the course, once recorded
};

inline int MissedCount(const SplitRun &run) {
    return static_cast<int>(std::count_if(run.answers.begin(), run.answers.end(),
                                          [](const SplitAnswer &a) { return a.hints >= 2; }));
}
