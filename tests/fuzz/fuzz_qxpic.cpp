// fuzz_qxpic.cpp - the picture-script assembler and disassembler: neither may crash, and what
// assembles disassembles and assembles again to the same bytes.

#include "fuzz_tool_support.h"
#include "image.h"
#include "picture_preview.h"
#include "picture_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const qxfuzz::Input in = qxfuzz::split(data, size);
    static const qxtool::Bytes bitmap = qxtool::encode_bmp(qxtool::Image(2, 2, 0x123456));
    const qxtool::FileLoader loader = [](const std::string &, const std::string &, int) {
        return bitmap;
    };
    try {
        if (in.selector % 4 == 2) {
            const qxtool::NamedFileLoader files = [](const std::string &) { return bitmap; };
            qxtool::preview_picture("fuzz.dat", in.bytes, files, "", qxtool::Image(64, 48),
                                    nullptr);
        } else if (in.selector % 2 == 0) {
            const qxtool::PictureDisassembly dis =
                qxtool::disassemble_picture("fuzz.dat", in.bytes, "f-");
            qxfuzz::require(!dis.text.empty(), "a disassembly has text");
        } else {
            const qxtool::Bytes bytes = qxtool::assemble_picture("fuzz.txt", in.text, loader);
            const qxtool::PictureDisassembly dis =
                qxtool::disassemble_picture("fuzz.dat", bytes, "f-");
            const qxtool::FileLoader from_dis = [&](const std::string &name, const std::string &,
                                                    int) {
                for (const auto &[file, data_] : dis.bitmaps)
                    if (file == name)
                        return data_;
                return qxtool::Bytes{};
            };
            qxfuzz::require(qxtool::assemble_picture("again.txt", dis.text, from_dis) == bytes,
                            "assembled picture round-trips");
        }
    } catch (const qxtool::InputError &) {
    }
    return 0;
}
