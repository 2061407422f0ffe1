// keyboard_text.cpp - KeyBoard.dat and Hand.dat from text and images, and back.

#include "keyboard_text.h"

#include "big5.h"

#include <map>
#include <sstream>

namespace qxtool {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;

size_t widened_size(int w, int h) {
    return static_cast<size_t>((w + 7) / 8 * 4) * static_cast<size_t>(h);
}
size_t packed_size(int w, int h) {
    return static_cast<size_t>((w + 3) / 4) * static_cast<size_t>(h);
}
size_t mono_stride(int w) {
    return static_cast<size_t>((w + 15) / 16 * 2);
}

uint32_t parse_colour(const std::string &file, int line, const std::string &text) {
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        fail(file, line, "colour '" + text + "' is not six hex digits RRGGBB");
    return static_cast<uint32_t>(std::stoul(text, nullptr, 16));
}

std::string colour_text(uint32_t colour) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%06x", colour & 0xFFFFFF);
    return hex;
}

unsigned byte_token(const std::string &file, int line, const Token &token) {
    const std::string bytes = big5_from_raw(file, line, token.raw);
    if (bytes.size() == 1)
        return static_cast<unsigned char>(bytes[0]);
    return static_cast<unsigned>(parse_number(file, line, token.text, 0, 255));
}

std::string byte_text(unsigned value) {
    if (value > 0x20 && value < 0x7F && value != '"' && value != '#' && value != '\\' &&
        (value < '0' || value > '9'))
        return std::string(1, static_cast<char>(value));
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", value);
    return hex;
}

// A key image's pixel values from an image file in the keyboard's four colours.
std::vector<uint8_t> key_values(const std::string &name, const Bytes &bytes,
                                const std::array<uint32_t, 4> &colours, int &width, int &height) {
    IndexedImage indexed;
    if (read_indexed(name, bytes, indexed)) {
        bool fits = indexed.palette.size() >= 4;
        for (size_t i = 0; fits && i < 4; ++i)
            fits = indexed.palette[i] == colours[i];
        for (const uint8_t v : indexed.indices)
            fits = fits && v <= 3;
        if (fits) {
            width = indexed.width;
            height = indexed.height;
            return indexed.indices;
        }
    }
    const bool png = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P';
    const Image image = png ? decode_png(name, bytes) : decode_bmp(name, bytes);
    width = image.width;
    height = image.height;
    std::vector<uint8_t> values(image.pixels.size());
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        size_t v = 0;
        while (v < 4 && colours[v] != image.pixels[i])
            ++v;
        if (v == 4)
            fail(name, 0,
                 "pixel " + std::to_string(i % image.width) + "," +
                     std::to_string(i / image.width) + " has colour " +
                     colour_text(image.pixels[i]) + ", not one of the keyboard's four");
        values[i] = static_cast<uint8_t>(v);
    }
    return values;
}

} // namespace

Keyboard parse_keyboard(const std::string &file, const std::string &text, const ImageLoader &load) {
    Keyboard keyboard;
    bool have_size = false;
    bool have_colours = false;
    long pool = -1;
    struct Declared {
        Bytes bytes;
        std::string file;
        int line = 0;
        bool used = false;
    };
    std::map<std::string, Declared> declared;
    std::map<std::string, unsigned> index_of;
    std::vector<std::pair<int, int>> sizes;
    for (const Line &line : parse_lines(file, text)) {
        const std::string word = line.tokens[0].quoted ? std::string() : line.tokens[0].text;
        auto need = [&](size_t count) {
            if (line.tokens.size() != count)
                fail(file, line.number,
                     "\"" + word + "\" takes " + std::to_string(count - 1) + " operands");
        };
        auto number = [&](size_t i, long low, long high) {
            return static_cast<int>(
                parse_number(file, line.number, line.tokens[i].text, low, high));
        };
        if (word == "size") {
            need(3);
            keyboard.width = static_cast<unsigned>(number(1, 1, 32767));
            keyboard.height = static_cast<unsigned>(number(2, 1, 32767));
            have_size = true;
        } else if (word == "colours") {
            need(5);
            for (size_t i = 0; i < 4; ++i)
                keyboard.colours[i] = parse_colour(file, line.number, line.tokens[i + 1].text);
            have_colours = true;
        } else if (word == "pool") {
            need(2);
            pool = number(1, 0, 65535);
        } else if (word == "image") {
            need(3);
            if (!have_colours)
                fail(file, line.number, "the colours come before the images");
            Declared d{load(line.tokens[2].text, file, line.number), line.tokens[2].text,
                       line.number, false};
            if (!declared.emplace(line.tokens[1].text, std::move(d)).second)
                fail(file, line.number, "image '" + line.tokens[1].text + "' is declared twice");
        } else if (word == "key") {
            need(7);
            KeyRecord key;
            key.x = number(1, -32768, 32767);
            key.y = number(2, -32768, 32767);
            key.w = number(3, 1, 32767);
            key.h = number(4, 1, 32767);
            key.label = byte_token(file, line.number, line.tokens[5]);
            const std::string &name = line.tokens[6].text;
            auto found = declared.find(name);
            if (found == declared.end())
                fail(file, line.number, "no image named '" + name + "'");
            auto known = index_of.find(name);
            if (known == index_of.end()) {
                int w = 0;
                int h = 0;
                std::vector<uint8_t> values =
                    key_values(found->second.file, found->second.bytes, keyboard.colours, w, h);
                if (w != key.w || h != key.h)
                    fail(file, line.number,
                         "image '" + name + "' is " + std::to_string(w) + " x " +
                             std::to_string(h) + ", the key " + std::to_string(key.w) + " x " +
                             std::to_string(key.h));
                if (keyboard.images.size() == 255)
                    fail(file, line.number, "more than 255 key images");
                known = index_of.emplace(name, static_cast<unsigned>(keyboard.images.size())).first;
                keyboard.images.push_back(std::move(values));
                sizes.emplace_back(w, h);
                found->second.used = true;
            } else if (sizes[known->second] != std::make_pair(key.w, key.h)) {
                fail(file, line.number, "keys sharing image '" + name + "' must have its size");
            }
            key.image = known->second;
            keyboard.keys.push_back(key);
            if (keyboard.keys.size() > 6553)
                fail(file, line.number, "too many keys");
        } else {
            fail(file, line.number, "unknown line '" + line.tokens[0].text + "'");
        }
    }
    if (!have_size || !have_colours)
        fail(file, 0, "the layout needs its size and its colours");
    if (keyboard.keys.empty())
        fail(file, 0, "the layout has no key");
    for (const auto &[name, d] : declared)
        if (!d.used)
            fail(file, d.line, "image '" + name + "' is used by no key");
    size_t needed = 0;
    for (const auto &[w, h] : sizes)
        needed += widened_size(w, h);
    if (needed > 65535)
        fail(file, 0,
             "the key images need " + std::to_string(needed) + " bytes widened, more than 65535");
    if (pool >= 0 && static_cast<size_t>(pool) < needed)
        fail(file, 0,
             "pool " + std::to_string(pool) + " is smaller than the " + std::to_string(needed) +
                 " bytes needed");
    keyboard.pool = pool >= 0 ? static_cast<unsigned>(pool) : static_cast<unsigned>(needed);
    return keyboard;
}

Bytes encode_keyboard(const Keyboard &keyboard) {
    ByteWriter out;
    out.u16(keyboard.width);
    out.u16(keyboard.height);
    out.u16(static_cast<unsigned>(keyboard.keys.size() * 10));
    for (const KeyRecord &key : keyboard.keys) {
        out.s16(key.x);
        out.s16(key.y);
        out.s16(key.w);
        out.s16(key.h);
        out.u8(key.label);
        out.u8(key.image);
    }
    out.u32(40);
    out.u32(keyboard.width);
    out.u32(keyboard.height);
    out.u16(1);
    out.u16(4);
    out.u32(0); // no compression
    out.u32(0);
    out.u32(0);
    out.u32(0);
    out.u32(4); // four colours used
    out.u32(0);
    for (const uint32_t c : keyboard.colours) {
        out.u8(c & 0xFF);
        out.u8((c >> 8) & 0xFF);
        out.u8((c >> 16) & 0xFF);
        out.u8(0);
    }
    out.u16(keyboard.pool);
    out.u16(static_cast<unsigned>(keyboard.images.size()));
    std::vector<bool> written(keyboard.images.size(), false);
    for (const KeyRecord &key : keyboard.keys) {
        if (written[key.image])
            continue;
        written[key.image] = true;
        out.append(pack_rows(keyboard.images[key.image], key.w, key.h));
    }
    return out.bytes();
}

Keyboard decode_keyboard(const std::string &file, const Bytes &bytes) {
    const ByteReader in(file, bytes);
    Keyboard keyboard;
    keyboard.width = in.u16(0);
    keyboard.height = in.u16(2);
    const unsigned t = in.u16(4);
    if (t == 0 || t % 10 != 0)
        in.error("the key table is " + std::to_string(t) + " bytes, not a positive multiple of 10");
    const size_t k = t / 10;
    for (size_t i = 0; i < k; ++i) {
        const size_t at = 6 + 10 * i;
        KeyRecord key{in.s16(at),     in.s16(at + 2), in.s16(at + 4),
                      in.s16(at + 6), in.u8(at + 8),  in.u8(at + 9)};
        if (key.w <= 0 || key.h <= 0)
            in.error("key " + std::to_string(i) + " has the size " + std::to_string(key.w) + " x " +
                     std::to_string(key.h));
        keyboard.keys.push_back(key);
    }
    const size_t header = 6 + t;
    if (in.u16(header) != 40 || in.u16(header + 2) != 0)
        in.error("the key images' DIB header is not a 40-byte header");
    if (in.u16(header + 12) != 1 || in.u16(header + 14) != 4 || in.u32(header + 16) != 0 ||
        static_cast<int32_t>(in.u32(header + 8)) <= 0)
        in.error("the key images' DIB header is not 1 plane, 4 bits per pixel, uncompressed, "
                 "bottom row first");
    for (size_t i = 0; i < 4; ++i) {
        const size_t at = header + 40 + 4 * i;
        keyboard.colours[i] = in.u8(at + 2) << 16 | in.u8(at + 1) << 8 | in.u8(at);
    }
    const size_t counts = header + 56;
    keyboard.pool = in.u16(counts);
    const unsigned image_count = in.u16(counts + 2);
    size_t at = counts + 4;
    size_t needed = 0;
    std::vector<std::pair<int, int>> sizes;
    for (size_t i = 0; i < k; ++i) {
        const KeyRecord &key = keyboard.keys[i];
        if (key.image > sizes.size())
            in.error("key " + std::to_string(i) + " uses image " + std::to_string(key.image) +
                     " before image " + std::to_string(sizes.size()) + " was introduced");
        if (key.image < sizes.size()) {
            if (sizes[key.image] != std::make_pair(key.w, key.h))
                in.error("key " + std::to_string(i) + " shares image " + std::to_string(key.image) +
                         " at another size");
            continue;
        }
        if (key.image >= image_count)
            in.error("key " + std::to_string(i) + " introduces image " + std::to_string(key.image) +
                     " of " + std::to_string(image_count));
        const auto packed = in.span(at, packed_size(key.w, key.h));
        keyboard.images.push_back(unpack_rows(packed, key.w, key.h));
        at += packed.size();
        needed += widened_size(key.w, key.h);
        sizes.emplace_back(key.w, key.h);
    }
    if (sizes.size() != image_count)
        in.error(std::to_string(image_count) + " images announced, " +
                 std::to_string(sizes.size()) + " introduced");
    if (needed > keyboard.pool)
        in.error("the images need " + std::to_string(needed) + " bytes widened, the pool holds " +
                 std::to_string(keyboard.pool));
    if (at != bytes.size())
        in.error(std::to_string(bytes.size() - at) + " bytes follow the last key image");
    return keyboard;
}

std::string format_keyboard(const Keyboard &keyboard, const std::string &prefix,
                            std::vector<std::pair<std::string, Bytes>> &images) {
    std::ostringstream out;
    out << "# keyboard picture\nsize " << keyboard.width << " " << keyboard.height << "\ncolours";
    for (const uint32_t c : keyboard.colours)
        out << " " << colour_text(c);
    out << "\n";
    size_t needed = 0;
    std::vector<bool> written(keyboard.images.size(), false);
    for (const KeyRecord &key : keyboard.keys) {
        if (written[key.image])
            continue;
        written[key.image] = true;
        IndexedImage image;
        image.width = key.w;
        image.height = key.h;
        image.indices = keyboard.images[key.image];
        image.palette.assign(keyboard.colours.begin(), keyboard.colours.end());
        const std::string name = prefix + "img" + std::to_string(key.image) + ".bmp";
        images.emplace_back(name, encode_indexed_bmp(image));
        out << "image img" << key.image << " " << quote_token(name) << "\n";
        needed += widened_size(key.w, key.h);
    }
    if (keyboard.pool != needed)
        out << "pool " << keyboard.pool << "\n";
    out << "# key: x y w h label image\n";
    for (const KeyRecord &key : keyboard.keys)
        out << "key " << key.x << " " << key.y << " " << key.w << " " << key.h << " "
            << byte_text(key.label) << " img" << key.image << "\n";
    return out.str();
}

Hands parse_hands(const std::string &file, const std::string &text, const ImageLoader &load) {
    Hands hands;
    bool have_keys = false;
    for (const Line &line : parse_lines(file, text)) {
        const std::string word = line.tokens[0].quoted ? std::string() : line.tokens[0].text;
        auto number = [&](size_t i, long low, long high) {
            return static_cast<int>(
                parse_number(file, line.number, line.tokens[i].text, low, high));
        };
        if (word == "keys") {
            if (line.tokens.size() != 2 || have_keys)
                fail(file, line.number, "one \"keys K\" line");
            hands.keys = static_cast<unsigned>(number(1, 1, 6551));
            hands.entries.assign(hands.keys + 2, HandEntry{});
            have_keys = true;
            continue;
        }
        if (!have_keys)
            fail(file, line.number, "\"keys K\" comes first");
        size_t index = 0;
        if (word == "reach" && line.tokens.size() == 5) {
            index = static_cast<size_t>(number(1, 0, static_cast<long>(hands.keys) - 1));
        } else if (word == "rest" && line.tokens.size() == 5 &&
                   (line.tokens[1].text == "left" || line.tokens[1].text == "right")) {
            index = hands.keys + (line.tokens[1].text == "right" ? 1 : 0);
        } else {
            fail(file, line.number,
                 "expected \"reach INDEX X Y FILE\" or \"rest left|right X Y FILE\"");
        }
        HandEntry &entry = hands.entries[index];
        if (entry.picture.width != 0)
            fail(file, line.number, "this hand is given twice");
        entry.x = number(2, -32768, 32767);
        entry.y = number(3, -32768, 32767);
        const std::string &name = line.tokens[4].text;
        const Bytes bytes = load(name, file, line.number);
        const bool png = bytes.size() >= 4 && bytes[0] == 0x89 && bytes[1] == 'P';
        Image image = png ? decode_png(name, bytes) : decode_bmp(name, bytes);
        for (uint32_t &pixel : image.pixels)
            pixel = pixel == kWhite ? kWhite : 0;
        if (mono_stride(image.width) * static_cast<size_t>(image.height) > 65535)
            fail(file, line.number, "a hand picture of more than 65535 bytes");
        entry.picture = std::move(image);
    }
    if (!have_keys)
        fail(file, 0, "no \"keys K\" line");
    return hands;
}

Bytes encode_hands(const Hands &hands) {
    ByteWriter out;
    out.u16(static_cast<unsigned>(hands.entries.size() * 10));
    for (const HandEntry &entry : hands.entries) {
        const bool present = entry.picture.width != 0;
        out.s16(present ? entry.x : 0);
        out.s16(present ? entry.y : 0);
        out.s16(entry.picture.width);
        out.s16(entry.picture.height);
        out.u16(present
                    ? static_cast<unsigned>(mono_stride(entry.picture.width) * entry.picture.height)
                    : 0);
    }
    for (const HandEntry &entry : hands.entries) {
        if (entry.picture.width == 0)
            continue;
        const size_t stride = mono_stride(entry.picture.width);
        for (int y = 0; y < entry.picture.height; ++y) {
            std::vector<uint8_t> row(stride, 0xFF);
            for (int x = 0; x < entry.picture.width; ++x)
                if (entry.picture.at(x, y) != kWhite)
                    row[x / 8] = static_cast<uint8_t>(row[x / 8] & ~(0x80u >> (x % 8)));
            out.append(row);
        }
    }
    return out.bytes();
}

Hands decode_hands(const std::string &file, const Bytes &bytes) {
    const ByteReader in(file, bytes);
    const unsigned t = in.u16(0);
    if (t < 30 || t % 10 != 0)
        in.error("the hand table is " + std::to_string(t) +
                 " bytes, not a multiple of 10 for at least one key and two hands");
    Hands hands;
    hands.keys = t / 10 - 2;
    size_t at = 2 + t;
    for (size_t i = 0; i < t / 10; ++i) {
        const size_t e = 2 + 10 * i;
        HandEntry entry;
        entry.x = in.s16(e);
        entry.y = in.s16(e + 2);
        const int w = in.s16(e + 4);
        const int h = in.s16(e + 6);
        const unsigned n = in.u16(e + 8);
        if (n != 0) {
            if (w <= 0 || h <= 0)
                in.error("hand entry " + std::to_string(i) + " has a picture of size " +
                         std::to_string(w) + " x " + std::to_string(h));
            const size_t stride = mono_stride(w);
            if (n != stride * static_cast<size_t>(h))
                in.error("hand entry " + std::to_string(i) + ": " + std::to_string(n) +
                         " bytes for a " + std::to_string(w) + " x " + std::to_string(h) +
                         " picture, which needs " + std::to_string(stride * h));
            const auto bits = in.span(at, n);
            entry.picture = Image(w, h, kWhite);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    if (!(bits[static_cast<size_t>(y) * stride + x / 8] & (0x80u >> (x % 8))))
                        entry.picture.at(x, y) = 0;
            at += n;
        } else if (entry.x != 0 || entry.y != 0 || w != 0 || h != 0) {
            in.error("hand entry " + std::to_string(i) + " has no picture but a place or size");
        }
        hands.entries.push_back(std::move(entry));
    }
    if (at != bytes.size())
        in.error(std::to_string(bytes.size() - at) + " bytes follow the last hand picture");
    return hands;
}

std::string format_hands(const Hands &hands, const std::string &prefix,
                         std::vector<std::pair<std::string, Bytes>> &images) {
    std::ostringstream out;
    out << "# hand pictures\nkeys " << hands.keys << "\n";
    for (size_t i = 0; i < hands.entries.size(); ++i) {
        const HandEntry &entry = hands.entries[i];
        if (entry.picture.width == 0)
            continue;
        std::string what;
        std::string name;
        if (i < hands.keys) {
            what = "reach " + std::to_string(i);
            name = prefix + "reach" + std::to_string(i) + ".bmp";
        } else {
            what = i == hands.keys ? "rest left" : "rest right";
            name = prefix + (i == hands.keys ? "left" : "right") + ".bmp";
        }
        images.emplace_back(name, encode_bmp(entry.picture, {0x000000, kWhite}));
        out << what << " " << entry.x << " " << entry.y << " " << quote_token(name) << "\n";
    }
    return out.str();
}

} // namespace qxtool
