// rc_fixture.h - compiling resource scripts from memory in tests, and building the icon and
// cursor files they name.
#pragma once

#include "rc_compile.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rc_fixture {

using Files = std::map<std::string, std::string>;

inline qxrc::SourceOptions memory_options(const Files &files) {
    qxrc::SourceOptions options;
    options.system_include_dir = QX_INCLUDE_DIR;
    options.reader = [files](const std::string &path) -> std::optional<std::string> {
        const auto found = files.find(path);
        if (found != files.end())
            return found->second;
        if (path.rfind(QX_INCLUDE_DIR, 0) == 0)
            return qxrc::disk_reader()(path);
        return std::nullopt;
    };
    return options;
}

// Compiles files["t.rc"] (or main) with the other files beside it.
inline qxrc::Compiled compile(const Files &files, const std::string &main = "t.rc") {
    return qxrc::compile_script(main, memory_options(files));
}

inline qxrc::Compiled compile(const std::string &script) {
    return compile(Files{{"t.rc", script}});
}

inline const qxrc::Resource *find(const qxrc::Compiled &compiled, uint16_t type,
                                  const qxrc::NameOrOrdinal &name) {
    for (const auto &resource : compiled.resources) {
        if (resource.type == qxrc::NameOrOrdinal::of(type) && resource.name == name)
            return &resource;
    }
    return nullptr;
}

inline void put16(std::string &out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
inline void put32(std::string &out, uint32_t v) {
    put16(out, static_cast<uint16_t>(v & 0xFFFF));
    put16(out, static_cast<uint16_t>(v >> 16));
}

// A DIB as icons store it: header with twice the height, palette, colour rows bottom-up, then
// the AND mask. Colour index / value of pixel (x, y) is pixel(x, y); mask bit set where
// mask(x, y).
template <typename Pixel, typename Mask>
std::string icon_dib(int width, int height, int bits, Pixel pixel, Mask mask) {
    std::string out;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(height * 2));
    put16(out, 1);
    put16(out, static_cast<uint16_t>(bits));
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    if (bits <= 8) {
        for (int i = 0; i < (1 << bits); ++i)
            put32(out, static_cast<uint32_t>(i) * 0x00010203u); // colour i = 0x00(i)(2i)(3i) as BGR
    }
    const int xor_stride = ((width * bits + 31) / 32) * 4;
    const int and_stride = ((width + 31) / 32) * 4;
    for (int row = height - 1; row >= 0; --row) {
        std::string line(static_cast<size_t>(xor_stride), '\0');
        for (int x = 0; x < width; ++x) {
            const uint32_t v = pixel(x, row);
            if (bits <= 8) {
                const int bit = x * bits;
                line[static_cast<size_t>(bit / 8)] = static_cast<char>(
                    static_cast<unsigned char>(line[static_cast<size_t>(bit / 8)]) |
                    (v << (8 - bits - bit % 8)));
            } else {
                for (int b = 0; b < bits / 8; ++b)
                    line[static_cast<size_t>(x * bits / 8 + b)] =
                        static_cast<char>((v >> (8 * b)) & 0xFF);
            }
        }
        out += line;
    }
    for (int row = height - 1; row >= 0; --row) {
        std::string line(static_cast<size_t>(and_stride), '\0');
        for (int x = 0; x < width; ++x) {
            if (mask(x, row))
                line[static_cast<size_t>(x / 8)] =
                    static_cast<char>(static_cast<unsigned char>(line[static_cast<size_t>(x / 8)]) |
                                      (0x80 >> (x % 8)));
        }
        out += line;
    }
    return out;
}

struct FileImage {
    int width;
    int height;
    int colors;
    uint16_t field4; // planes, or the cursor's hot spot x
    uint16_t field6; // bit count, or the hot spot y
    std::string dib;
};

// An .ico (type 1) or .cur (type 2) file of the images.
inline std::string icon_file(uint16_t type, const std::vector<FileImage> &images) {
    std::string out;
    put16(out, 0);
    put16(out, type);
    put16(out, static_cast<uint16_t>(images.size()));
    size_t offset = 6 + 16 * images.size();
    for (const auto &image : images) {
        out += static_cast<char>(image.width & 0xFF);
        out += static_cast<char>(image.height & 0xFF);
        out += static_cast<char>(image.colors);
        out += '\0';
        put16(out, image.field4);
        put16(out, image.field6);
        put32(out, static_cast<uint32_t>(image.dib.size()));
        put32(out, static_cast<uint32_t>(offset));
        offset += image.dib.size();
    }
    for (const auto &image : images)
        out += image.dib;
    return out;
}

// A small 4-bit 32x32 icon, a 8-bit 16x16 one, and a 1-bit cursor with its hot spot at (5, 7).
inline std::string sample_icon() {
    return icon_file(
        1, {{32, 32, 16, 0, 0,
             icon_dib(
                 32, 32, 4, [](int x, int y) { return static_cast<uint32_t>((x + y) % 16); },
                 [](int x, int) { return x >= 30; })},
            {16, 16, 0, 1, 8,
             icon_dib(
                 16, 16, 8, [](int x, int) { return static_cast<uint32_t>(x * 10); },
                 [](int, int y) { return y == 0; })}});
}
inline std::string sample_cursor() {
    return icon_file(
        2, {{32, 32, 2, 5, 7,
             icon_dib(
                 32, 32, 1, [](int x, int y) { return static_cast<uint32_t>((x ^ y) & 1); },
                 [](int x, int y) { return x > y; })}});
}

} // namespace rc_fixture
