// fuzz_qxrules.cpp - the rules compiler and the reader of the compiled rules file. An even first
// byte reads the input as a compiled file (then every example's check must end without fault);
// an odd one compiles it as a source against a small table, and what compiles must read back
// and be sound.

#include "fuzz_tool_support.h"
#include "rules_format.h"
#include "rules_text.h"

#include "big5.h"

namespace {

// 茅 TNIH, 明 AB, 國 WIRM.
std::map<unsigned, std::string> Table() {
    std::map<unsigned, std::string> codes;
    for (const auto &[utf8, code] : {std::pair{"茅", "TNIH"}, {"明", "AB"}, {"國", "WIRM"}}) {
        const std::string big5 = qxtool::big5_from_utf8("t", 0, utf8);
        codes[qxtool::ch2no(static_cast<unsigned char>(big5[0]),
                            static_cast<unsigned char>(big5[1]))] = code;
    }
    return codes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    static const std::map<unsigned, std::string> table = Table();
    if (in.selector % 2 == 0) {
        qxrules::RulesFile file;
        std::string error;
        if (qxrules::ParseRules(in.text, &file, &error))
            qxtool::check_rules_against(file, table);
        return 0;
    }
    try {
        const qxtool::RulesBuild build =
            qxtool::build_rules("fuzz.txt", in.text, table, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", 'X');
        qxrules::RulesFile file;
        std::string error;
        qxfuzz::require(qxrules::ParseRules(build.file, &file, &error), "compiled rules read back");
        qxfuzz::require(qxtool::check_rules_against(file, table).empty(),
                        "compiled rules are sound");
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
