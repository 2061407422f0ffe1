// fuzz_qxmenu.cpp - the menu-file compiler and decompiler.

#include "fuzz_tool_support.h"
#include "menu_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    try {
        if (in.selector % 2 == 0) {
            qxtool::disassemble_menu("fuzz.menu", in.bytes);
        } else {
            const qxtool::Bytes bytes = qxtool::assemble_menu("fuzz.txt", in.text);
            qxfuzz::require(qxtool::assemble_menu("again", qxtool::disassemble_menu("m", bytes)) ==
                                bytes,
                            "compiled menu round-trips");
        }
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
