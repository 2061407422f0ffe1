// The library's attach and detach, and FileLen.

#include "lib_fixture.h"

namespace {

using qxtest::Attached;
using qxtest::DataFolder;
using qxtest::RootTableImage;

RootTableImage OneCharacter() {
    RootTableImage table;
    table.keyChars = {'a'};
    table.keyNames = {qxtest::KeyName("1-")};
    table.entries = {{1}};
    return table;
}

TEST(LibraryFrame, AttachFailsWithoutRootTableKeepingEarlierSteps) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    std::filesystem::remove("qx.tab");
    Attached lib;
    EXPECT_FALSE(lib.ok());
    char remark[80] = "x";
    Comment(remark, 0); // the comment step before it stays loaded: no rollback
    EXPECT_STREQ(remark, "L0");
}

TEST(LibraryFrame, AttachStopsAtMissingCommentBeforeTheRootTable) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    std::filesystem::remove("Comment");
    Attached lib;
    EXPECT_FALSE(lib.ok());
    RootInfo info{};
    EXPECT_EQ(GetRootInfo(0x40A4, &info), 0); // qx.tab was never read
}

TEST(LibraryFrame, AttachLoadsAndDetachReleases) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qx.tab", OneCharacter().Bytes());
    {
        Attached lib;
        ASSERT_TRUE(lib.ok());
        RootInfo info{};
        EXPECT_EQ(GetRootInfo(0x40A4, &info), 1);
    }
    RootInfo info{};
    EXPECT_EQ(GetRootInfo(0x40A4, &info), 0);
    char remark[80] = "x";
    Comment(remark, 0);
    EXPECT_STREQ(remark, "");
}

TEST(LibraryFrame, ThreadReasonsDoNothing) {
    DataFolder folder; // no data files: a thread attach must not try to load any
    EXPECT_TRUE(DllMain(nullptr, DLL_THREAD_ATTACH, nullptr));
    EXPECT_TRUE(DllMain(nullptr, DLL_THREAD_DETACH, nullptr));
}

TEST(LibraryFrame, FileLenKeepsThePosition) {
    DataFolder folder;
    folder.Write("ten", std::vector<uint8_t>(10, 'x'));
    folder.Write("empty", {});
    const HFILE ten = _lopen("ten", OF_READ);
    ASSERT_NE(ten, HFILE_ERROR);
    ASSERT_EQ(_llseek(ten, 4, FILE_BEGIN), 4);
    EXPECT_EQ(FileLen(ten), 10);
    EXPECT_EQ(_llseek(ten, 0, FILE_CURRENT), 4);
    _lclose(ten);

    const HFILE empty = _lopen("empty", OF_READ);
    ASSERT_NE(empty, HFILE_ERROR);
    EXPECT_EQ(FileLen(empty), 0);
    _lclose(empty);
}

} // namespace
