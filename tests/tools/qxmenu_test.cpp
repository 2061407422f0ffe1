// qxmenu_test.cpp - menu files: layout, round trips and errors.

#include "menu_text.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

const char *const kMenu = "list 10 300 630 430\ntitle 10 270 630 295\n"
                          "entry 1 2 3 4\n  title T\n  item A a.exe\n  item \"B b\" \"b.exe /x\"\n"
                          "entry 5 6 7 8\n"
                          "entry 9 10 11 12\n  title \"速成\"\n";

TEST(MenuFile, LaysOutBoxesOffsetsAndTextGroups) {
    const Bytes bytes = assemble_menu("m.txt", kMenu);
    const ByteReader in("m", bytes);
    EXPECT_EQ(in.u16(0), 3u);
    EXPECT_EQ(in.u16(2), 10u);
    EXPECT_EQ(in.u16(16), 295u);
    EXPECT_EQ(in.u16(18 + 16 + 6), 12u);
    const unsigned first = in.u16(18 + 24);
    EXPECT_EQ(first, 18u + 30);
    EXPECT_EQ(in.u16(18 + 24 + 2), 0u); // the entry without a title has no group
    const std::string group(bytes.begin() + first, bytes.begin() + first + 24);
    EXPECT_EQ(group, std::string("T\0A\0a.exe\0B b\0b.exe /x\0\0", 24));
    const unsigned third = in.u16(18 + 24 + 4);
    EXPECT_EQ(Bytes(bytes.begin() + third, bytes.end()), (Bytes{0xB3, 0x74, 0xA6, 0xA8, 0, 0}));
    EXPECT_EQ(assemble_menu("again", disassemble_menu("m", bytes)), bytes);
}

TEST(MenuFile, ErrorsNameTheLine) {
    const std::string head = "list 0 0 1 1\ntitle 0 0 1 1\n";
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {head + "item A a\n", "m.txt:3: an item needs an entry with a title above it"},
        {head + "entry 5 5 1 1\n", "m.txt:3: box 5,5,1,1 has its right or bottom edge"},
        {head + "entry 0 0 1 1\n title T\n item \"\" a\n", "m.txt:5: an empty label"},
        {head + "entry 0 0 1 1\n title T\n item A \"" + std::string(247, 'x') + "\"\n",
         "m.txt:5: the command has 247 bytes"},
        {head, "m.txt: the menu has no entry"},
        {"list 0 0 1 1\nentry 0 0 1 1\n", "m.txt: the menu needs a list box and a title box"},
        {head + "entry 0 0 1 1 2\n", "m.txt:3: \"entry\" takes 4 operands"},
        {head + "menu\n", "m.txt:3: unknown line 'menu'"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { assemble_menu("m.txt", c.text); }).find(c.error),
                  std::string::npos)
            << c.text << " -> " << error_of([&] { assemble_menu("m.txt", c.text); });
}

TEST(MenuFile, DecompilerRefusesFilesThatBreakTheFormat) {
    const Bytes good = assemble_menu("m.txt", kMenu);
    Bytes outside = good;
    outside[18 + 24] = 0xF0; // group offset beyond the file
    Bytes unterminated(good.begin(), good.end() - 1);
    Bytes shared = good;
    shared[18 + 24 + 4] = shared[18 + 24]; // the third entry shares the first one's group
    shared[18 + 24 + 5] = shared[18 + 24 + 1];
    const Bytes none{0, 0};
    for (const Bytes &bytes : {outside, unterminated, shared, none, Bytes{3}})
        EXPECT_NE(error_of([&] { disassemble_menu("m", bytes); }), "no error");
}

} // namespace
