// The groups of roots the lessons teach, from [KEYS] of QXTUT.INI: the default pack's and every
// fault of the key a group is given by.

#include "root_groups.h"
#include "root_keys.h"

#include "support/lesson_pack.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(RootGroups, TheDefaultPackTeachesItsRootsInFiveGroups) {
    const qxsupport::LessonPack pack("qxlesson", "KEYS", false);
    RootKeys keys{};
    ASSERT_TRUE(ReadRootKeys("qx.tab", &keys));
    RootGroups groups{};
    char key[16] = {};
    ASSERT_TRUE(ReadRootGroups("./QXTUT.INI", keys.count, &groups, key, sizeof key));
    ASSERT_EQ(groups.count, 5);
    EXPECT_STREQ(groups.groups[0].name, "哲理");
    EXPECT_EQ(groups.groups[0].count, 7);
    EXPECT_EQ(groups.groups[3].count, 6); // 19-23 25
    EXPECT_EQ(groups.groups[3].roots[5], 25);
    EXPECT_EQ(GroupOfRoot(groups, 24), 4);
    EXPECT_EQ(groups.namedRoots, 26);
    EXPECT_EQ(groups.names[1], static_cast<WORD>(0xE9A4)); // 日, A4E9
}

TEST(RootGroups, AGroupIsReadFromItsNumbersAndRangesAndEveryFaultNamesItsKey) {
    const qxsupport::LessonPack pack("qxlesson", "KEYS", false);
    RootGroups groups{};
    char key[16] = {};
    pack.Write("QXTUT.INI", "[KEYS]\r\nGroups=1\r\nGroup1=A,1 3-4\r\n");
    ASSERT_TRUE(ReadRootGroups("./QXTUT.INI", 4, &groups, key, sizeof key));
    EXPECT_EQ(groups.groups[0].count, 3);
    EXPECT_EQ(groups.namedRoots, 0); // without RootNames no names
    EXPECT_EQ(GroupOfRoot(groups, 2), -1);
    for (const char *bad :
         {"Group1=A,", "Group1=A,1,2", "Group1=A,0", "Group1=A,3-x", "Group1=A,1 5", "Group1=,1"}) {
        pack.Write("QXTUT.INI", std::string("[KEYS]\r\nGroups=1\r\n") + bad + "\r\n");
        EXPECT_FALSE(ReadRootGroups("./QXTUT.INI", 4, &groups, key, sizeof key)) << bad;
        EXPECT_STREQ(key, "Group1") << bad;
        EXPECT_EQ(groups.count, 0) << bad;
    }
}

} // namespace
