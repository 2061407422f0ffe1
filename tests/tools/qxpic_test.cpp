// qxpic_test.cpp - picture scripts: instruction layout, resource tables, byte-exact round trips
// and the errors of both directions.

#include "image.h"
#include "picture_preview.h"
#include "picture_text.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

Bytes tiny_bmp() {
    Image image(3, 2, 0xFF0000);
    image.at(1, 1) = 0x0000FF;
    return encode_bmp(image);
}

const FileLoader kLoader = [](const std::string &name, const std::string &file, int line) -> Bytes {
    if (name == "tiny.bmp")
        return tiny_bmp();
    fail(file, line, "no file " + name);
};

Bytes assemble(const std::string &body) {
    return assemble_picture("p.txt", "picture\n" + body + "end\n", kLoader);
}

Bytes round_trip(const Bytes &bytes) {
    const PictureDisassembly dis = disassemble_picture("p.dat", bytes, "x-");
    const FileLoader from_dis = [&](const std::string &name, const std::string &, int) {
        for (const auto &[file, data] : dis.bitmaps)
            if (file == name)
                return data;
        return Bytes{};
    };
    return assemble_picture("again.txt", dis.text, from_dis);
}

TEST(PictureAssembler, EncodesEachInstructionWithItsLength) {
    const struct {
        const char *line;
        Bytes code;
    } cases[] = {
        {"pen X", {1, 'X'}},
        {"pen R dot 3", {1, 'R', 2, 3}},
        {"brush H", {2, 'H'}},
        {"line 1 -2 300 4", {3, 1, 0, 0xFE, 0xFF, 0x2C, 1, 4, 0}},
        {"roundrect 0 0 1 1 10 12", {5, 0, 0, 0, 0, 1, 0, 1, 0, 10, 12}},
        {"polygon 1 2 3 4", {10, 2, 0, 1, 0, 2, 0, 3, 0, 4, 0}},
        {"pixel 7 8", {11, 7, 0, 8, 0}},
        {"face \"細明體\"", {12, 0xB2, 0xD3, 0xA9, 0xFA, 0xC5, 0xE9, 0}},
        {"size 24", {13, 24}},
        {"style bold strikeout", {14, 9}},
        {"textcolor 0x41", {15, 'A'}},
        {"text 1 2 \"一A\"", {22, 1, 0, 2, 0, 0xA4, 0x40, 'A', 0}},
        {"text 0 0 \"\\xfa\\x40\"", {22, 0, 0, 0, 0, 0xFA, 0x40, 0}},
        {"subfile 0 1 \"B.DAT\"", {21, 0, 0, 1, 0, 'B', '.', 'D', 'A', 'T', 0}},
    };
    for (const auto &c : cases) {
        const Bytes bytes = assemble(std::string(c.line) + "\n");
        Bytes expected{0, 0, 0, 0, static_cast<uint8_t>(2 + c.code.size() + 1), 0};
        expected.insert(expected.end(), c.code.begin(), c.code.end());
        expected.push_back(0);
        EXPECT_EQ(bytes, expected) << c.line;
        EXPECT_EQ(round_trip(bytes), bytes) << c.line;
    }
}

TEST(PictureAssembler, BuildsResourceTablesForSubPicturesAndBitmaps) {
    const Bytes bytes = assemble(
        "sub 10 20 box\nbmp 1 2 logo\nresources\n picture box\n  pixel 0 0\n  sub 0 0 dot\n"
        "  resources\n   picture dot\n   end\n  end\n end\n bitmap logo tiny.bmp\nend\n");
    const ByteReader in("p", bytes);
    const size_t picture = 4;
    const unsigned t = in.u16(picture);
    EXPECT_EQ(t, 2u + 6 + 6 + 1);
    const size_t table = picture + t;
    EXPECT_EQ(in.u16(table), 4u); // two entries
    const size_t box = table + in.u16(table);
    const size_t logo = table + in.u16(table + 2);
    EXPECT_EQ(in.u8(picture + 2 + 5), 0u);  // sub's index
    EXPECT_EQ(in.u8(picture + 8 + 5), 1u);  // bmp's index
    EXPECT_EQ(in.u16(box), 2u + 5 + 6 + 1); // the sub-picture's own table offset
    EXPECT_EQ(in.u8(box + 2), 11u);
    const Bytes bmp = tiny_bmp();
    EXPECT_EQ(Bytes(bytes.begin() + static_cast<long>(logo), bytes.end()), bmp);
    EXPECT_EQ(round_trip(bytes), bytes);
    const PictureDisassembly dis = disassemble_picture("p.dat", bytes, "x-");
    ASSERT_EQ(dis.bitmaps.size(), 1u);
    EXPECT_EQ(dis.bitmaps[0].first, "x-bmp1.bmp");
}

TEST(PictureAssembler, ErrorsNameTheLine) {
    const struct {
        const char *body;
        const char *error;
    } cases[] = {
        {"  pixel 1\n", "p.txt:2: \"pixel\" takes 2 operands"},
        {"  blit 1 2\n", "p.txt:2: unknown instruction 'blit'"},
        {"  pixel 1 40000\n", "p.txt:2: number 40000 outside -32768..32767"},
        {"  face \"0123456789012345678901234567890123\"\n",
         "p.txt:2: a face name has at most 31 bytes"},
        {"  sub 0 0 nothing\n", "p.txt:2: no resource named 'nothing'"},
        {"  sub 0 0 logo\n  resources\n    bitmap logo tiny.bmp\n  end\n",
         "p.txt:2: 'logo' is a bitmap"},
        {"  resources\n    picture a\n    end\n    picture a\n    end\n  end\n",
         "p.txt:5: resource 'a' is named twice"},
        {"  text 0 0 \"\\xa4\"\n", "p.txt:2: the text ends inside a two-byte character"},
        {"  text 0 0 \"a\\x00\"\n", "p.txt:2: text may not hold a 0 byte"},
        {"  polygon 1 2 3\n", "p.txt:2: \"polygon\" takes one or more points"},
        {"  pen X 0 1\n", "p.txt:2: pen X takes no style and width"},
        {"  resources\n    bitmap b missing.bmp\n  end\n", "p.txt:3: no file missing.bmp"},
        {"  resources\n  end\n  pixel 0 0\n", "p.txt:4: nothing may follow a picture's resources"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { assemble(c.body); }).find(c.error), std::string::npos)
            << c.body << " -> " << error_of([&] { assemble(c.body); });
    EXPECT_NE(error_of([] {
                  assemble_picture("p.txt", "picture\n pixel 0 0\n", kLoader);
              }).find("has no \"end\""),
              std::string::npos);
}

TEST(PictureDisassembler, RefusesScriptsThatBreakTheFormat) {
    const Bytes good = assemble("pixel 1 2\nsub 0 0 s\nresources\n picture s\n end\nend\n");
    const struct {
        const char *what;
        Bytes bytes;
        const char *error;
    } cases[] = {
        {"undefined code", {0, 0, 0, 0, 4, 0, 16, 0}, "instruction code 16 is not defined"},
        {"cut short", Bytes(good.begin(), good.begin() + 8),
         "the resource table lies outside the picture"},
        {"no end mark", {0, 0, 0, 0, 7, 0, 11, 1, 0, 2, 0}, "no end mark"},
        {"empty polygon", {0, 0, 0, 0, 6, 0, 10, 0, 0, 0}, "a polygon of 0 points"},
        {"resource past the table",
         {0, 0, 0, 0, 9, 0, 20, 0, 0, 0, 0, 3, 0},
         "uses resource 3 of 0"},
        {"gap before the table",
         {0, 0, 0, 0, 5, 0, 0, 0, 0},
         "not right before the resource table"},
        {"text inside a pair",
         {0, 0, 0, 0, 9, 0, 22, 0, 0, 0, 0, 0xA4, 0},
         "ends inside a two-byte character"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { disassemble_picture("p.dat", c.bytes, ""); }).find(c.error),
                  std::string::npos)
            << c.what << " -> " << error_of([&] { disassemble_picture("p.dat", c.bytes, ""); });
    Bytes trailing = good;
    trailing.push_back(7);
    EXPECT_NE(error_of([&] { disassemble_picture("p.dat", trailing, ""); }), "no error");
}

TEST(PictureDisassembler, KeepsBig5TextAndHeaderByteExact) {
    // Header 0x01020304; text 快 A and a user-defined character; a text colour byte that is no
    // letter.
    const Bytes bytes{4,    3, 2, 1,    16,   0,   15,   0x07, 22, 0xFF,
                      0xFF, 2, 0, 0xA7, 0xD6, 'A', 0xFA, 0x41, 0,  0};
    EXPECT_EQ(round_trip(bytes), bytes);
    const PictureDisassembly dis = disassemble_picture("p.dat", bytes, "");
    EXPECT_NE(dis.text.find("text -1 2 \"快A\\xfa\\x41\""), std::string::npos) << dis.text;
    EXPECT_NE(dis.text.find("textcolor 0x07"), std::string::npos);
}

} // namespace

namespace {

using qxtool::Image;

Image preview(
    const std::string &body,
    const qxtool::NamedFileLoader &load = [](const std::string &) { return Bytes{}; }) {
    return qxtool::preview_picture("p.dat", assemble(body), load, "", Image(40, 30), nullptr);
}

TEST(PicturePreview, DrawsShapesWithTheirWindowsEdges) {
    const Image image =
        preview("pen X\nbrush R\nrect 2 3 6 8\npen B solid 1\npixel 20 20\nline 10 1 14 1\n");
    EXPECT_EQ(image.at(2, 3), 0xFF0000u);
    EXPECT_EQ(image.at(5, 7), 0xFF0000u);
    EXPECT_EQ(image.at(6, 7), 0u); // the right and bottom edges are excluded
    EXPECT_EQ(image.at(5, 8), 0u);
    EXPECT_EQ(image.at(20, 20), 0x0000FFu);
    EXPECT_EQ(image.at(13, 1), 0x0000FFu);
    EXPECT_EQ(image.at(14, 1), 0u); // a line leaves out its last pixel
}

TEST(PicturePreview, NestedRunsStartFromDefaultsAndFilesAreDrawnInPlace) {
    const qxtool::NamedFileLoader load = [](const std::string &name) {
        return name == "b.bmp" ? tiny_bmp() : Bytes{};
    };
    // The sub-picture runs at origin (10, 5) with the default white brush and black pen; after it
    // the outer red brush is current again.
    const Image image =
        preview("pen X\nbrush R\nsub 10 5 s\nrect 0 0 2 2\nbmpfile 30 20 \"b.bmp\"\nresources\n"
                " picture s\n  rect 0 0 4 4\n end\nend\n",
                load);
    EXPECT_EQ(image.at(10, 5), 0x000000u); // the default pen's outline
    EXPECT_EQ(image.at(11, 6), 0xFFFFFFu); // the default brush inside
    EXPECT_EQ(image.at(0, 0), 0xFF0000u);
    EXPECT_EQ(image.at(30, 20), 0xFF0000u); // tiny.bmp: red, its lower middle pixel blue
    EXPECT_EQ(image.at(31, 21), 0x0000FFu);
}

} // namespace
