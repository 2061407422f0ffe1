// fuzz_qxtab.cpp - the root table and hint table, binary and text.

#include "fuzz_tool_support.h"
#include "root_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    static const qxtool::RootSet roots =
        qxtool::parse_roots("roots", "日 1- A\n月 5v B\n木 3- D\n");
    try {
        switch (in.selector % 4) {
        case 0: {
            const qxtool::RootTable table = qxtool::read_root_table("fuzz.tab", in.bytes);
            const qxtool::RootSet names = qxtool::named_roots(
                table, qxtool::numbered_roots(static_cast<unsigned>(table.roots.size())));
            qxtool::format_characters(table, names);
            break;
        }
        case 1: {
            const qxtool::Bytes bytes =
                qxtool::build_root_table(qxtool::parse_characters("fuzz.txt", in.text, roots));
            const qxtool::RootTable table = qxtool::read_root_table("t", bytes);
            const qxtool::RootSet names = qxtool::named_roots(table, roots);
            const qxtool::RootSet again = qxtool::parse_roots("r", qxtool::format_roots(names));
            qxfuzz::require(qxtool::build_root_table(qxtool::parse_characters(
                                "c", qxtool::format_characters(table, names), again)) == bytes,
                            "root table round-trips");
            break;
        }
        case 2:
            qxtool::format_hints(qxtool::read_hint_table("fuzz.hints", in.bytes),
                                 qxtool::numbered_roots(255));
            break;
        default: {
            const qxtool::Bytes bytes =
                qxtool::build_hint_table(qxtool::parse_hints("fuzz.txt", in.text, roots));
            qxfuzz::require(
                qxtool::build_hint_table(qxtool::parse_hints(
                    "h", qxtool::format_hints(qxtool::read_hint_table("t", bytes), roots),
                    roots)) == bytes,
                "hint table round-trips");
            break;
        }
        }
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
