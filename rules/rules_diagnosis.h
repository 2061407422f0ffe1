// rules_diagnosis.h - which rule a wrong code broke: the typed keys of one example held against
// the ways a learner goes wrong, first match first, with a message that names the part and the
// codes.
#pragma once

#include "rules_format.h"

#include <functional>
#include <string>
#include <string_view>

enum class RulesMistake {
    none,      // the code is right
    tooLong,   // more than five codes
    headWhole, // the head's every root typed where it gives its first and last
    bodyFirst, // the body typed before the head
    enclosure, // what an enclosing shape encloses typed where the shape stands for it
    shape,     // an auxiliary shape taken for another root
    exception, // an exception typed as the rules would have it
    other,     // none of these: the worked decomposition says what is right
};

struct RulesDiagnosis {
    RulesMistake kind = RulesMistake::none;
    std::string message; // Big5, one line; empty when the code is right
};

// The name of the root on a key (Big5; empty when the pack names none).
using RootNamer = std::function<std::string(char key)>;

// The diagnosis of typed (key characters, any case) for the example, whose due answer is
// expected (its code, or its quick code where the lesson asks that).
RulesDiagnosis Diagnose(const qxrules::Example &example, std::string_view expected,
                        std::string_view typed, const RootNamer &names);
