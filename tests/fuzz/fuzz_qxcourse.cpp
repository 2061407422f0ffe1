// fuzz_qxcourse.cpp - the course compiler and decompiler, and the course file's reader.

#include "fuzz_tool_support.h"
#include "course_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    try {
        if (in.selector % 2 == 0) {
            qxtool::disassemble_course("fuzz.course", in.bytes);
        } else {
            const qxtool::Bytes bytes = qxtool::assemble_course("fuzz.txt", in.text);
            qxfuzz::require(
                qxtool::assemble_course("again", qxtool::disassemble_course("m", bytes)) == bytes,
                "compiled course round-trips");
        }
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
