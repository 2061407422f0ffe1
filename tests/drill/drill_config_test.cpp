// The drill's configuration: every key in its order with its failure, the grid it allows, the
// configuration file's path and the fonts.

#include "drill_config.h"
#include "lesson_settings.h"
#include "drill_fixture.h"

#include "qxshare.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using drilltest::DefaultKeys;
using drilltest::Keys;
using drilltest::PackFolder;

// How far the reading got: the pictures and the values filled when each key was read.
struct Progress {
    const char *key;
    bool (*read)(const DrillConfig &);
};

const Progress kOrder[] = {
    {"MainFile", [](const DrillConfig &c) { return c.mainPicture != nullptr; }},
    {"MsgFile", [](const DrillConfig &c) { return c.finishPicture != nullptr; }},
    {"StartFile", [](const DrillConfig &c) { return c.startPicture != nullptr; }},
    {"Prompt0", [](const DrillConfig &c) { return c.promptPictures[0] != nullptr; }},
    {"Prompt1", [](const DrillConfig &c) { return c.promptPictures[1] != nullptr; }},
    {"Prompt2", [](const DrillConfig &c) { return c.promptPictures[2] != nullptr; }},
    {"Prompt3", [](const DrillConfig &c) { return c.promptPictures[3] != nullptr; }},
    {"Prompt4", [](const DrillConfig &c) { return c.promptPictures[4] != nullptr; }},
    {"Prompt5", [](const DrillConfig &c) { return c.promptPictures[5] != nullptr; }},
    {"PosFile", [](const DrillConfig &c) { return c.positionFile != nullptr; }},
    {"DlgBox", [](const DrillConfig &c) { return c.gridBox.right == 608; }},
    {"GinnenBox", [](const DrillConfig &c) { return c.restoreArea[1] == 56; }},
    {"ScoreBox", [](const DrillConfig &c) { return c.scoreBox.left == 80; }},
    {"Root1Pos", [](const DrillConfig &c) { return c.tableHintPos.x == 126; }},
    {"Root2Pos", [](const DrillConfig &c) { return c.rootHintPos.x == 432; }},
    {"SetTimePos", [](const DrillConfig &c) { return c.timeLimitPos.x == 108; }},
    {"TimerPos", [](const DrillConfig &c) { return c.elapsedPos.x == 228; }},
    {"PlayWordPos", [](const DrillConfig &c) { return c.countPos.x == 388; }},
    {"AvgWordPos", [](const DrillConfig &c) { return c.speedPos.x == 514; }},
    {"MsgBox", [](const DrillConfig &c) { return c.messageBox.left == 120; }},
};

class DrillConfigTest : public ::testing::Test {
  protected:
    BOOL Read(const Keys &keys) {
        folder_.WriteIni(keys);
        char path[MAX_PATH + 16];
        EXPECT_TRUE(LessonConfigPath(path, sizeof path));
        FreeDrillConfig(&config_);
        return ReadDrillConfig(path, &config_);
    }
    ~DrillConfigTest() override { FreeDrillConfig(&config_); }

    PackFolder folder_;
    DrillConfig config_{};
};

TEST_F(DrillConfigTest, DefaultPackReadsWhole) {
    ASSERT_TRUE(Read(DefaultKeys()));
    for (const Progress &p : kOrder)
        EXPECT_TRUE(p.read(config_)) << p.key;
    EXPECT_EQ(config_.messageSize, 16);
    EXPECT_EQ(config_.fontSize, 24);
    EXPECT_EQ(config_.columns, 24);
    EXPECT_EQ(config_.rows, 10);
    EXPECT_STREQ(config_.helpCommand, "");
    EXPECT_STREQ(config_.inputMethod, "穹鍵");          // no InputMethod in [MAIN]
    EXPECT_STREQ(config_.keyLabels, kDefaultKeyLabels); // no KeyLabels
    EXPECT_EQ(folder_.MessageBoxes(), "");
}

// The shipped configuration reads whole and names the input method its pack teaches.
TEST_F(DrillConfigTest, ShippedPackNamesCangjie) {
    FreeDrillConfig(&config_);
    ASSERT_TRUE(ReadDrillConfig(QX_PACKAGE_DIR "/QXTUT.INI", &config_));
    EXPECT_STREQ(config_.inputMethod, "倉頡");
    // Its keys by the letters on the keyboard: 日's key (1-, the 11th) reads Ａ.
    EXPECT_STREQ(config_.keyLabels, "ＱＷＥＲＴＹＵＩＯＰＡＳＤＦＧＨＪＫＬ；ＺＸＣＶＢＮＭ，．／");
    EXPECT_EQ(KeyLabel(config_.keyLabels, 11), KeyLabel("ＡＡＡＡＡＡＡＡＡＡＡＡＡＡＡ", 1));
    EXPECT_TRUE(config_.showsTips); // the waiting screen shows the run's tip
}

// Each key missing in turn: the reading fails there, what came before is read and nothing
// after it; a missing picture is reported by LoadDat (once), a box or position silently.
TEST_F(DrillConfigTest, FirstFailureStopsTheReadingInKeyOrder) {
    for (size_t failing = 0; failing < std::size(kOrder); ++failing) {
        Keys keys = DefaultKeys();
        drilltest::RemoveKey(keys, kOrder[failing].key);
        folder_.ClearMessageBoxes();
        EXPECT_FALSE(Read(keys)) << kOrder[failing].key;
        for (size_t i = 0; i < std::size(kOrder); ++i)
            EXPECT_EQ(kOrder[i].read(config_), i < failing)
                << "missing " << kOrder[failing].key << ", checking " << kOrder[i].key;
        const std::string boxes = folder_.MessageBoxes();
        const bool picture = failing < 9;
        EXPECT_EQ(std::count(boxes.begin(), boxes.end(), '\n'), picture ? 1 : 0)
            << kOrder[failing].key << ": " << boxes;
        if (picture) {
            EXPECT_NE(boxes.find(drilltest::Utf8(u8"Draw\t檔案開啟錯誤！")), std::string::npos)
                << boxes;
        }
    }
}

TEST_F(DrillConfigTest, BadValuesFail) {
    const struct {
        const char *key;
        const char *value;
    } cases[] = {
        {"PosFile", "NOSUCH.POS"},  {"DlgBox", "32,56,608,"},    {"GinnenBox", "0,56,0"},
        {"ScoreBox", ""},           {"Root1Pos", "10,"},         {"AvgWordPos", "10"},
        {"MsgSize", "0"},           {"MsgSize", "abc"},          {"FontSize", "0"},
        {"DlgBox", "32,56,55,296"}, {"DlgBox", "32,56,608,103"}, {"FontSize", "600"},
        {"FontSize", "-24"},        {"KeyLabels", "1^2^3^"},     {"KeyLabels", ""},
    };
    for (const auto &c : cases) {
        Keys keys = DefaultKeys();
        drilltest::SetKey(keys, c.key, c.value);
        EXPECT_FALSE(Read(keys)) << c.key << "=" << c.value;
    }
}

// AccuracyPos and TipBox may be left out or be wrong: the configuration reads, without that text.
TEST_F(DrillConfigTest, OptionalKeysOnlyLeaveTheirTextOut) {
    const struct {
        const char *key;
        const char *value; // null: the key is left out
        bool shown;
    } cases[] = {
        {"TipBox", "111,193,529,233", true}, {"TipBox", nullptr, false},
        {"TipBox", "111,193,529", false},    {"AccuracyPos", "136,244", true},
        {"AccuracyPos", nullptr, false},     {"AccuracyPos", "136", false},
    };
    for (const auto &c : cases) {
        Keys keys = DefaultKeys();
        if (c.value != nullptr)
            drilltest::SetKey(keys, c.key, c.value);
        else
            drilltest::RemoveKey(keys, c.key);
        ASSERT_TRUE(Read(keys)) << c.key;
        const bool tip = std::strcmp(c.key, "TipBox") == 0;
        EXPECT_EQ(tip ? config_.showsTips : config_.showsAccuracy, c.shown)
            << c.key << "=" << (c.value != nullptr ? c.value : "(none)");
        if (c.shown && tip) {
            EXPECT_EQ(config_.tipBox.left, 111);
            EXPECT_EQ(config_.tipBox.bottom, 233);
        }
        if (c.shown && !tip) {
            EXPECT_EQ(config_.accuracyPos.y, 244);
        }
    }
}

TEST_F(DrillConfigTest, SizesDefaultTo16AndRowsRoundDownToPairs) {
    Keys keys = DefaultKeys();
    drilltest::RemoveKey(keys, "MsgSize");
    drilltest::RemoveKey(keys, "FontSize");
    drilltest::SetKey(keys, "DlgBox", "32,56,608,300"); // 244 / 16 = 15 rows, kept as 14
    drilltest::SetKey(keys, "HLPfile", "HELP.EXE /x");
    ASSERT_TRUE(Read(keys));
    EXPECT_EQ(config_.messageSize, 16);
    EXPECT_EQ(config_.fontSize, 16);
    EXPECT_EQ(config_.columns, 36);
    EXPECT_EQ(config_.rows, 14);
    EXPECT_STREQ(config_.helpCommand, "HELP.EXE /x");

    drilltest::SetKey(keys, "DlgBox", "32,56,56,104"); // exactly one column and one pair
    drilltest::SetKey(keys, "FontSize", "24");
    ASSERT_TRUE(Read(keys));
    EXPECT_EQ(config_.columns, 1);
    EXPECT_EQ(config_.rows, 2);
}

TEST_F(DrillConfigTest, HelpCommandKeeps254Characters) {
    Keys keys = DefaultKeys();
    drilltest::SetKey(keys, "HLPfile", std::string(300, 'h'));
    drilltest::SetKey(keys, "MainFile", std::string(120, 'm'));
    folder_.Write(std::string(99, 'm'), folder_.Read("DRILL.DRW")); // the name cut to 99
    ASSERT_TRUE(Read(keys));
    EXPECT_EQ(std::strlen(config_.helpCommand), 254u);
}

} // namespace
