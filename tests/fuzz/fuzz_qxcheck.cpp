// fuzz_qxcheck.cpp - qxcheck's own readers: Comment, practice texts, setup.dat and the drill's
// positions and boxes.

#include "fuzz_tool_support.h"
#include "package_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    std::vector<std::string> warnings;
    long total = 0;
    std::vector<int> numbers;
    switch (in.selector % 4) {
    case 0:
        qxtool::check_comment(in.bytes);
        break;
    case 1:
        qxtool::check_practice_text(in.bytes, warnings);
        break;
    case 2:
        qxtool::check_setup_script(in.bytes, total);
        break;
    default:
        if (qxtool::parse_drill_numbers(in.text, 2 + 2 * (in.text.size() % 2), numbers))
            qxfuzz::require(numbers.size() == 2 + 2 * (in.text.size() % 2),
                            "a parsed value has its numbers");
        break;
    }
    return 0;
}
