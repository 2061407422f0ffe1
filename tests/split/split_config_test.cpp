// The lesson's configuration: each missing or broken key of [SPLIT] reported by name, once,
// before the lesson ends; the optional keys' defaults; the characters its text gives.

#include "split_fixture.h"

namespace {

using namespace splittest;

class SplitConfigWindow : public SplitWindow {};

TEST_F(SplitConfigWindow, AMissingOrBrokenKeyIsReportedByName) {
    struct Case {
        const char *key;
        const char *value;     // null: the key is left out
        const char8_t *before; // a message of the picture loader first, or empty
    };
    const Case cases[] = {
        {"MainFile", nullptr, u8"Draw\t檔案開啟錯誤！\t確定\n"},
        {"EndFile", "NONE.DAT", u8"Draw\t檔案開啟錯誤！\t確定\n"},
        {"TextFile", nullptr, u8""},
        {"TextFile", "NONE.TXT", u8""},
        {"TextFile", "NOCHARS.TXT", u8""}, // a text without one character of roots
        {"CharPos", "104", u8""},
        {"SlotPos", "100,", u8""},
        {"SlotPos", "2147483600,262", u8""}, // off every screen: drawing it would overflow
        {"CharPos", "104,-2147483648", u8""},
        {"MissPos", nullptr, u8""},
        {"CharFace", "0123456789012345678901234567890123", u8""},
        {"CharSize", "8", u8""},
        {"SlotScale", "0", u8""},
        {"MsgSize", "big", u8""},
        {"Characters", "0", u8""},
        {"NewChars", "3 4", u8""},
    };
    folder_.Write("NOCHARS.TXT", "abc\r\n\xA1\x40\r\n");
    for (const Case &c : cases) {
        Keys keys = DefaultKeys();
        if (c.value == nullptr)
            RemoveKey(keys, c.key);
        else
            SetValue(keys, c.key, c.value);
        folder_.WriteIni(keys);
        std::filesystem::remove("msgbox.log");
        EXPECT_EQ(Open(), nullptr) << c.key;
        EXPECT_TRUE(quit_) << c.key;
        const std::string expected = Utf8(c.before) + Utf8(u8"拆字練習\tINI檔中 [SPLIT] 的 ") +
                                     c.key + Utf8(u8" 描述有誤！\t確定\n");
        EXPECT_EQ(folder_.MessageBoxes(), expected) << c.key;
        QxTestReset();
    }
}

TEST_F(SplitConfigWindow, OptionalKeysTakeTheirDefaults) {
    Keys keys = DefaultKeys();
    for (const char *key : {"HLPfile", "CharFace", "CharSize", "SlotScale", "MsgSize", "Characters",
                            "NewChars", "RulesFile"})
        RemoveKey(keys, key);
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr) << folder_.MessageBoxes();
    const SplitConfig &config = SplitCurrentConfig();
    EXPECT_STREQ(config.charFace, "標楷體");
    EXPECT_EQ(config.charSize, 120);
    EXPECT_EQ(config.slotScale, 3);
    EXPECT_EQ(config.messageSize, 16);
    EXPECT_EQ(config.runLength, 30);
    EXPECT_EQ(config.newAtOnce, 3);
    EXPECT_TRUE(config.rules.rules.empty()); // hints name no parts
    EXPECT_EQ(folder_.MessageBoxes(), "");
    // A rules file that does not read leaves the hints without parts; the lesson goes on.
    SetValue(keys, "RulesFile", "QXTUT.INI");
    folder_.WriteIni(keys);
    DestroyWindow(window_);
    ASSERT_NE(Open(), nullptr) << folder_.MessageBoxes();
    EXPECT_TRUE(SplitCurrentConfig().rules.rules.empty());
}

TEST_F(SplitConfigWindow, TheTextGivesEachCharacterWithRootsOnceInItsOrder) {
    folder_.Write("MIXED.TXT", "明 a明\r\n\xC6\xA1森\xA1\x40林，\xA4");
    std::vector<WORD> characters;
    ASSERT_TRUE(ReadSplitSource("MIXED.TXT", &characters));
    // 明 twice, a letter, a code of no character, a full-width blank (no roots), a comma (a
    // code, but no decomposition), a cut lead
    const std::vector<WORD> expected = {0xA9 | 0xFA << 8, 0xB4 | 0xCB << 8, 0xAA | 0x4C << 8};
    EXPECT_EQ(characters, expected);
    EXPECT_FALSE(ReadSplitSource("NONE.TXT", &characters));
}

} // namespace
