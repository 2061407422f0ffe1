// rules_run.h - the state of one run of the rules lesson, shared by the window procedure, the
// painting and the record. A run teaches one rule: its page, then its characters.
#pragma once

#include <windows.h>

#include "rules_diagnosis.h"
#include "rules_format.h"

#include <string>
#include <vector>

// page: the rule's page; asking: a character waits for its code; answered: the answer is
// judged and shown; finished: the run's figures.
enum class RulesState { page, asking, answered, finished };

constexpr size_t kRulesMostTyped = 8; // keys a learner may type for one character

struct RulesAnswer {
    int example;          // index in the rule's examples
    std::string ch;       // the character (Big5)
    std::string expected; // the code due
    std::string given;    // the code typed (upper case)
    RulesMistake kind;    // none when right
    DWORD ms;             // from the character shown to the answer
};

struct RulesRun {
    RulesState state = RulesState::page;
    int rule = 0;             // the rule of this run
    int example = -1;         // the example asked
    std::string typed;        // keys typed for it (upper case)
    RulesDiagnosis diagnosis; // of the last answer
    DWORD askTick = 0;        // when the character was shown
    DWORD startTick = 0;      // when the run's first character was shown
    DWORD endTick = 0;        // when its last answer was given
    BOOL inputMethod = FALSE; // input-method text arrived for the character asked
    BYTE pendingLead = 0;     // lead byte of input-method text whose trail byte is due
    BOOL goalReached = FALSE; // an answer of this run reached the rule's goal
    std::vector<RulesAnswer> answers;
    BOOL recorded = FALSE; // the run's entries are in the learner's record
};

// The code the lesson asks for an example of a rule: its quick code where the rule teaches
// quick codes, else its code.
inline std::string DueCode(const qxrules::Rule &rule, const qxrules::Example &example) {
    return rule.id == "quick" ? qxrules::QuickCode(example.code) : example.code;
}

inline int WrongCount(const RulesRun &run) {
    int wrong = 0;
    for (const RulesAnswer &a : run.answers)
        wrong += a.kind != RulesMistake::none;
    return wrong;
}

// The name the record gives a mistake kind.
inline const char *MistakeName(RulesMistake kind) {
    switch (kind) {
    case RulesMistake::none:
        return "right";
    case RulesMistake::tooLong:
        return "too-long";
    case RulesMistake::headWhole:
        return "head-whole";
    case RulesMistake::bodyFirst:
        return "body-first";
    case RulesMistake::enclosure:
        return "enclosure";
    case RulesMistake::shape:
        return "shape";
    case RulesMistake::exception:
        return "exception";
    case RulesMistake::other:
        break;
    }
    return "other";
}
