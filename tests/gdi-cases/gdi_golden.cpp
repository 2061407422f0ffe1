// gdi_golden.cpp - turns a gdi_cases pixel stream into one PNG golden per case:
//   gdi_golden STREAM DIRECTORY --graphics   the cases that do not depend on fonts
//   gdi_golden STREAM DIRECTORY --text       the text cases
#include "case_stream.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv) {
    if (argc != 4 ||
        (std::strcmp(argv[3], "--graphics") != 0 && std::strcmp(argv[3], "--text") != 0)) {
        std::fprintf(stderr, "usage: gdi_golden STREAM DIRECTORY --graphics|--text\n");
        return 2;
    }
    const bool text = std::strcmp(argv[3], "--text") == 0;
    const auto images = gdi_cases::read_stream(argv[1]);
    if (!images) {
        std::fprintf(stderr, "gdi_golden: %s is no gdi_cases stream\n", argv[1]);
        return 1;
    }
    int written = 0;
    for (const auto &image : *images) {
        if (image.text != text)
            continue;
        const std::string path = std::string(argv[2]) + "/" + image.name + ".png";
        if (!gdi_cases::write_png(path, image)) {
            std::fprintf(stderr, "gdi_golden: cannot write %s\n", path.c_str());
            return 1;
        }
        ++written;
    }
    std::printf("gdi_golden: %d goldens in %s\n", written, argv[2]);
    return 0;
}
