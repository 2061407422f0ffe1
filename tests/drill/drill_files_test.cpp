// The drill's configuration forms and files: positions and boxes, the settings file, the hint
// table and the position file.

#include "drill_files.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

class DrillFiles : public ::testing::Test {
  protected:
    static void Write(const char *name, const std::string &bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    static std::string Read(const char *name) { return qxsupport::ReadFile(name); }

    qxsupport::CurrentTempFolder folder_{"qxdrill"};
};

TEST(ScreenForms, BoxesParseFieldByField) {
    const struct {
        const char *text;
        BOOL ok;
        RECT box;
    } cases[] = {
        {"40,60,600,300", TRUE, {40, 60, 600, 300}},
        {" 40, 60,600,300", TRUE, {40, 60, 600, 300}},
        {"40,60,,300", TRUE, {40, 60, 0, 300}},
        {"40,60,600,300,999 tail", TRUE, {40, 60, 600, 300}},
        {"-5,+7,x,12abc", TRUE, {-5, 7, 0, 12}},
        {"40,60,600,", FALSE, {}},
        {"40,60,600", FALSE, {}},
        {"", FALSE, {}},
    };
    for (const auto &c : cases) {
        RECT box{-1, -1, -1, -1};
        EXPECT_EQ(ParseScreenBox(c.text, &box), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(box.left, c.box.left) << c.text;
            EXPECT_EQ(box.top, c.box.top) << c.text;
            EXPECT_EQ(box.right, c.box.right) << c.text;
            EXPECT_EQ(box.bottom, c.box.bottom) << c.text;
        }
    }
    EXPECT_FALSE(ParseScreenBox(nullptr, nullptr));
}

TEST(ScreenForms, PositionsNeedOneCommaFollowedByText) {
    POINT p{};
    EXPECT_FALSE(ParseScreenPosition("10", &p));
    EXPECT_FALSE(ParseScreenPosition("10,", &p));
    ASSERT_TRUE(ParseScreenPosition("10,20,30", &p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
}

TEST_F(DrillFiles, RecordDefaultsWhenMissing) {
    DrillSettings settings{};
    ReadSettingsFile("QXDRL.REC", &settings);
    EXPECT_STREQ(settings.practiceFile, "W2000.TXT");
    EXPECT_EQ(settings.startPosition, 1);
    EXPECT_EQ(settings.timeLimit, 10);
}

TEST_F(DrillFiles, ShortRecordLeavesTheRestZero) {
    Write("QXDRL.REC", std::string("唐詩.TXT") + std::string(50 - 8, '\0'));
    DrillSettings settings{};
    ReadSettingsFile("qxdrl.rec", &settings);
    EXPECT_STREQ(settings.practiceFile, "唐詩.TXT");
    EXPECT_EQ(settings.startPosition, 0);
    EXPECT_EQ(settings.timeLimit, 0);
}

TEST_F(DrillFiles, NameWithoutTerminatorKeeps79Characters) {
    Write("QXDRL.REC", std::string(80, 'A') + "\x05\x01\x03\x00");
    DrillSettings settings{};
    ReadSettingsFile("QXDRL.REC", &settings);
    EXPECT_EQ(std::string(settings.practiceFile), std::string(79, 'A'));
    EXPECT_EQ(settings.startPosition, 0x0105);
    EXPECT_EQ(settings.timeLimit, 3);
}

TEST_F(DrillFiles, RecordRoundTripReplacesTheOldFileWhole) {
    Write("QXDRL.REC", std::string(200, 'x'));
    DrillSettings settings{};
    std::strcpy(settings.practiceFile, "W2000.TXT");
    settings.startPosition = 0xFFFF;
    settings.timeLimit = 5;
    ASSERT_TRUE(WriteSettingsFile("QXDRL.REC", &settings));
    const std::string bytes = Read("QXDRL.REC");
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_EQ(bytes.substr(0, 10), std::string("W2000.TXT") + '\0');
    EXPECT_EQ(bytes.substr(80), std::string("\xFF\xFF\x05\x00", 4));
    EXPECT_FALSE(std::filesystem::exists("QXDRL.REC.new"));

    DrillSettings back{};
    ReadSettingsFile("QXDRL.REC", &back);
    EXPECT_STREQ(back.practiceFile, "W2000.TXT");
    EXPECT_EQ(back.startPosition, 0xFFFF);
    EXPECT_EQ(back.timeLimit, 5);
}

TEST_F(DrillFiles, FailedWriteKeepsThePreviousRecord) {
    Write("QXDRL.REC", "previous");
    std::filesystem::create_directory("QXDRL.REC.new"); // the temporary name cannot be created
    DrillSettings settings{};
    EXPECT_FALSE(WriteSettingsFile("QXDRL.REC", &settings));
    EXPECT_EQ(Read("QXDRL.REC"), "previous");
}

TEST_F(DrillFiles, ALinkPlantedAtTheTemporaryNameIsNeverWrittenThrough) {
    Write("victim", "untouched");
    std::filesystem::create_symlink(std::filesystem::absolute("victim"), "QXDRL.REC.new");
    DrillSettings settings{};
    std::strcpy(settings.practiceFile, "W2000.TXT");
    EXPECT_TRUE(WriteSettingsFile("QXDRL.REC", &settings));
    EXPECT_EQ(Read("victim"), "untouched");
    EXPECT_FALSE(std::filesystem::is_symlink("QXDRL.REC"));
    EXPECT_EQ(Read("QXDRL.REC").substr(0, 9), "W2000.TXT");
}

TEST_F(DrillFiles, HintTableCountsWholeRecords) {
    Write("QXDRL.TAB", std::string("\x01\x02\x03\x10\x04\x05\x00\x40zz", 10)); // 2 records
    const HGLOBAL table = LoadHintTable("QXDRL.TAB");
    ASSERT_NE(table, nullptr);
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(table));
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 2);
    EXPECT_EQ(bytes[2], 1);
    EXPECT_EQ(bytes[9], 0x40);
    GlobalUnlock(table);
    GlobalFree(table);
    EXPECT_EQ(LoadHintTable("NONE.TAB"), nullptr);
}

TEST_F(DrillFiles, PositionFileMustOpen) {
    Write("POS.DAT", "");
    const HGLOBAL empty = LoadPositionFile("pos.dat");
    EXPECT_NE(empty, nullptr);
    GlobalFree(empty);
    EXPECT_EQ(LoadPositionFile("MISSING.DAT"), nullptr);
}

} // namespace
