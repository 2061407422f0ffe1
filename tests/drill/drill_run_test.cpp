// The practice run through the drill's window procedure: start-up, the settings' effect on the
// run, matching of typed bytes, the refill rule, the clock, the keys, the finish and the close.

#include "drill_window_fixture.h"

#include <time.h>

#include <cstring>

// The test clock: the real boot-time count plus the offset a test has moved it on by.
extern "C" DWORD WINAPI GetTickCount(void) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms) + drilltest::clockOffset;
}

namespace {

using namespace drilltest;

class DrillRunTest : public DrillWindow {};

TEST_F(DrillRunTest, ConfigurationFailureShowsOneMessageAndEnds) {
    Keys keys = DefaultKeys();
    RemoveKey(keys, "Root2Pos");
    folder_.WriteIni(keys);
    EXPECT_EQ(Open(), nullptr);
    EXPECT_TRUE(quit_);
    EXPECT_EQ(quitCode_, 0);
    EXPECT_EQ(folder_.MessageBoxes(), Utf8(u8"快 手 訓 練\tINI檔中描述有誤！\t確定\n"));
    EXPECT_EQ(QxTestModalDialog(), nullptr); // no settings dialog
}

TEST_F(DrillRunTest, GridIsFilledFromTheStartPosition) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT", false, "7"), nullptr);
    const DrillGrid &grid = DrillCurrentGrid();
    ASSERT_EQ(grid.columns, 24);
    ASSERT_EQ(grid.rows, 10);
    for (int row = 0; row < 10; ++row)
        for (int column = 0; column < 24; ++column)
            EXPECT_EQ(Cell(row * 24 + column),
                      row % 2 == 0 ? Entry(6 + row / 2 * 24 + column) : kBlankPair)
                << row << "," << column;
    EXPECT_EQ(Run().state, RunState::waiting);
    EXPECT_EQ(Run().cursor, 0);
    EXPECT_EQ(DrillCurrentSettings().startPosition, 7);
}

TEST_F(DrillRunTest, FirstKeystrokeStartsTheClockAndIsMatchedWhenItIsACharacter) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' '); // starts the clock, matches nothing
    EXPECT_EQ(Run().state, RunState::typing);
    EXPECT_EQ(Run().count, 0);
    TypeCursorCell();
    EXPECT_EQ(Run().count, 1);
    EXPECT_EQ(Run().cursor, 1);
    EXPECT_EQ(Cell(24), Entry(0)); // copied into the typed row

    // A new run whose first keystroke is the right character: counted.
    Key(VK_F5);
    ASSERT_EQ(Run().state, RunState::finished);
    QueueSettings("T.TXT", false, "1", "10");
    Char('\r');
    ASSERT_EQ(Run().state, RunState::waiting);
    TypeCursorCell();
    EXPECT_EQ(Run().state, RunState::typing);
    EXPECT_EQ(Run().count, 1);
}

TEST_F(DrillRunTest, ControlCharactersDoNotStartTheRun) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    for (const BYTE b : {'\x1B', '\b', '\t', '\r', '\x7F'}) {
        Char(b);
        EXPECT_EQ(Run().state, RunState::waiting) << int{b};
    }
    Key(VK_F5); // nothing to end
    EXPECT_EQ(Run().state, RunState::waiting);
    Char('x');
    EXPECT_EQ(Run().state, RunState::typing);
}

TEST_F(DrillRunTest, WrongPairBeepsAndCountsNothing) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    QxTestClearLog();
    Type(Entry(50));
    EXPECT_EQ(Count(EventLog(), "beep"), 1u) << EventLog();
    EXPECT_EQ(Run().count, 0);
    EXPECT_EQ(Run().cursor, 0);
    EXPECT_EQ(Run().leadByte, 0);
    // Right lead byte, wrong trail byte.
    Char(LOBYTE(Entry(0)));
    Char(static_cast<BYTE>(HIBYTE(Entry(0)) + 1));
    EXPECT_EQ(Count(EventLog(), "beep"), 2u);
    TypeCursorCell();
    EXPECT_EQ(Run().count, 1);
}

TEST_F(DrillRunTest, TheCandidateListKeepsOffTheGridBelowTheCursorAndTheHints) {
    WriteText("T.TXT", MakeText(100));
    const HWND window = OpenWith("T.TXT");
    ASSERT_NE(window, nullptr);
    struct Step {
        int typed;      // characters typed before the look
        LONG left, top; // the area the list keeps off: the cursor's column, 24 wide, down to
                        // the root hints' bottom at 314 + 24 (the hints lie at 308 to 336)
    };
    const Step steps[] = {{0, 32, 56}, {1, 56, 56}, {23, 584, 56}, {24, 32, 104}};
    int typed = 0;
    for (const Step &step : steps) {
        for (; typed < step.typed; ++typed)
            TypeCursorCell();
        HWND top = nullptr;
        RECT area{};
        ASSERT_TRUE(QxTestTextArea(&top, &area)) << step.typed;
        EXPECT_EQ(top, window);
        EXPECT_EQ(area.left, step.left) << step.typed;
        EXPECT_EQ(area.top, step.top) << step.typed;
        EXPECT_EQ(area.right - area.left, 24);
        EXPECT_EQ(area.bottom, 338) << step.typed;
    }
}

TEST_F(DrillRunTest, LatinLetterWithoutShiftWarns) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    const std::string warning = Utf8(u8"快 手 訓 練\t請切換至穹鍵輸入法來練習輸入！\t確定\n");
    const struct {
        BYTE b;
        bool warns;
    } cases[] = {{'a', true}, {'A', true}, {'z', true}, {'1', false}, {',', false}};
    for (const auto &c : cases) {
        folder_.ClearMessageBoxes();
        QxTestClearLog();
        Char(c.b); // as typed with Caps Lock and without Shift for 'A'
        EXPECT_EQ(folder_.MessageBoxes(), c.warns ? warning : "") << c.b;
        EXPECT_EQ(Count(EventLog(), "beep"), c.warns ? 1u : 0u) << c.b;
    }
    folder_.ClearMessageBoxes();
    QxTestClearLog();
    QxTestKey(VK_SHIFT, TRUE);
    Key('A');
    QxTestKey(VK_SHIFT, FALSE);
    Idle();
    EXPECT_EQ(folder_.MessageBoxes(), "");
    EXPECT_EQ(Count(EventLog(), "beep"), 0u);
    EXPECT_EQ(Run().state, RunState::typing);
}

// A pack names the input method it teaches; the warning names it.
TEST_F(DrillRunTest, LatinLetterWarningNamesThePacksInputMethod) {
    folder_.WriteIni(DefaultKeys(), "InputMethod=倉頡\r\n");
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    Char('a');
    EXPECT_EQ(folder_.MessageBoxes(),
              Utf8(u8"快 手 訓 練\t請切換至倉頡輸入法來練習輸入！\t確定\n"));
}

TEST_F(DrillRunTest, OneTextRowIsRefilledAtOnce) {
    Keys keys = DefaultKeys();
    SetKey(keys, "DlgBox", "32,56,104,104"); // C = 3, R = 2
    folder_.WriteIni(keys);
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    for (int i = 0; i < 3; ++i)
        TypeCursorCell();
    EXPECT_EQ(Run().cursor, 0);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(Cell(c), Entry(3 + c));
        EXPECT_EQ(Cell(3 + c), kBlankPair);
    }
    for (int i = 0; i < 3; ++i)
        TypeCursorCell();
    EXPECT_EQ(Cell(0), Entry(6));
    EXPECT_EQ(Run().count, 6);
}

// GetWord starts the list over, so a short list never leaves a blank cell to end the run.
TEST_F(DrillRunTest, ListOfOneCharacterRepeatsIt) {
    WriteText("T.TXT", MakeText(1));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    for (int i = 0; i < 30; ++i)
        TypeCursorCell();
    EXPECT_EQ(Run().count, 30);
    EXPECT_EQ(Run().state, RunState::typing);
}

TEST_F(DrillRunTest, TimeLimitEndsTheRunAtTheTickWhere60SecondsHavePassed) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT", false, "1", "1"), nullptr);
    TypeCursorCell();
    Tick(59'000);
    EXPECT_EQ(Run().state, RunState::typing);
    EXPECT_EQ(Run().elapsed, 59u);
    Tick(1'000);
    EXPECT_EQ(Run().state, RunState::finished);
    EXPECT_EQ(Run().elapsed, 60u);
    EXPECT_STRNE(Run().comment, "");
}

TEST_F(DrillRunTest, NoTimeLimitNeverEnds) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT", false, "1", "0"), nullptr);
    TypeCursorCell();
    Tick(3'600'000);
    EXPECT_EQ(Run().state, RunState::typing);
    EXPECT_EQ(Run().elapsed, 3600u);
}

TEST_F(DrillRunTest, F5EndsOnlyWhileTyping) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Key(VK_F5);
    EXPECT_EQ(Run().state, RunState::waiting);
    Char(' ');
    for (int i = 0; i < 46; ++i)
        TypeCursorCell();
    clockOffset += 100'000;
    Key(VK_F5);
    EXPECT_EQ(Run().state, RunState::finished);
    EXPECT_EQ(Run().elapsed, 100u);
    EXPECT_EQ(RunSpeed(Run().count, Run().elapsed), 276u);
    Key(VK_F5);
    EXPECT_EQ(Run().state, RunState::finished);
    Char(' '); // only Enter leaves the finish
    EXPECT_EQ(Run().state, RunState::finished);
}

TEST(DrillSpeed, TenthsOfCharactersPerMinute) {
    EXPECT_EQ(RunSpeed(46, 100), 276u);
    EXPECT_EQ(RunSpeed(46, 0), 0u);
    EXPECT_EQ(RunSpeed(65535, 1), 39321000u);
}

TEST_F(DrillRunTest, EnterStartsANewRunWithTheAdvancedStart) {
    WriteText("T.TXT", MakeText(300));
    ASSERT_NE(OpenWith("T.TXT", false, "5"), nullptr);
    for (int i = 0; i < 7; ++i)
        TypeCursorCell();
    Key(VK_F5);
    std::string start;
    dialogSteps.push_back([&](HWND d) {
        start = FieldText(d, IDC_START);
        Press(d, IDOK);
    });
    Char('\r');
    EXPECT_EQ(start, "12");
    EXPECT_EQ(Cell(0), Entry(11));
    EXPECT_EQ(Run().count, 0);

    // After a run in random order the dialog opens in sequential order at the count.
    Key(VK_F5); // waiting: nothing
    Char(' ');
    Key(VK_F5);
    QueueSettings("T.TXT", true, "1", "10");
    Char('\r');
    EXPECT_EQ(DrillCurrentSettings().startPosition, 0);
    Char(' ');
    for (int i = 0; i < 4; ++i)
        TypeCursorCell();
    Key(VK_F5);
    std::string line;
    dialogSteps.push_back([&](HWND d) {
        start = FieldText(d, IDC_START);
        line = ControlLine(d, IDC_SEQUENTIAL);
        Press(d, IDCANCEL);
    });
    Char('\r');
    EXPECT_EQ(start, "4");
    EXPECT_NE(line.find("checked"), std::string::npos) << line;
    EXPECT_TRUE(quit_);
}

TEST_F(DrillRunTest, CloseWritesTheRecordWithTheCountAdded) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT", false, "3", "7"), nullptr);
    for (int i = 0; i < 5; ++i)
        TypeCursorCell();
    Key(VK_F4);
    EXPECT_TRUE(quit_);
    EXPECT_EQ(quitCode_, 0);
    const std::string bytes = folder_.Read(kSettingsFile);
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_STREQ(bytes.c_str(), "T.TXT");
    EXPECT_EQ(bytes.substr(80), std::string("\x08\x00\x07\x00", 4));
}

// Settings that cannot be written are said once, at the close; a temporary file a killed run
// left is taken by the next write and leaves nothing behind.
TEST_F(DrillRunTest, SettingsThatCannotBeKeptAreSaidOnce) {
    const struct {
        const char *what;
        bool writable;
    } cases[] = {{"a folder in the settings file's place", false},
                 {"a killed run's temporary", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        folder_.ClearMessageBoxes();
        std::filesystem::remove_all(folder_.Path() / kSettingsFile);
        folder_.Write(kSettingsTemporary, "half a record");
        if (!c.writable)
            std::filesystem::create_directories(folder_.Path() / kSettingsFile);
        WriteText("T.TXT", MakeText(100));
        ASSERT_NE(OpenWith("T.TXT", false, "3", "7"), nullptr);
        Key(VK_F4);
        EXPECT_TRUE(quit_);
        const std::string said = folder_.MessageBoxes();
        EXPECT_EQ(Count(said, reinterpret_cast<const char *>(u8"無法儲存練習設定")),
                  c.writable ? 0u : 1u)
            << said;
        EXPECT_FALSE(std::filesystem::exists(folder_.Path() / kSettingsTemporary));
        EXPECT_EQ(std::filesystem::is_regular_file(folder_.Path() / kSettingsFile), c.writable);
    }
}

// Settings an older version kept in the pack's folder are read while the learner has none of
// their own; the close writes the learner's file and leaves the pack's folder as it was.
TEST_F(DrillRunTest, SettingsAreKeptWithTheLearnerAndReadFromThePackOnlyUntilThen) {
    const std::string old = std::string("T.TXT") + std::string(75, '\0') + "\x05\x00\x00\x00";
    folder_.Write("QXDRL.REC", old);
    WriteText("T.TXT", MakeText(100));
    dialogSteps.push_back([](HWND d) { Press(d, IDOK); });
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < 2; ++i)
        TypeCursorCell();
    Key(VK_F4);
    EXPECT_EQ(folder_.Read("QXDRL.REC"), old);
    const std::string own = folder_.Read(kSettingsFile);
    ASSERT_EQ(own.size(), 84u);
    EXPECT_STREQ(own.c_str(), "T.TXT");
    EXPECT_EQ(own.substr(80, 2), std::string("\x07\x00", 2)); // from 5, two typed
}

TEST_F(DrillRunTest, RecordStartBeyondTheListCountsOnFromItsRemainder) {
    folder_.Write(kSettingsFile, std::string("T.TXT") + std::string(75, '\0') + "\xFE\xFF\x00\x00");
    WriteText("T.TXT", MakeText(100));
    dialogSteps.push_back([](HWND d) { Press(d, IDOK); });
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < 3; ++i)
        TypeCursorCell();
    Key(VK_F4);
    // 65534 in a list of 100 starts at 34; three typed make 37.
    EXPECT_EQ(folder_.Read(kSettingsFile).substr(80, 2), std::string("\x25\x00", 2));
}

TEST_F(DrillRunTest, HelpKeyStartsTheHelpWithTheHandBackOrBeeps) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    QxTestClearLog();
    Key(VK_F1); // no HLPfile in the default pack
    EXPECT_EQ(Count(EventLog(), "beep"), 1u);
    EXPECT_EQ(Count(EventLog(), "createprocess"), 0u);
    EXPECT_TRUE(IsWindowVisible(window_));
    Key(VK_F4);

    Keys keys = DefaultKeys();
    // A help program that notes its arguments.
    folder_.Write("help.sh", "#!/bin/sh\necho \"$@\" > args.txt\n");
    std::filesystem::permissions(folder_.Path() / "help.sh", std::filesystem::perms::owner_all);
    SetKey(keys, "HLPfile", "help.sh --page 3");
    folder_.WriteIni(keys);
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    QxTestClearLog();
    Key(VK_F1);
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(Count(EventLog(), "beep"), 0u);
    EXPECT_NE(EventLog().find("createprocess\thelp.sh --page 3 /M:"), std::string::npos)
        << EventLog();
    for (int i = 0; i < 200 && folder_.Read("args.txt").empty(); ++i)
        usleep(10'000);
    EXPECT_EQ(folder_.Read("args.txt"),
              "--page 3 /M:" + std::to_string(reinterpret_cast<LONG_PTR>(window_)) + "\n");

    SetKey(keys, "HLPfile", "no-such-help-program");
    folder_.WriteIni(keys);
    Key(VK_F4);
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    QxTestClearLog();
    Key(VK_F1);
    EXPECT_EQ(Count(EventLog(), "beep"), 1u) << EventLog();
    EXPECT_TRUE(IsWindowVisible(window_));
}

// The refill rule on its own: C = 3, R = 6, text rows 0, 2 and 4.
TEST(DrillRefill, WorkedExampleThreeByThree) {
    // A text list of 100 entries: count, position, entries.
    const HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 + 2 * 100);
    auto *words = static_cast<WORD *>(GlobalLock(list));
    words[0] = 100;
    for (int i = 0; i < 100; ++i)
        words[2 + i] = Entry(i);
    GlobalUnlock(list);

    DrillGrid grid;
    ASSERT_TRUE(AllocateGrid(&grid, 3, 6));
    FillGrid(&grid, list);
    int cursor = 0;
    auto row = [&](int r) {
        std::vector<WORD> cells;
        for (int c = 0; c < 3; ++c)
            cells.push_back(grid.cells[static_cast<size_t>(r * 3 + c)]);
        return cells;
    };
    const std::vector<WORD> blank(3, kBlankPair);
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(AdvanceCursor(&grid, &cursor, list));
    EXPECT_EQ(cursor, 6); // row 0 done: q = 15 in row 5, still blank
    EXPECT_EQ(row(0), (std::vector<WORD>{Entry(0), Entry(1), Entry(2)}));
    EXPECT_EQ(row(1), row(0));
    for (int i = 0; i < 3; ++i)
        AdvanceCursor(&grid, &cursor, list);
    EXPECT_EQ(cursor, 12); // row 2 done: q = 3, row 1 typed, so row 0 is refilled
    EXPECT_EQ(row(0), (std::vector<WORD>{Entry(9), Entry(10), Entry(11)}));
    EXPECT_EQ(row(1), blank);
    EXPECT_EQ(row(3), (std::vector<WORD>{Entry(3), Entry(4), Entry(5)}));
    for (int i = 0; i < 3; ++i)
        AdvanceCursor(&grid, &cursor, list);
    EXPECT_EQ(cursor, 0); // row 4 done: back to cell 0, row 2 refilled from q = 9
    EXPECT_EQ(row(2), (std::vector<WORD>{Entry(12), Entry(13), Entry(14)}));
    EXPECT_EQ(row(3), blank);
    EXPECT_EQ(row(5), (std::vector<WORD>{Entry(6), Entry(7), Entry(8)}));
    EXPECT_EQ(row(0), (std::vector<WORD>{Entry(9), Entry(10), Entry(11)}));
    GlobalFree(list);
}

TEST(DrillRefill, BlankCellUnderTheCursorEndsTheRun) {
    // Only an empty list gives GetWord's blank pair; the grid is made by hand here.
    const HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
    DrillGrid grid;
    ASSERT_TRUE(AllocateGrid(&grid, 2, 2));
    grid.cells = {Entry(0), kBlankPair, kBlankPair, kBlankPair};
    int cursor = 0;
    EXPECT_TRUE(AdvanceCursor(&grid, &cursor, list));
    EXPECT_EQ(cursor, 1);
    GlobalFree(list);
}

} // namespace
