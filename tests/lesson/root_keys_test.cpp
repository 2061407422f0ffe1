// Where every root lies: the key tables of qx.tab as the lesson library reads them, on the
// default pack and on small tables written here byte by byte.

#include "root_keys.h"

#include "support/lesson_pack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A table of `roots` roots whose key characters run from 'A' and whose key names are "1-",
// "2-" ..., its header saying `declared` roots, cut after `length` bytes (all of it when npos).
std::string KeyTables(unsigned roots, unsigned declared, size_t length = std::string::npos) {
    std::string bytes;
    const auto u16 = [&bytes](unsigned v) {
        bytes += static_cast<char>(v & 0xFF);
        bytes += static_cast<char>(v >> 8);
    };
    u16(1);
    u16(declared);
    u16(0);
    u16(11 + 3 * roots);
    bytes += '\0';
    for (unsigned r = 1; r <= roots; ++r)
        bytes += static_cast<char>('A' + (r - 1) % 26);
    bytes += "  ";
    for (unsigned r = 1; r <= roots; ++r) {
        bytes += static_cast<char>('0' + r % 10);
        bytes += '-';
    }
    return bytes.substr(0, length);
}

TEST(RootKeys, KeyTablesAreReadForEveryRootAndRefusedWhenTheyDoNotFit) {
    qxsupport::CurrentTempFolder folder("qxlesson");
    const struct {
        const char *what;
        std::string bytes;
        int count; // roots read; 0: refused
    } cases[] = {
        {"one root", KeyTables(1, 1), 1},
        {"three roots", KeyTables(3, 3), 3},
        {"two-byte root numbers", KeyTables(300, 300), 300},
        {"the most roots", KeyTables(511, 511), 511},
        {"no roots", KeyTables(0, 0), 0},
        {"more roots than numbers", KeyTables(512, 512), 0},
        {"a header alone", KeyTables(3, 3, 8), 0},
        {"the last key name cut", KeyTables(3, 3, 8 + 1 + 3 + 2 * 4 - 1), 0},
        {"more roots declared than tabled", KeyTables(3, 4), 0},
        {"an empty file", "", 0},
    };
    for (const auto &c : cases) {
        qxsupport::WriteFile(folder / "qx.tab", c.bytes);
        RootKeys keys{};
        keys.count = -1;
        EXPECT_EQ(ReadRootKeys("qx.tab", &keys), c.count != 0) << c.what;
        EXPECT_EQ(keys.count, c.count) << c.what;
        if (c.count == 0)
            continue;
        EXPECT_EQ(keys.keyChar[1], 'A') << c.what;
        EXPECT_EQ(keys.keyName[1], '1' | '-' << 8) << c.what;
        EXPECT_EQ(keys.keyChar[c.count], 'A' + (c.count - 1) % 26) << c.what;
        EXPECT_EQ(keys.keyName[c.count], ('0' + c.count % 10) | '-' << 8) << c.what;
    }
    RootKeys keys{};
    EXPECT_FALSE(ReadRootKeys("missing.tab", &keys));
}

// A key named by the full-width form of its letter needs only the letter; any other name says
// more (Big5: Ａ A2CF, Ｚ A2E8, ａ A2E9, ｖ A2FE, ｗ A340, ｚ A343).
TEST(RootKeys, ANameIsItsLetterOnlyAsTheFullWidthFormOfThatLetter) {
    const auto name = [](const char *big5) {
        return static_cast<WORD>(static_cast<BYTE>(big5[0]) | static_cast<BYTE>(big5[1]) << 8);
    };
    const struct {
        const char *name;
        BYTE key;
        BOOL letter;
    } cases[] = {
        {"Ａ", 'A', TRUE},  {"Ｚ", 'Z', TRUE},  {"ａ", 'a', TRUE},  {"ｖ", 'v', TRUE},
        {"ｗ", 'w', TRUE},  {"ｚ", 'z', TRUE},  {"Ｂ", 'A', FALSE}, {"日", 'A', FALSE},
        {"1-", 'A', FALSE}, {"ａ", 'A', FALSE}, {"；", ';', FALSE},
    };
    for (const auto &c : cases)
        EXPECT_EQ(KeyNameIsItsLetter(name(c.name), c.key), c.letter) << c.name << ' ' << c.key;
}

TEST(RootKeys, TheDefaultPackNamesItsKeysByTheirLetters) {
    const qxsupport::LessonPack pack("qxlesson", "KEYS", false);
    RootKeys keys{};
    ASSERT_TRUE(ReadRootKeys("qx.tab", &keys));
    ASSERT_EQ(keys.count, 26);
    EXPECT_EQ(keys.keyChar[1], 'A');
    EXPECT_EQ(keys.keyName[1], 0xA2 | 0xCF << 8); // Ａ
    EXPECT_EQ(RootOfKey(keys, 'b'), 2);
    EXPECT_EQ(RootOfKey(keys, '1'), 0);
}

} // namespace
