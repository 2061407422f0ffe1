// fuzz_tool_support.h - what the fuzz targets share: the input as bytes and text, and a check that
// aborts with a message (a broken round trip is a fault, not an input error).
#pragma once

#include "tool.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace qxfuzz {

inline void require(bool condition, const char *what) {
    if (!condition) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

// The first byte chooses a direction or format; the rest is the input.
struct Input {
    unsigned selector = 0;
    qxtool::Bytes bytes;
    std::string text;
};

inline Input split(const uint8_t *data, size_t size) {
    Input in;
    if (size == 0)
        return in;
    in.selector = data[0];
    in.bytes.assign(data + 1, data + size);
    in.text.assign(in.bytes.begin(), in.bytes.end());
    return in;
}

} // namespace qxfuzz
