// draw_pack.cpp - draws the default pack's pictures from vector shapes: the key layout, key faces,
// hand list and hand outlines that qxkbd turns into KeyBoard.dat and Hand.dat, and the bitmaps
// the picture scripts embed or name (the logo, with GNU Unifont's glyphs doubled, and the banner).
//
// Keys sit on a 34-pixel pitch in four staggered rows (digits, then the 30-key block with its
// neighbours) above a space bar. Each hand is a palm and five fingers, every finger a capsule from
// its knuckle to its tip; at rest the tips lie on the home keys, and the hand reaching for a key
// stretches the finger that types it to the key's centre. Hands are drawn as 2-pixel outlines, so
// the keys stay readable under them.

#include "image.h"
#include "tool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace qxtool;

namespace {

constexpr int kWidth = 440;
constexpr int kHeight = 170;
constexpr int kPitch = 34;
constexpr int kKeyW = 30;
constexpr int kKeyH = 28;
constexpr std::array<int, 4> kRowY{4, 38, 72, 106};
constexpr std::array<int, 4> kRowX{10, 24, 32, 46};
constexpr int kSpaceY = 140;

// Key face colours, pixel values 0-3: outline, block face, bevel, outer face.
constexpr std::array<uint32_t, 4> kColours{0x303030, 0xFFFFF0, 0x909090, 0xD8D8D8};

struct Key {
    int x, y, w, h;
    char label;
    std::string image;
    int column; // 0-9 within the typing block, -1 for the space bar
    int row;    // 0 digits, 1 upper, 2 home, 3 lower
};

std::vector<Key> layout() {
    const char *rows[4] = {"1234567890", "QWERTYUIOP[", "ASDFGHJKL;'", "ZXCVBNM,./"};
    std::vector<Key> keys;
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; rows[r][c] != 0; ++c) {
            const bool block = r > 0 && c < 10;
            const bool home = r == 2 && (c == 3 || c == 6);
            keys.push_back({kRowX[r] + c * kPitch, kRowY[r], kKeyW, kKeyH, rows[r][c],
                            home    ? "home"
                            : block ? "block"
                                    : "outer",
                            c < 10 ? c : 9, r});
        }
    }
    keys.push_back({kRowX[3] + 3 * kPitch, kSpaceY, 5 * kPitch - 4, 24, ' ', "space", -1, 4});
    return keys;
}

// A key face: outline, face, a bevel along the bottom and right edges; home keys carry a bump.
Image key_face(int w, int h, uint32_t face, bool bump) {
    Image image(w, h, face);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool edge = x == 0 || y == 0 || x == w - 1 || y == h - 1;
            const bool corner = (x < 2 || x > w - 3) && (y < 2 || y > h - 3);
            if (corner)
                image.at(x, y) = kColours[3] == face ? kColours[2] : kColours[3];
            else if (edge)
                image.at(x, y) = kColours[0];
            else if (y >= h - 4 || x >= w - 3)
                image.at(x, y) = kColours[2];
        }
    }
    if (bump)
        for (int x = w / 2 - 4; x <= w / 2 + 3; ++x)
            image.at(x, h - 7) = kColours[0];
    return image;
}

struct Point {
    double x, y;
};

double segment_distance(Point p, Point a, Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length = dx * dx + dy * dy;
    double t = length == 0 ? 0 : ((p.x - a.x) * dx + (p.y - a.y) * dy) / length;
    t = std::clamp(t, 0.0, 1.0);
    const double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

struct Finger {
    Point base, tip;
    double radius;
};

struct HandShape {
    std::array<Finger, 5> fingers; // pinky, ring, middle, index, thumb
    Point palm_centre;
    double palm_rx, palm_ry;

    bool inside(Point p) const {
        const double ex = (p.x - palm_centre.x) / palm_rx, ey = (p.y - palm_centre.y) / palm_ry;
        if (ex * ex + ey * ey <= 1)
            return true;
        for (const Finger &f : fingers)
            if (segment_distance(p, f.base, f.tip) <= f.radius)
                return true;
        return false;
    }
};

// Where a fingertip rests on a key: low on its face, right of the middle, so that the finger's
// outline leaves the key's letter (at its top left) readable.
Point finger_spot(const Key &key) {
    return {key.x + key.w / 2.0 + 3, key.y + key.h - 5.0};
}


// The hand at rest over its four home keys; `left` picks the hand.
HandShape resting_hand(const std::vector<Key> &keys, bool left) {
    auto home = [&](int column) {
        for (const Key &k : keys)
            if (k.row == 2 && k.column == column && k.label != '\'')
                return finger_spot(k);
        return Point{0, 0};
    };
    HandShape hand{};
    const int columns[4] = {left ? 0 : 9, left ? 1 : 8, left ? 2 : 7, left ? 3 : 6};
    const double radii[4] = {6, 6.5, 7, 7};
    const double knuckle_y = 128;
    const double spread = left ? 24 : -24;
    const Point index_tip = home(columns[3]);
    const double knuckle_x0 = index_tip.x - 3 * spread + (left ? 14 : -14);
    for (int f = 0; f < 4; ++f) {
        const Point tip = home(columns[f]);
        hand.fingers[static_cast<size_t>(f)] = {
            {knuckle_x0 + f * spread, knuckle_y - (f == 0 ? -4 : 0)}, {tip.x, tip.y}, radii[f]};
    }
    const double palm_x = knuckle_x0 + 1.5 * spread;
    hand.palm_centre = {palm_x, 141};
    hand.palm_rx = 50;
    hand.palm_ry = 10;
    const Point thumb_tip{palm_x + (left ? 58 : -58), kSpaceY + 3.0};
    hand.fingers[4] = {{palm_x + (left ? 30 : -30), 140}, thumb_tip, 7.5};
    return hand;
}

// Which finger types a key: 0 pinky, 1 ring, 2 middle, 3 index, 4 thumb; and with which hand.
int finger_of(const Key &key, bool &left) {
    if (key.column < 0) {
        left = false;
        return 4;
    }
    left = key.column <= 4;
    static const int fingers[10] = {0, 1, 2, 3, 3, 3, 3, 2, 1, 0};
    return fingers[key.column];
}

// The hand outline as a picture: its bounding box, and 2-pixel outlines in black on white.
Image outline(const HandShape &hand, int &left, int &top) {
    std::vector<std::vector<bool>> mask(kHeight, std::vector<bool>(kWidth, false));
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            if (hand.inside({x + 0.5, y + 0.5})) {
                mask[static_cast<size_t>(y)][static_cast<size_t>(x)] = true;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x),
                y1 = std::max(y1, y);
            }
        }
    }
    left = x0;
    top = y0;
    Image picture(x1 - x0 + 1, y1 - y0 + 1, 0xFFFFFF);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight &&
               mask[static_cast<size_t>(y)][static_cast<size_t>(x)];
    };
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            if (!in(x, y))
                continue;
            bool border = false;
            for (int dy = -2; dy <= 2 && !border; ++dy)
                for (int dx = -2; dx <= 2 && !border; ++dx)
                    border = !in(x + dx, y + dy);
            if (border)
                picture.at(x - x0, y - y0) = 0;
        }
    }
    return picture;
}

// Unifont glyph rows of one code point: 16 rows of 16 bits (8-pixel glyphs centred).
std::array<uint16_t, 16> unifont_glyph(const std::string &hex, char32_t cp) {
    char key[16];
    std::snprintf(key, sizeof key, "\n%04X:", static_cast<unsigned>(cp));
    const size_t at = hex.find(key);
    if (at == std::string::npos)
        fail("unifont.hex", 0, "no glyph for the logo");
    const size_t start = at + std::strlen(key);
    const size_t end = hex.find('\n', start);
    const std::string bits = hex.substr(start, end - start);
    std::array<uint16_t, 16> rows{};
    const size_t digits = bits.size() / 16;
    for (size_t y = 0; y < 16; ++y) {
        const auto v =
            static_cast<uint16_t>(std::stoul(bits.substr(y * digits, digits), nullptr, 16));
        rows[y] = digits == 4 ? v : static_cast<uint16_t>(v << 4);
    }
    return rows;
}

// The logo: two key caps bearing 穹 and 鍵, each glyph drawn at twice its size.
Image logo(const std::string &hex) {
    const char32_t glyphs[2] = {0x7A79, 0x9375};
    Image image(92, 44, 0xC0C0C0);
    for (int k = 0; k < 2; ++k) {
        const Image cap = key_face(42, 42, kColours[1], false);
        const int ox = 2 + 46 * k;
        for (int y = 0; y < 42; ++y)
            for (int x = 0; x < 42; ++x)
                image.at(ox + x, 1 + y) = cap.at(x, y);
        const auto rows = unifont_glyph(hex, glyphs[k]);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (rows[static_cast<size_t>(y / 2)] & (0x8000u >> (x / 2)))
                    image.at(ox + 4 + x, 3 + y) = k == 0 ? 0x000080 : 0x800000;
    }
    return image;
}

// The banner under the title: a band shading from navy to teal, 626 x 6, between the frame's
// inner borders.
Image banner() {
    Image image(626, 6);
    for (int x = 0; x < 626; ++x) {
        const auto g = static_cast<uint32_t>(128 * x / 625);
        for (int y = 0; y < 6; ++y)
            image.at(x, y) = g << 8 | static_cast<uint32_t>(128 + 127 * y / 5 * (625 - x) / 625);
    }
    return image;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: draw_pack FOLDER UNIFONT.hex\n");
        return 1;
    }
    const std::string folder = argv[1];
    try {
        const std::string hex = "\n" + read_text(argv[2]);
        write_file(folder + "/LOGO.BMP", encode_bmp(logo(hex)));
        const Image band = banner();
        Bytes bmp = encode_bmp(band);
        write_file(folder + "/BANNER.BMP", bmp);
        const std::vector<Key> keys = layout();
        write_image(folder + "/key-block.png", key_face(kKeyW, kKeyH, kColours[1], false));
        write_image(folder + "/key-home.png", key_face(kKeyW, kKeyH, kColours[1], true));
        write_image(folder + "/key-outer.png", key_face(kKeyW, kKeyH, kColours[3], false));
        write_image(folder + "/key-space.png", key_face(5 * kPitch - 4, 24, kColours[3], false));
        std::string text =
            "# the default keyboard: digits, the 30-key block and its neighbours, the space bar\n";
        char line[160];
        std::snprintf(line, sizeof line, "size %d %d\ncolours %06x %06x %06x %06x\n", kWidth,
                      kHeight, kColours[0], kColours[1], kColours[2], kColours[3]);
        text += line;
        for (const char *name : {"block", "home", "outer", "space"})
            text += std::string("image ") + name + " key-" + name + ".png\n";
        for (const Key &k : keys) {
            std::snprintf(line, sizeof line, "key %d %d %d %d %s %s\n", k.x, k.y, k.w, k.h,
                          k.label == ' ' ? "\" \"" : std::string(1, k.label).c_str(),
                          k.image.c_str());
            text += line;
        }
        write_text(folder + "/layout.txt", text);

        std::string hands = "# the default hands: one reaching for each key, then both at rest\n";
        hands += "keys " + std::to_string(keys.size()) + "\n";
        for (size_t i = 0; i < keys.size(); ++i) {
            bool left = false;
            const int finger = finger_of(keys[i], left);
            HandShape hand = resting_hand(keys, left);
            const Point target = finger_spot(keys[i]);
            hand.fingers[static_cast<size_t>(finger)].tip = {target.x, target.y};
            int x = 0;
            int y = 0;
            const std::string name = "reach" + std::to_string(i) + ".png";
            write_image(folder + "/" + name, outline(hand, x, y));
            hands += "reach " + std::to_string(i) + " " + std::to_string(x) + " " +
                     std::to_string(y) + " " + name + "\n";
        }
        for (const bool left : {true, false}) {
            int x = 0;
            int y = 0;
            const std::string name = left ? "rest-left.png" : "rest-right.png";
            write_image(folder + "/" + name, outline(resting_hand(keys, left), x, y));
            hands += std::string("rest ") + (left ? "left " : "right ") + std::to_string(x) + " " +
                     std::to_string(y) + " " + name + "\n";
        }
        write_text(folder + "/hands.txt", hands);
    } catch (const InputError &error) {
        std::fprintf(stderr, "draw_keyboard: %s\n", error.describe().c_str());
        return 1;
    }
    return 0;
}
