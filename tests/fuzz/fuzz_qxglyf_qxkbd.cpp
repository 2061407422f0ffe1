// fuzz_qxglyf_qxkbd.cpp - the readers of the glyph sheet, the keyboard, the hands and BMP/PNG
// images.

#include "fuzz_tool_support.h"
#include "glyph_sheet.h"
#include "image.h"
#include "keyboard_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    try {
        switch (in.selector % 5) {
        case 0: {
            // Fields the library does not read (reserved bytes, padding bits) need not survive,
            // but what the tool writes must read back to itself.
            const qxtool::Bytes canonical =
                qxtool::encode_sheet(qxtool::decode_sheet("fuzz.dat", in.bytes));
            qxfuzz::require(qxtool::encode_sheet(qxtool::decode_sheet("again", canonical)) ==
                                canonical,
                            "a written glyph sheet reads back to itself");
            break;
        }
        case 1: {
            const qxtool::Bytes canonical =
                qxtool::encode_keyboard(qxtool::decode_keyboard("fuzz.kbd", in.bytes));
            qxfuzz::require(qxtool::encode_keyboard(qxtool::decode_keyboard("again", canonical)) ==
                                canonical,
                            "a written keyboard reads back to itself");
            break;
        }
        case 2: {
            const qxtool::Bytes canonical =
                qxtool::encode_hands(qxtool::decode_hands("fuzz.hand", in.bytes));
            qxfuzz::require(qxtool::encode_hands(qxtool::decode_hands("again", canonical)) ==
                                canonical,
                            "written hands read back to themselves");
            break;
        }
        case 3:
            qxtool::check_bmp_file(in.bytes);
            qxtool::decode_bmp("fuzz.bmp", in.bytes);
            break;
        default:
            qxtool::decode_png("fuzz.png", in.bytes);
            break;
        }
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
