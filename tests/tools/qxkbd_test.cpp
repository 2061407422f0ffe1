// qxkbd_test.cpp - KeyBoard.dat and Hand.dat: layout, round trips and the checks of both.

#include "keyboard_text.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

#include <map>

using namespace qxtool;

namespace {

const std::array<uint32_t, 4> kColours{0xFFFFFF, 0x000000, 0x808080, 0xC0C0C0};

Bytes face(int w, int h, uint32_t colour) {
    Image image(w, h, 0xFFFFFF);
    image.at(0, 0) = colour;
    return encode_png(image);
}

ImageLoader loader(std::map<std::string, Bytes> files) {
    return [files](const std::string &name, const std::string &file, int line) {
        const auto found = files.find(name);
        if (found == files.end())
            fail(file, line, "no file " + name);
        return found->second;
    };
}

const char *const kLayout = "size 100 40\ncolours ffffff 000000 808080 c0c0c0\n"
                            "image a a.png\nimage b b.png\n"
                            "key 0 0 5 3 Q a\nkey 10 0 5 3 W a\nkey 20 0 9 2 \" \" b\n";

TEST(Keyboard, LaysOutKeysHeaderAndImagesInOrderOfIntroduction) {
    const Keyboard keyboard =
        parse_keyboard("k.txt", kLayout,
                       loader({{"a.png", face(5, 3, 0x000000)}, {"b.png", face(9, 2, 0x808080)}}));
    const Bytes bytes = encode_keyboard(keyboard);
    const ByteReader in("k", bytes);
    EXPECT_EQ(in.u16(4), 30u);
    EXPECT_EQ(in.u8(6 + 8), 'Q');
    EXPECT_EQ(in.u8(6 + 10 + 9), 0u); // W shares image 0
    EXPECT_EQ(in.u8(6 + 20 + 8), ' ');
    EXPECT_EQ(in.u8(6 + 20 + 9), 1u);
    EXPECT_EQ(in.u16(36), 40u); // S
    EXPECT_EQ(in.u8(36 + 40 + 4 + 0), 0x00u);
    EXPECT_EQ(in.u8(36 + 40 + 8 + 2), 0x80u); // colour 2, red
    const size_t counts = 36 + 56;
    EXPECT_EQ(in.u16(counts), 3u * 4 + 2u * 8); // widened: rows of (w + 7) / 8 * 4 bytes
    EXPECT_EQ(in.u16(counts + 2), 2u);
    // Image 0: 3 rows of 2 bytes, bottom row first; its top-left pixel has value 1.
    EXPECT_EQ(in.u8(counts + 4 + 4), 0x40u);
    EXPECT_EQ(bytes.size(), counts + 4 + 6 + 3 * 2);
    std::vector<std::pair<std::string, Bytes>> images;
    const std::string text = format_keyboard(decode_keyboard("k", bytes), "k-", images);
    std::map<std::string, Bytes> files(images.begin(), images.end());
    EXPECT_EQ(encode_keyboard(parse_keyboard("k2.txt", text, loader(files))), bytes);
}

TEST(Keyboard, RefusesLayoutsAndFilesThatBreakTheRules) {
    const auto files = loader({{"a.png", face(5, 3, 0x000000)}, {"b.png", face(9, 2, 0x123456)}});
    const std::string head = "size 100 40\ncolours ffffff 000000 808080 c0c0c0\nimage a a.png\n";
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {head + "key 0 0 6 3 Q a\n", "k.txt:4: image 'a' is 5 x 3, the key 6 x 3"},
        {head + "key 0 0 5 3 Q b\n", "k.txt:4: no image named 'b'"},
        {head + "image b b.png\nkey 0 0 9 2 Q b\n", "b.png: pixel 0,0 has colour 123456"},
        {head + "image b b.png\nkey 0 0 5 3 Q a\n", "k.txt:4: image 'b' is used by no key"},
        {head + "key 0 0 5 3 Q a\npool 10\n", "pool 10 is smaller than the 12 bytes needed"},
        {"image a a.png\n", "k.txt:1: the colours come before the images"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { parse_keyboard("k.txt", c.text, files); }).find(c.error),
                  std::string::npos)
            << c.text << " -> " << error_of([&] { parse_keyboard("k.txt", c.text, files); });

    const Bytes good = encode_keyboard(parse_keyboard(
        "k.txt", kLayout, loader({{"a.png", face(5, 3, 0)}, {"b.png", face(9, 2, 0)}})));
    Bytes skipped = good;
    skipped[6 + 9] = 1; // the first key introduces image 1 before image 0
    Bytes pool = good;
    pool[36 + 56] = 4;
    Bytes cut(good.begin(), good.end() - 1);
    Bytes bad_header = good;
    bad_header[36 + 14] = 8;
    for (const Bytes &bytes : {skipped, pool, cut, bad_header})
        EXPECT_NE(error_of([&] { decode_keyboard("k", bytes); }), "no error");
}

TEST(Hands, PicturesAreMonochromeRowsPaddedTo16BitsInkAsZero) {
    Image left(17, 2, 0xFFFFFF);
    left.at(0, 0) = 0xFF0000;
    left.at(16, 1) = 0x000000;
    const Hands hands = parse_hands("h.txt", "keys 2\nreach 1 5 6 l.png\nrest left -3 4 l.png\n",
                                    loader({{"l.png", encode_png(left)}}));
    const Bytes bytes = encode_hands(hands);
    const ByteReader in("h", bytes);
    EXPECT_EQ(in.u16(0), 40u);
    EXPECT_EQ(in.u16(2 + 8), 0u);          // key 0: absent
    EXPECT_EQ(in.s16(2 + 10), 5);          // key 1
    EXPECT_EQ(in.u16(2 + 10 + 8), 4u * 2); // 17 pixels: 4 bytes a row
    EXPECT_EQ(in.s16(2 + 20), -3);         // left hand at rest
    EXPECT_EQ(in.u16(2 + 30 + 8), 0u);     // right hand absent
    EXPECT_EQ(in.u8(42), 0x7Fu);           // top row: the first pixel is ink
    EXPECT_EQ(in.u8(42 + 4 + 2), 0x7Fu);   // bottom row: pixel 16
    EXPECT_EQ(bytes.size(), 42u + 16);
    std::vector<std::pair<std::string, Bytes>> images;
    const std::string text = format_hands(decode_hands("h", bytes), "h-", images);
    std::map<std::string, Bytes> files(images.begin(), images.end());
    EXPECT_EQ(encode_hands(parse_hands("h2.txt", text, loader(files))), bytes);

    Bytes wrong = bytes;
    wrong[2 + 18] = 7; // byte length of key 1's picture
    EXPECT_NE(error_of([&] { decode_hands("h", wrong); }).find("7 bytes for a 17 x 2 picture"),
              std::string::npos);
    EXPECT_NE(error_of([&] {
                  parse_hands("h.txt", "keys 2\nreach 2 0 0 l.png\n", loader({}));
              }).find("h.txt:2: number 2 outside 0..1"),
              std::string::npos);
}

} // namespace
