// The typing tips of the remarks file: which lines are tips, how a line is read and cut, and
// the tip each run shows.

#include "drill_tips.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

// Lines "L0", "L1", ... each ended by CR LF.
std::string NumberedLines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "L" + std::to_string(i) + "\r\n";
    return text;
}

std::vector<std::string> Numbered(int from, int to) {
    std::vector<std::string> lines;
    for (int i = from; i <= to; ++i)
        lines.push_back("L" + std::to_string(i));
    return lines;
}

TEST(DrillTips, TheLinesAfterTheSpeedRemarksAreTheTips) {
    const std::string big5Tip = "\xA4\x70\xB4\xA3\xA5\xDC"; // 小提示
    std::string emptyTip = NumberedLines(202);
    emptyTip.replace(emptyTip.find("L105\r\n"), 6, "\r\n");
    std::vector<std::string> withoutL105 = Numbered(101, 201);
    withoutL105.erase(withoutL105.begin() + 4);
    const struct {
        const char *what;
        std::string bytes;
        std::vector<std::string> tips;
    } cases[] = {
        {"the whole file", NumberedLines(202), Numbered(101, 201)},
        {"lines past 201", NumberedLines(230), Numbered(101, 201)},
        {"fewer lines", NumberedLines(150), Numbered(101, 149)},
        {"only the speed remarks", NumberedLines(101), {}},
        {"a last line without its CR LF", NumberedLines(101) + "L101", {"L101"}},
        {"a file ending in a CR alone", NumberedLines(101) + "L101\r", {"L101"}},
        {"an empty line is no tip", emptyTip, withoutL105},
        {"Big5 text", NumberedLines(101) + big5Tip + "\r\n", {big5Tip}},
        {"an empty file", "", {}},
        // The byte after a CR is taken to be its LF, whatever it is.
        {"a CR before another byte", NumberedLines(100) + "L100\rxL101\r\n", {"L101"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TipsOfRemarks(c.bytes), c.tips) << c.what;
}

TEST(DrillTips, OnlyTheBytesTheLibraryReadsCount) {
    // 101 lines of 700 bytes: line 101 would start past the 65,535th byte.
    std::string longRemarks;
    for (int i = 0; i < 101; ++i)
        longRemarks += std::string(698, 'r') + "\r\n";
    EXPECT_TRUE(TipsOfRemarks(longRemarks + "L101\r\n").empty());
    // A tip that the 65,535th byte ends is cut there: line 101 starts at byte 65,530.
    std::string upToTheEdge;
    for (int i = 0; i < 100; ++i)
        upToTheEdge += std::string(647, 'r') + "\r\n";
    upToTheEdge += std::string(65530 - upToTheEdge.size() - 2, 'r') + "\r\n";
    ASSERT_EQ(upToTheEdge.size(), 65530u);
    EXPECT_EQ(TipsOfRemarks(upToTheEdge + "L101 and more"), std::vector<std::string>{"L101 "});
}

TEST(DrillTips, ALongLineIsCutBeforeTheCharacterThatWouldPass79Bytes) {
    const std::string character = "\xA6\x72"; // 字
    std::string forty;
    for (int i = 0; i < 40; ++i)
        forty += character;
    const struct {
        const char *what;
        std::string line;
        size_t kept;
    } cases[] = {
        {"79 bytes stay whole", std::string(79, 'a'), 79},
        {"80 single bytes", std::string(80, 'a'), 79},
        {"40 double-byte characters", forty, 78},
        {"a byte, then 40 characters", "a" + forty, 79},
        {"two bytes, then 40 characters", "aa" + forty, 78},
    };
    for (const auto &c : cases) {
        const std::vector<std::string> tips = TipsOfRemarks(NumberedLines(101) + c.line + "\r\n");
        ASSERT_EQ(tips.size(), 1u) << c.what;
        EXPECT_EQ(tips[0], c.line.substr(0, c.kept)) << c.what;
    }
}

TEST(DrillTips, EachRunShowsTheNextTipAndStartsOverAfterTheLast) {
    const std::vector<std::string> tips = {"first", "second", "third"};
    const struct {
        unsigned runsBefore;
        const char *tip;
    } cases[] = {{0, "first"}, {1, "second"}, {2, "third"}, {3, "first"}, {3002, "third"}};
    for (const auto &c : cases) {
        char text[kTipSize] = "stale";
        CopyTipOfRun(tips, c.runsBefore, text);
        EXPECT_STREQ(text, c.tip) << c.runsBefore;
    }
    char text[kTipSize] = "stale";
    CopyTipOfRun({}, 7, text);
    EXPECT_STREQ(text, "");
}

TEST(DrillTips, TheFileIsReadWholeOrGivesNoTips) {
    qxsupport::CurrentTempFolder folder{"qxtips"};
    EXPECT_TRUE(ReadDrillTips("Comment").empty());
    std::ofstream("Comment", std::ios::binary) << NumberedLines(103);
    EXPECT_EQ(ReadDrillTips("Comment"), Numbered(101, 102));
    std::ofstream("Empty", std::ios::binary);
    EXPECT_TRUE(ReadDrillTips("Empty").empty());
}

// The shipped pack's tips: the 101 lines after the speed remarks, each one a tip.
TEST(DrillTips, TheShippedPackHasItsHundredAndOneTips) {
    const std::vector<std::string> tips = ReadDrillTips(QX_PACKAGE_DIR "/Comment");
    ASSERT_EQ(tips.size(), 101u);
    for (const std::string &tip : tips)
        EXPECT_EQ(tip.rfind("小提示：", 0), 0u) << tip;
}

} // namespace
