// The lesson's configuration: the forms of the groups and the roots' characters, and each
// missing or broken key of [KEYS] reported by name, once, before the lesson ends.

#include "keys_fixture.h"
#include "root_groups.h"
#include "support/temp_folder.h"

#include <fstream>

namespace {

using namespace keystest;

// The groups' forms, as keys and guide read them.
TEST(KeysConfig, GroupsAreANameAndRootNumbersOrRangesAndNamesWholeBig5Characters) {
    struct Case {
        const char *lines; // of [KEYS]
        bool ok;
        const char *failed; // the key reported
        std::vector<int> roots;
    };
    const Case cases[] = {
        {"Group1=哲理,1-7", true, "", {1, 2, 3, 4, 5, 6, 7}},
        {"Group1=字形,19-23 25", true, "", {19, 20, 21, 22, 23, 25}},
        {"Group1=其他,  24   26 ", true, "", {24, 26}},
        {"Group1=,1-3", false, "Group1", {}},    // no name
        {"Group1=名", false, "Group1", {}},      // no comma
        {"Group1=名,", false, "Group1", {}},     // no numbers
        {"Group1=名,0", false, "Group1", {}},    // roots count from 1
        {"Group1=名,27", false, "Group1", {}},   // beyond the table's 26
        {"Group1=名,5-3", false, "Group1", {}},  // a range backwards
        {"Group1=名,1-", false, "Group1", {}},   // a range without its end
        {"Group1=名,1 2a", false, "Group1", {}}, // not a number
        {"Group1=名,1,2", false, "Group1", {}},  // numbers are separated by blanks
        {"Group1=一,1\r\nRootNames=日月", false, "RootNames", {}}, // all 26 or none
        {"Group1=一,1\r\nRootNames=abc", false, "RootNames", {}},
    };
    const qxsupport::TempFolder folder("qxgroups");
    const std::string ini = (folder.path() / "QXTUT.INI").string();
    for (const Case &c : cases) {
        std::ofstream(ini, std::ios::binary) << "[KEYS]\r\nGroups=1\r\n" << c.lines << "\r\n";
        RootGroups groups{};
        char failed[16] = {};
        ASSERT_EQ(ReadRootGroups(ini.c_str(), 26, &groups, failed, sizeof failed),
                  c.ok ? TRUE : FALSE)
            << c.lines;
        EXPECT_STREQ(failed, c.failed) << c.lines;
        if (!c.ok)
            continue;
        const RootGroup &group = groups.groups[0];
        EXPECT_EQ(std::vector<int>(group.roots, group.roots + group.count), c.roots) << c.lines;
    }
}

class KeysConfigWindow : public KeysWindow {};

TEST_F(KeysConfigWindow, AMissingOrBrokenKeyIsReportedByName) {
    struct Case {
        const char *key;
        const char *value;              // null: the key is left out
        const char8_t *before;          // a message of the picture loader first, or empty
        const char *reported = nullptr; // the key the message names, when not key
    };
    const Case cases[] = {
        {"MainFile", nullptr, u8"Draw\t檔案開啟錯誤！\t確定\n"},
        {"EndFile", "NONE.DAT", u8"Draw\t檔案開啟錯誤！\t確定\n"},
        {"KeyboardPos", "100", u8""},
        {"KeyboardPos", "2147483600,226", u8""}, // off every screen: drawing it would overflow
        {"RootPos", "64,99999999999", u8""},
        {"NamePos", "-156,104", u8""},
        {"SlowPos", nullptr, u8""},
        {"RootScale", "9", u8""},
        {"TargetTime", "fast", u8""},
        {"Answers", "0", u8""},
        {"Groups", nullptr, u8""},
        {"Groups", "6", u8"", "Group6"}, // a sixth group that is not there
        {"Group3", "人體,15-40", u8""},
        {"Group2", "筆畫,7-14", u8""}, // root 7 is the first group's
        {"RootNames", "abc", u8""},
    };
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
        const std::string expected = Utf8(c.before) + Utf8(u8"字根鍵位\tINI檔中 [KEYS] 的 ") +
                                     (c.reported != nullptr ? c.reported : c.key) +
                                     Utf8(u8" 描述有誤！\t確定\n");
        EXPECT_EQ(folder_.MessageBoxes(), expected) << c.key;
        QxTestReset();
    }
}

TEST_F(KeysConfigWindow, OptionalKeysTakeTheirDefaults) {
    Keys keys = DefaultKeys();
    for (const char *key :
         {"HLPfile", "RootScale", "MsgSize", "TargetTime", "Answers", "RootNames"})
        RemoveKey(keys, key);
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr) << folder_.MessageBoxes();
    const KeysConfig &config = KeysCurrentConfig();
    EXPECT_EQ(config.targetMs, 1500);
    EXPECT_EQ(config.runLength, 60);
    EXPECT_EQ(config.rootScale, 4);
    EXPECT_EQ(config.messageSize, 16);
    EXPECT_TRUE(config.rootNames.empty());
    ASSERT_EQ(config.groups.size(), 5u);
    EXPECT_EQ(config.groups[3].name, "字形");
    EXPECT_EQ(folder_.MessageBoxes(), "");
}

} // namespace
