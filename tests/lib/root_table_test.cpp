// Root lookups through GetRootInfo against small qx.tab fixtures, including tables whose header
// or entries point outside the file.

#include "lib_fixture.h"

#include <cstring>

namespace {

using qxtest::Attached;
using qxtest::DataFolder;
using qxtest::KeyName;
using qxtest::RootTableImage;

// Looks up characters in small root tables and checks what is written to the caller's structure.
// Each test with a table writes the resident data, replaces qx.tab with its own bytes, attaches
// the library and then calls GetRootInfo. The structure is filled with a marker byte beforehand,
// which tells fields the lookup wrote from those it left alone. A lookup that returns 0 must leave
// the marker in place. The folder is declared before the library in each test, so the library goes
// first at the end of the scope.
constexpr DWORD kFirst = 0x40A4;  // A440, character number 1
constexpr DWORD kSecond = 0x41A4; // A441, character number 2
constexpr DWORD kThird = 0x42A4;  // A442, character number 3

// entries[0] belongs to character number 1 and lists its root numbers, which count from 1.
// Character 2 therefore has the single root 3, with key name "3v" and key 'c'.
RootTableImage ThreeRoots() {
    RootTableImage table;
    table.keyChars = {'a', 'b', 'c'};
    table.keyNames = {KeyName("1^"), KeyName("2-"), KeyName("3v")};
    table.entries = {{1, 2, 3}, {3}, {2, 1}};
    return table;
}

// A byte field left alone still reads 0xAB and a 16-bit field 0xABAB, values that the tables here
// do not produce.
RootInfo Poisoned() {
    RootInfo info;
    std::memset(&info, 0xAB, sizeof info);
    return info;
}

TEST(RootTable, FillsRootsKeysAndBlanks) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qx.tab", ThreeRoots().Bytes());
    Attached lib;
    ASSERT_TRUE(lib.ok());

    RootInfo info = Poisoned();
    ASSERT_EQ(GetRootInfo(kSecond, &info), 1);
    EXPECT_EQ(info.rootCount, 1);
    // Root r comes back as the character numbered 20000 + r, so root 3 is No2Ch(20003).
    EXPECT_EQ(info.rootChar[0], No2Ch(20003));
    EXPECT_EQ(info.keyName[0], KeyName("3v"));
    EXPECT_EQ(info.keyChar[0], 'c');
    // Unused slots are filled in as well: the root stays 0, while the key name becomes two spaces
    // and the key one space.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(info.rootChar[i], 0) << i; // raw zero root numbers stay
        EXPECT_EQ(info.keyName[i], 0x2020) << i;
        EXPECT_EQ(info.keyChar[i], ' ') << i;
    }

    // The structure still holds the one-root answer, so this also shows that a longer answer
    // replaces the blanks.
    ASSERT_EQ(GetRootInfo(kFirst, &info), 1);
    EXPECT_EQ(info.rootCount, 3);
    const WORD expected[] = {No2Ch(20001), No2Ch(20002), No2Ch(20003)};
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(info.rootChar[i], expected[i]) << i;
    EXPECT_EQ(info.keyName[1], KeyName("2-"));
    EXPECT_EQ(info.keyChar[2], 'c');
}

TEST(RootTable, FourSlotsLeaveTheFifthAlone) {
    RootTableImage table = ThreeRoots();
    // With four slots in an entry, character 3 uses two, the next two are blanked and index 4 must
    // keep the marker.
    table.slots = 4;
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qx.tab", table.Bytes());
    Attached lib;
    ASSERT_TRUE(lib.ok());

    RootInfo info = Poisoned();
    ASSERT_EQ(GetRootInfo(kThird, &info), 1);
    EXPECT_EQ(info.rootCount, 2);
    EXPECT_EQ(info.keyName[3], 0x2020);
    EXPECT_EQ(info.rootChar[4], 0xABAB);
    EXPECT_EQ(info.keyName[4], 0xABAB);
    EXPECT_EQ(info.keyChar[4], 0xAB);
}

TEST(RootTable, LastEntryIsFoundAndTheNextIsNot) {
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qx.tab", ThreeRoots().Bytes());
    Attached lib;
    ASSERT_TRUE(lib.ok());

    RootInfo info = Poisoned();
    EXPECT_EQ(GetRootInfo(kThird, &info), 1); // number 3 == C
    // The lookup above succeeded and overwrote the marker, so it is set again. The refused calls
    // below write nothing and can share one structure.
    info = Poisoned();
    EXPECT_EQ(GetRootInfo(0x43A4, &info), 0); // number 4 == C + 1
    EXPECT_EQ(info.rootCount, 0xAB);
    EXPECT_EQ(GetRootInfo(0xA1C6, &info), 0); // the gap block has no number
    EXPECT_EQ(GetRootInfo(0x40FA, &info), 0); // a root character beyond C
    EXPECT_EQ(info.rootCount, 0xAB);
}

TEST(RootTable, TwoByteRootNumbersAboveRoot255) {
    RootTableImage table;
    // With 300 roots a number no longer fits in one byte. Read by the low byte alone, 300 would
    // become 44 and 256 would become 0, while 255 in the second entry has a zero high byte.
    for (unsigned r = 1; r <= 300; ++r) {
        table.keyChars.push_back(static_cast<uint8_t>('a' + r % 26));
        table.keyNames.push_back(static_cast<uint16_t>(0x3000 + r));
    }
    table.entries = {{300, 256, 1}, {255}};
    DataFolder folder;
    qxtest::WriteResidentData(folder);
    folder.Write("qx.tab", table.Bytes());
    Attached lib;
    ASSERT_TRUE(lib.ok());

    RootInfo info = Poisoned();
    ASSERT_EQ(GetRootInfo(kFirst, &info), 1);
    EXPECT_EQ(info.rootCount, 3);
    EXPECT_EQ(info.rootChar[0], No2Ch(20300));
    EXPECT_EQ(info.rootChar[1], No2Ch(20256));
    EXPECT_EQ(info.keyName[0], 0x3000 + 300);
    // 256 % 26 is 22, so the key is 'w'.
    EXPECT_EQ(info.keyChar[1], 'a' + 256 % 26);
    ASSERT_EQ(GetRootInfo(kSecond, &info), 1);
    EXPECT_EQ(info.rootChar[0], No2Ch(20255));
}

// No library is attached here, so the lookup has no table to search.
TEST(RootTable, NoTableNoAnswer) {
    RootInfo info = Poisoned();
    EXPECT_EQ(GetRootInfo(kFirst, &info), 0);
    EXPECT_EQ(info.rootCount, 0xAB);
}

// Tables that break their own header rules load, and no lookup reads outside them.
TEST(RootTable, BrokenTablesRefuseLookupsThatLeaveTheBlock) {
    // ch names the lookup that runs into the damage. The truncated table needs the third
    // character, because only the last entry is cut.
    struct Broken {
        const char *what;
        std::vector<uint8_t> bytes;
        DWORD ch;
    };
    RootTableImage zeroSlots = ThreeRoots();
    zeroSlots.slots = 0;
    RootTableImage sixSlots = ThreeRoots();
    sixSlots.slots = 6;
    RootTableImage wideWidth = ThreeRoots();
    wideWidth.widthOverride = 7; // claims 8-byte root numbers
    std::vector<uint8_t> truncated = ThreeRoots().Bytes();
    truncated.resize(truncated.size() - 3); // the last entry is cut
    std::vector<uint8_t> farEntries = ThreeRoots().Bytes();
    farEntries[6] = 0xFF; // E far past the end
    farEntries[7] = 0xFF;
    RootTableImage badRoot = ThreeRoots();
    badRoot.entries = {{200}}; // root 200 of 3: its key name lies past the end
    const Broken cases[] = {
        {"N = 0", zeroSlots.Bytes(), kFirst},
        {"N = 6", sixSlots.Bytes(), kFirst},
        {"w = 8", wideWidth.Bytes(), kFirst},
        {"truncated entry", truncated, kThird},
        {"entry table outside", farEntries, kFirst},
        {"root beyond the key tables", badRoot.Bytes(), kFirst},
        {"header only", {5, 0}, kFirst},
        {"empty file", {}, kFirst},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DataFolder folder;
        qxtest::WriteResidentData(folder);
        folder.Write("qx.tab", c.bytes);
        Attached lib;
        // Unlike an unusable font, a broken table does not fail the attach, not even an empty
        // file; the refusal comes with the lookup.
        ASSERT_TRUE(lib.ok());
        RootInfo info = Poisoned();
        EXPECT_EQ(GetRootInfo(c.ch, &info), 0);
        EXPECT_EQ(info.rootCount, 0xAB);
    }
}

} // namespace
