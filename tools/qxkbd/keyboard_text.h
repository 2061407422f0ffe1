// keyboard_text.h - the keyboard picture KeyBoard.dat and the hand pictures Hand.dat between
// their binary forms and a text form with images.
//
// Keyboard text ('#' starts a comment):
//   size W H                         the keyboard picture
//   colours RRGGBB RRGGBB RRGGBB RRGGBB   the key images' colours for pixel values 0-3
//   image NAME "FILE"                a key image (BMP or PNG in those four colours)
//   key X Y W H LABEL NAME           a key; LABEL is one character, "0xNN", or " "
//   pool P                           (optional) image pool size, when larger than needed
// Hands text:
//   keys K                           the keyboard's key count
//   reach INDEX X Y "FILE"           the hand reaching for key INDEX (0-based, layout order)
//   rest left|right X Y "FILE"       the hands at rest
// Hand images are ink (any colour but white) on white.
#pragma once

#include "image.h"
#include "tool.h"

#include <functional>
#include <string>
#include <vector>

namespace qxtool {

using ImageLoader =
    std::function<Bytes(const std::string &name, const std::string &file, int line)>;

struct KeyRecord {
    int x = 0, y = 0, w = 0, h = 0;
    unsigned label = 0;
    unsigned image = 0;
};

struct Keyboard {
    unsigned width = 0;
    unsigned height = 0;
    std::array<uint32_t, 4> colours{};
    std::vector<KeyRecord> keys;
    std::vector<std::vector<uint8_t>> images; // values 0-3, rows top to bottom, in index order
    unsigned pool = 0;
};

Keyboard parse_keyboard(const std::string &file, const std::string &text, const ImageLoader &load);
Bytes encode_keyboard(const Keyboard &keyboard);
// Reads and checks KeyBoard.dat: the key table, the DIB header, image indices introduced in
// order and within I, keys sharing an image of one size, the pool large enough, every row there.
Keyboard decode_keyboard(const std::string &file, const Bytes &bytes);
// The layout text and its key images (file name, BMP bytes); images are named prefix + imgN.
std::string format_keyboard(const Keyboard &keyboard, const std::string &prefix,
                            std::vector<std::pair<std::string, Bytes>> &images);

struct HandEntry {
    int x = 0, y = 0;
    Image picture; // empty (width 0) when absent; ink pixels black (0), background white
};
struct Hands {
    unsigned keys = 0;
    std::vector<HandEntry> entries; // keys + 2
};

Hands parse_hands(const std::string &file, const std::string &text, const ImageLoader &load);
Bytes encode_hands(const Hands &hands);
// Reads and checks Hand.dat: K + 2 entries, each picture's byte length matching its size.
Hands decode_hands(const std::string &file, const Bytes &bytes);
std::string format_hands(const Hands &hands, const std::string &prefix,
                         std::vector<std::pair<std::string, Bytes>> &images);

} // namespace qxtool
