// qxcheck_test.cpp - the checks of single formats that no tool decodes: Comment, practice texts,
// setup.dat and the drill's positions and boxes.

#include "package_check.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace qxtool;

namespace {

Bytes bytes_of(const std::string &text) {
    return Bytes(text.begin(), text.end());
}

bool mentions(const std::vector<std::string> &problems, const std::string &text) {
    for (const std::string &p : problems)
        if (p.find(text) != std::string::npos)
            return true;
    return false;
}

std::string comment_lines(size_t count, size_t length) {
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += std::string(length, 'a') + "\r\n";
    return text;
}

TEST(CommentCheck, WantsCrLfLinesOfAtMost79BytesAndAllFiveGroups) {
    EXPECT_TRUE(check_comment(bytes_of(comment_lines(202, 79))).empty());
    std::string long_line = comment_lines(202, 10);
    long_line.insert(3 * 12, std::string(70, 'b')); // line 3 grows to 80 bytes
    EXPECT_TRUE(mentions(check_comment(bytes_of(long_line)), "line 3: 80 bytes"));
    EXPECT_TRUE(mentions(check_comment(bytes_of(comment_lines(100, 5))), "has 100 lines"));
    EXPECT_TRUE(mentions(check_comment(bytes_of(comment_lines(150, 5) + "x\n")),
                         "a line feed without a carriage return"));
    EXPECT_TRUE(mentions(check_comment(bytes_of(comment_lines(150, 5) + "x\r")),
                         "a carriage return without a line feed"));
    EXPECT_TRUE(mentions(check_comment(bytes_of(comment_lines(150, 5) + "\xA4")),
                         "lead byte without its trail"));
}

TEST(PracticeTextCheck, FollowsTheDrillsLoader) {
    std::vector<std::string> warnings;
    EXPECT_TRUE(check_practice_text(bytes_of("\xA4\x40\r\n\xA4\x41"), warnings).empty());
    const struct {
        std::string text;
        const char *problem;
    } cases[] = {
        {"abc\r\n\xA1\x40", "no Chinese character"},
        {"\xA4\x40\n\xA3\xC0", "line 2: the pair A3C0 is no Big5 character"},
        {"\xA4\x7F", "the pair A47F"},
        {"\xA4\x40\xA4", "ends with a lone lead byte"},
    };
    for (const auto &c : cases)
        EXPECT_TRUE(mentions(check_practice_text(bytes_of(c.text), warnings), c.problem))
            << c.problem;
}

TEST(SetupScriptCheck, ReadsKeysAsTheInstallerDoes) {
    long total = 0;
    EXPECT_TRUE(
        check_setup_script(
            bytes_of("; comment\n  title = Setup\nTOTALSIZE=1234\nITEMS=Reader , bin\\r.exe /x\n"),
            total)
            .empty());
    EXPECT_EQ(total, 1234);
    EXPECT_TRUE(mentions(check_setup_script(bytes_of("TITLE=a\n\nGROUPNAME=b\n"), total),
                         "line 2: an empty line"));
    EXPECT_TRUE(
        mentions(check_setup_script(bytes_of("COLOR=red\n"), total), "line 1: 'COLOR' is none of"));
    EXPECT_TRUE(
        mentions(check_setup_script(bytes_of("ITEM=,a.exe\n"), total), "an item needs a name"));
    EXPECT_TRUE(
        mentions(check_setup_script(bytes_of("TITLE=" + std::string(52, 'x') + "\n"), total),
                 "more than 51"));
}

TEST(DrillNumbers, ParseAsTheDrillDoes) {
    std::vector<int> v;
    ASSERT_TRUE(parse_drill_numbers(" 40, 60,600,300", 4, v));
    EXPECT_EQ(v, (std::vector<int>{40, 60, 600, 300}));
    ASSERT_TRUE(parse_drill_numbers("40,60,,300", 4, v));
    EXPECT_EQ(v[2], 0);
    EXPECT_FALSE(parse_drill_numbers("40,60,600,", 4, v));
    EXPECT_FALSE(parse_drill_numbers("40,60,600", 4, v));
    EXPECT_FALSE(parse_drill_numbers("10", 2, v));
    ASSERT_TRUE(parse_drill_numbers("10,20,30", 2, v));
    EXPECT_EQ(v, (std::vector<int>{10, 20}));
}

} // namespace

namespace {

// The help program's section, the root groups and the lessons' places in a copy of the default
// pack, broken one way at a time.
TEST(PackageCheck, ChecksTheHelpSectionItsPagesTheRootGroupsAndTheLessonsPlaces) {
    namespace fs = std::filesystem;
    // A folder of this run's own: another build's tests may be checking a copy at the same time.
    const qxsupport::TempFolder scratch("qxcheck-guide");
    const fs::path folder = scratch.path() / "pack";
    fs::copy(QX_PACKAGE_DIR, folder, fs::copy_options::recursive);
    std::ifstream in(folder / "QXTUT.INI", std::ios::binary);
    const std::string ini{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const struct {
        std::string from, to, file, problem;
        bool warning;
    } cases[] = {
        {"HLPfile=guide drill", "HLPfile=guide nosuch", "QXTUT.INI",
         "[QXDRL] HLPfile names the page 'nosuch', which GUIDE.HLP lacks", true},
        {"PageFile=GUIDE.HLP", "PageFile=", "QXTUT.INI", "[GUIDE] PageFile is missing", false},
        {"RankFile=W2000.TXT", "RankFile=NONE.TXT", "QXTUT.INI", "[GUIDE] RankFile names", false},
        {"Group2=", "Group2=x,8-40 #", "QXTUT.INI", "[KEYS] Group2 is not", false},
        {"Groups=5", "Groups=17", "QXTUT.INI", "[KEYS] Groups is not 1 to 16", false},
        {"Groups=5", "Groups=6\r\nGroup6=x,3", "QXTUT.INI",
         "[KEYS] Group6 holds root 3, which an earlier group holds", false},
        // places a lesson refuses: off its window, near int's end, missing
        {"ChartBox=24,70,416,258", "ChartBox=24,70,2147483647,258", "QXTUT.INI",
         "[RECORD] ChartBox is not", false},
        {"ExportBox=480,340,616,372", "ExportBox=480,340,470,372", "QXTUT.INI",
         "[RECORD] ExportBox is not", false},
        {"SlotPos=100,262", "SlotPos=2147483600,262", "QXTUT.INI", "[SPLIT] SlotPos is not", false},
        {"SlowPos=48,152", "SlowPos=-48,152", "QXTUT.INI", "[KEYS] SlowPos is not", false},
        {"WeekPos=436,58", "", "QXTUT.INI", "[RECORD] WeekPos is not", false},
        {"PartsPos=48,262", "PartsPos=48,999", "QXTUT.INI", "[RULES] PartsPos is not", false},
    };
    for (const auto &c : cases) {
        std::string changed = ini;
        const size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        changed.replace(at, c.from.size(), c.to);
        std::ofstream(folder / "QXTUT.INI", std::ios::binary) << changed;
        bool seen = false;
        for (const FileReport &r : check_package(folder.string()))
            if (r.file == c.file)
                seen = mentions(c.warning ? r.warnings : r.errors, c.problem);
        EXPECT_TRUE(seen) << c.to;
    }
    std::ofstream(folder / "GUIDE.HLP", std::ios::binary) << "QXHP";
    std::ofstream(folder / "QXTUT.INI", std::ios::binary) << ini;
    bool broken = false;
    for (const FileReport &r : check_package(folder.string()))
        broken |= r.file == "GUIDE.HLP" && !r.errors.empty();
    EXPECT_TRUE(broken);
    // The rules file with one example's code changed: its parts and the table disagree with it.
    std::ifstream rulesIn(folder / "RULES.DAT", std::ios::binary);
    std::string rules{std::istreambuf_iterator<char>(rulesIn), std::istreambuf_iterator<char>()};
    rulesIn.close();
    const size_t code = rules.find(" TNIH - ");
    ASSERT_NE(code, std::string::npos);
    rules.replace(code, 8, " TNIN - ");
    std::ofstream(folder / "RULES.DAT", std::ios::binary) << rules;
    bool wrong = false;
    for (const FileReport &r : check_package(folder.string()))
        wrong |= r.file == "RULES.DAT" && mentions(r.errors, "the root table has TNIH");
    EXPECT_TRUE(wrong);
}

} // namespace

namespace {

// The course in a copy of the default pack: a rule that does not read, a step whose program is
// not in the folder, a practice text missing, and root-key units that are not [KEYS]'s groups.
TEST(PackageCheck, ChecksTheCourseItsProgramsAndItsRules) {
    namespace fs = std::filesystem;
    const fs::path folder = fs::temp_directory_path() / "qxcheck-course";
    fs::remove_all(folder);
    fs::copy(QX_PACKAGE_DIR, folder, fs::copy_options::recursive);
    std::ifstream in(folder / "COURSE.DAT", std::ios::binary);
    const std::string course{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    in.close();
    const struct {
        std::string from, to, problem;
        bool warning;
    } cases[] = {
        {"learned split 100", "learnt split 100", "'learnt' is no kind of rule", false},
        {"learned split 100", "learned splitter 100",
         "the program 'splitter' is not in the folder", true},
        {"PUNCT.TXT\n", "NONE.TXT\n", "the practice text NONE.TXT is not in the folder", false},
        {"\xA8\xE4\xA5\x4C\n", "\xA8\xE4\n", "its units are not the groups of [KEYS]", false},
    };
    for (const auto &c : cases) {
        std::string changed = course;
        const size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        changed.replace(at, c.from.size(), c.to);
        std::ofstream(folder / "COURSE.DAT", std::ios::binary) << changed;
        bool seen = false;
        for (const FileReport &r : check_package(folder.string()))
            if (r.file == "COURSE.DAT")
                seen = mentions(c.warning ? r.warnings : r.errors, c.problem);
        EXPECT_TRUE(seen) << c.to;
    }
    fs::remove_all(folder);
}

} // namespace
