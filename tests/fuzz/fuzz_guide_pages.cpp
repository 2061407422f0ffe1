// Fuzz target: any bytes as the help program's page file, read and every line of every page
// walked.

#include "guide_pages.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::string path =
        (std::filesystem::temp_directory_path() / "qxfuzz-pages.hlp").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    GuidePages pages;
    if (!LoadGuidePages(path.c_str(), &pages))
        return 0;
    // Every string lies inside the file's bytes and ends there; pages may share bytes (two
    // offsets naming one page), so the strings' lengths need not add up to at most the file.
    const char *begin = pages.bytes.data();
    const char *end = begin + pages.bytes.size();
    const auto inside = [&](const char *text) {
        const auto at = reinterpret_cast<std::uintptr_t>(text);
        if (at < reinterpret_cast<std::uintptr_t>(begin) ||
            at >= reinterpret_cast<std::uintptr_t>(end))
            return *text == '\0'; // an empty string of the program's own
        return std::memchr(text, '\0', static_cast<size_t>(end - text)) != nullptr;
    };
    for (const GuidePage &page : pages.pages) {
        if (!inside(page.name) || !inside(page.title))
            std::abort();
        for (const PageLine &line : page.lines)
            if (!inside(line.first) || !inside(line.second))
                std::abort();
    }
    return 0;
}
