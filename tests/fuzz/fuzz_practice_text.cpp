// Fuzz target: any bytes as a practice text, loaded, shuffled and drawn from past its end.

#include "qxshare.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // Every message box is answered at once on the headless backend with its log.
    static const std::string path = [] {
        setenv("QX_BACKEND", "headless", 1);
        setenv("QX_MSGBOX_LOG", "/dev/null", 1);
        return (std::filesystem::temp_directory_path() / "qxfuzz-text.txt").string();
    }();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const HGLOBAL list = LoadChinaWord(path.c_str());
    if (list == nullptr)
        return 0;
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(list));
    const unsigned count = bytes[0] | bytes[1] << 8;
    GlobalUnlock(list);
    if (size > 0 && (data[0] & 1) != 0)
        RandChinaWord(list);
    for (unsigned i = 0; i < count + 3 && i < 70000; ++i) {
        GetChinaWord(list);
        GetWord(list);
    }
    GlobalFree(list);
    return 0;
}
