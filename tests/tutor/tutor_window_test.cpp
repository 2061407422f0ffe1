// The lesson menu through its window procedures on the headless backend: creation and its
// configuration failures, titles and the list, keys and mouse, the XOR highlight, starting an
// item or help in a probe program that hands back, and closing.

#include "tutor_fixture.h"
#include "qxshare.h"
#include "qxwin_testing.h"

#include "learner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace tutortest;

namespace {

constexpr int kListX = 40, kListY = 150; // the list box of MenuImage
constexpr int kEntryY = 80;              // the middle of the entry boxes below
const Box kEntry[] = {{150, 62, 290, 102}, {310, 62, 450, 102}, {470, 62, 610, 102}};

std::string Log() {
    std::string text(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(QxTestReadLog(text.data(), static_cast<int>(text.size()))));
    return text;
}

DWORD Pixel(HWND window, int x, int y) {
    DWORD rgb = 0;
    EXPECT_TRUE(QxTestGetPixel(window, x, y, &rgb));
    return rgb;
}

// The pixels of a client rectangle, row by row.
std::vector<DWORD> Area(HWND window, int left, int top, int right, int bottom) {
    std::vector<DWORD> out;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            out.push_back(Pixel(window, x, y));
    return out;
}

// FNV-1a over the 0x00RRGGBB value of every pixel of the client area, rows top to bottom.
uint64_t Hash(HWND window) {
    uint64_t hash = 14695981039346656037ULL;
    for (DWORD p : Area(window, 0, 0, 640, 442))
        for (int i = 0; i < 4; ++i)
            hash = (hash ^ (p >> (8 * i) & 0xFF)) * 1099511628211ULL;
    return hash;
}

class Tutor : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        setenv("QX_FONTS", "unifont", 1); // the pinned font set: pixels independent of the host
        RegisterTutorClasses(GetModuleHandleA(nullptr));
    }
    static void TearDownTestSuite() { unsetenv("QX_FONTS"); }

    void SetUp() override {
        for (const char *name : {"TUTOR.DRW", "FRAME.DAT", "BANNER.BMP", "WAIT.DAT", "Comment",
                                 "qx.tab", "qxglyf.dat", "KeyBoard.dat", "Hand.dat"})
            folder_.CopyFromPack(name);
        std::filesystem::copy_file(std::filesystem::path(TUTOR_TEST_DIR) / "tutor_probe",
                                   folder_.Path() / "tutor_probe");
        QxTestClearLog();
    }
    void TearDown() override { QxTestReset(); }

    static void Config(const std::string &help, const char *drw = "TUTOR.DRW",
                       const char *wait = "WAIT.DAT", const char *dat = "MENU.DAT") {
        std::string text = "[MAIN]\r\nHLPfile=" + help + "\r\n";
        if (drw != nullptr)
            text += std::string("DRWfile=") + drw + "\r\n";
        if (wait != nullptr)
            text += std::string("WaitFile=") + wait + "\r\n";
        if (dat != nullptr)
            text += std::string("DATfile=") + dat + "\r\n";
        WriteText("QXTUT.INI", text);
    }

    // Entry 0 with two items, entry 1 with two, entry 2 with a title only.
    static MenuImage ThreeEntries(const char *command = "tutor_probe") {
        MenuImage menu;
        menu.entries = {{kEntry[0], "First entry", {{"Lesson A", command}, {"Lesson B", command}}},
                        {kEntry[1], "Second entry", {{"Lesson C", command}, {"Lesson D", command}}},
                        {kEntry[2], "Third entry", {}}};
        return menu;
    }

    HWND Start(const MenuImage &menu, const std::string &help = "") {
        Config(help);
        WriteFile("MENU.DAT", menu.Build());
        main_ = CreateMainWindow(TUTOR_TITLE, TUTOR_TITLE, SW_SHOWNORMAL);
        EXPECT_NE(main_, nullptr);
        QxTestRunUntilIdle(nullptr);
        return main_;
    }
    HWND List() const { return GetDlgItem(main_, 100); }

    // The title box's pixels: they tell which entry is selected.
    std::vector<DWORD> Title() const { return Area(main_, 40, 122, 600, 142); }
    // A point inside line k of the list, off the frame the highlight leaves alone.
    DWORD Line(int k) const { return Pixel(List(), 300, 20 * k + 10); }

    // What the probe saw, once it has run (it writes its command line and hands back: the
    // window shown and topmost); the loop runs meanwhile so that the hand-back can arrive.
    std::string ProbeLine() const {
        const DWORD start = GetTickCount();
        std::string line;
        while (GetTickCount() - start < 20000) {
            QxTestRunUntilIdle(nullptr);
            if (line.empty()) {
                std::ifstream in("probe.log");
                std::getline(in, line);
            }
            const bool back =
                IsWindowVisible(main_) && (GetWindowLongA(main_, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
            if (!line.empty() && back)
                break;
            usleep(10000);
        }
        std::filesystem::remove("probe.log");
        return line;
    }

    Folder folder_;
    HWND main_ = nullptr;
};

TEST_F(Tutor, ConfigurationFailuresStopAtTheFirstAndEndTheProgram) {
    WriteFile("MENU.DAT", ThreeEntries().Build());
    const struct {
        const char *what;
        const char *drw, *wait, *dat;
        bool noFile;
        const char8_t *message;
    } cases[] = {
        {"no DRWfile", nullptr, "WAIT.DAT", "MENU.DAT", false, u8"Draw\t檔案開啟錯誤！"},
        {"no configuration file", "", "", "", true, u8"Draw\t檔案開啟錯誤！"},
        {"missing wait picture", "TUTOR.DRW", "NOWAIT.DAT", "MENU.DAT", false,
         u8"Draw\t檔案開啟錯誤！"},
        {"missing menu file", "TUTOR.DRW", "WAIT.DAT", "NOMENU.DAT", false,
         u8"NOMENU.DAT\t檔案開啟錯誤！"},
        {"no DATfile", "TUTOR.DRW", "WAIT.DAT", nullptr, false, u8"\t檔案開啟錯誤！"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.noFile)
            std::filesystem::remove("QXTUT.INI");
        else
            Config("", c.drw, c.wait, c.dat);
        QxTestClearLog();
        QxTestAnswerMessageBox(IDOK);
        EXPECT_EQ(CreateMainWindow(TUTOR_TITLE, TUTOR_TITLE, SW_SHOWNORMAL), nullptr);
        int code = -1;
        EXPECT_TRUE(QxTestRunUntilIdle(&code)); // the refused window's destruction ends the loop
        EXPECT_EQ(code, 0);
        // One message, and nothing after it was looked for.
        const std::string log = Log();
        EXPECT_EQ(log, "msgbox\t" + U8(c.message) + U8(u8"\t確定")) << log;
        QxTestReset();
    }
}

TEST_F(Tutor, CommandTailsComeFromTheRealHandle) {
    Start(ThreeEntries(), "tutor_probe");
    const auto handle = reinterpret_cast<uintptr_t>(main_);
    ASSERT_NE(handle & 0xFFFF, handle) << "the handle's upper bits are needed for this test";

    // Sent, so that the start is over when the call returns and the hand-back still to come.
    SendMessageA(main_, WM_KEYDOWN, VK_F1, 0); // the help tail: the whole handle, signed
    EXPECT_FALSE(IsWindowVisible(main_));
    EXPECT_EQ(ProbeLine(), "/M:" + std::to_string(static_cast<LONG>(handle)));
    EXPECT_TRUE(IsWindowVisible(main_));
    EXPECT_NE(GetWindowLongA(main_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);

    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0); // the lesson tail: the low 16 bits, unsigned
    EXPECT_FALSE(IsWindowVisible(main_));
    EXPECT_EQ(ProbeLine(), "/M:" + std::to_string(handle & 0xFFFF));
    EXPECT_TRUE(IsWindowVisible(main_));
}

TEST_F(Tutor, HandBackRestoresTheSameEntryAndList) {
    Start(ThreeEntries());
    const uint64_t first = Hash(main_);
    QxTestKeyPress(VK_RIGHT);
    QxTestKeyPress(VK_DOWN);
    QxTestRunUntilIdle(nullptr);
    const uint64_t before = Hash(main_);
    EXPECT_NE(before, first);
    QxTestClearLog();
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0); // Lesson D
    EXPECT_FALSE(IsWindowVisible(main_));
    const std::string tail = "/M:" + std::to_string(reinterpret_cast<uintptr_t>(main_) & 0xFFFF);
    EXPECT_EQ(ProbeLine(), tail);
    ASSERT_TRUE(IsWindowVisible(main_));
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Hash(main_), before);                         // background, title, list and highlight
    EXPECT_EQ(Log(), "createprocess\ttutor_probe " + tail); // the one start and no beep
}

// A lesson or help that ends without handing back: the menu comes back all the same, shown,
// topmost and on the same entry and line.
TEST_F(Tutor, MenuComesBackWhenTheProgramEndsWithoutHandingBack) {
    Start(ThreeEntries(), "tutor_probe");
    QxTestKeyPress(VK_RIGHT);
    QxTestKeyPress(VK_DOWN);
    QxTestRunUntilIdle(nullptr);
    const uint64_t before = Hash(main_);
    WriteText("probe.crash", "");
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindowVisible(main_));
    EXPECT_FALSE(ProbeLine().empty());
    ASSERT_TRUE(IsWindowVisible(main_));
    EXPECT_NE(GetWindowLongA(main_, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Hash(main_), before);
    SendMessageA(main_, WM_KEYDOWN, VK_F1, 0);
    EXPECT_FALSE(IsWindowVisible(main_));
    EXPECT_FALSE(ProbeLine().empty());
    EXPECT_TRUE(IsWindowVisible(main_));
    std::filesystem::remove("probe.crash");
}

// A program that removed the package while the menu waited (the removal item): the menu ends
// quietly, without painting from pictures that are gone and saying so in message boxes.
TEST_F(Tutor, MenuEndsQuietlyWhenTheProgramRemovedThePackage) {
    Start(ThreeEntries(), "tutor_probe");
    for (int i = 0; i < 8; ++i) // a box that came would be answered, and the test fail
        QxTestAnswerMessageBox(IDOK);
    WriteText("probe.crash", "");
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindowVisible(main_));
    for (const char *name : {"TUTOR.DRW", "FRAME.DAT", "BANNER.BMP", "WAIT.DAT"})
        std::filesystem::remove(folder_.Path() / name);
    bool ended = false;
    for (const DWORD start = GetTickCount(); !ended && GetTickCount() - start < 20000;) {
        ended = QxTestRunUntilIdle(nullptr) || !IsWindow(main_);
        usleep(10000);
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(Log().find("msgbox"), std::string::npos) << Log();
    std::filesystem::remove("probe.crash");
    std::filesystem::remove("probe.log");
}

TEST_F(Tutor, LeftAndRightSelectEntriesAndRepaintTheTitle) {
    Start(ThreeEntries());
    const std::vector<DWORD> titles[] = {Title(), {}, {}};
    EXPECT_NE(std::count(titles[0].begin(), titles[0].end(), 0xFF0000u), 0); // red text

    QxTestKeyPress(VK_LEFT); // on entry 0: nothing
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Title(), titles[0]);
    QxTestKeyPress(VK_RIGHT);
    QxTestRunUntilIdle(nullptr);
    const std::vector<DWORD> second = Title();
    EXPECT_NE(second, titles[0]);
    QxTestKeyPress(VK_RIGHT);
    QxTestRunUntilIdle(nullptr);
    const std::vector<DWORD> third = Title();
    EXPECT_NE(third, second);
    QxTestKeyPress(VK_RIGHT); // on the last entry: nothing
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Title(), third);
    QxTestKeyPress(VK_LEFT);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Title(), second);
    EXPECT_EQ(Log(), "");
}

TEST_F(Tutor, ClicksOnEntryButtonsSelectTheirEntry) {
    Start(ThreeEntries());
    const std::vector<DWORD> first = Title();
    QxTestClick(main_, 380, kEntryY);
    QxTestRunUntilIdle(nullptr);
    const std::vector<DWORD> second = Title();
    EXPECT_NE(second, first);
    // The selected entry's button again: nothing to repaint, nothing started.
    QxTestClick(main_, 380, kEntryY);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(main_, &update, FALSE));
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Title(), second);
    QxTestClick(main_, 200, kEntryY);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Title(), first);
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(GetFocus(), main_); // keys still reach the main window
}

TEST_F(Tutor, HighlightMovesWithXorAtOnceWithoutRepainting) {
    Start(ThreeEntries());
    const HWND list = List();
    const DWORD line0 = Line(0); // highlighted
    const DWORD line1 = Line(1);
    const DWORD line2 = Line(2);             // below the last item
    const DWORD frame0 = Pixel(list, 0, 10); // the highlight's frame column on line 0
    const auto moved = [&](UINT key) {
        SendMessageA(list, WM_KEYDOWN, key, 0); // drawn during the call, no painting after it
        RECT update;
        EXPECT_FALSE(GetUpdateRect(main_, &update, FALSE));
        EXPECT_FALSE(GetUpdateRect(list, &update, FALSE));
    };
    moved(VK_UP); // on line 0: nothing
    EXPECT_EQ(Line(0), line0);
    moved(VK_DOWN);
    EXPECT_EQ(Line(0), line0 ^ 0xFFFFFFu);
    EXPECT_EQ(Line(1), line1 ^ 0xFFFFFFu);
    moved(VK_DOWN); // on the last item: nothing
    EXPECT_EQ(Line(1), line1 ^ 0xFFFFFFu);
    EXPECT_EQ(Line(2), line2);
    // The black frame of the highlight leaves its pixels as they were.
    EXPECT_EQ(Pixel(list, 0, 10), frame0);
    moved(VK_UP);
    EXPECT_EQ(Pixel(list, 0, 10), frame0);
    EXPECT_EQ(Line(0), line0);
    EXPECT_EQ(Line(1), line1);
}

TEST_F(Tutor, MouseHighlightsTheLineUnderThePointer) {
    Start(ThreeEntries());
    const DWORD line0 = Line(0);
    const DWORD line1 = Line(1);
    QxTestMouseMove(main_, kListX + 100, kListY + 25);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Line(0), line0 ^ 0xFFFFFFu);
    EXPECT_EQ(Line(1), line1 ^ 0xFFFFFFu);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(main_, &update, FALSE));
    // Below the last label: no line is highlighted, and Enter and clicks do nothing.
    QxTestMouseMove(main_, kListX + 100, kListY + 65);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Line(0), line0 ^ 0xFFFFFFu);
    EXPECT_EQ(Line(1), line1);
    QxTestClick(main_, kListX + 100, kListY + 65);
    QxTestKeyPress(VK_RETURN);
    QxTestRunUntilIdle(nullptr);
    EXPECT_TRUE(IsWindowVisible(main_));
    EXPECT_FALSE(std::filesystem::exists("probe.log"));
    EXPECT_EQ(Log(), "");
    // Back on a label, a click starts it.
    QxTestClick(main_, kListX + 100, kListY + 5);
    EXPECT_EQ(ProbeLine(), "/M:" + std::to_string(reinterpret_cast<uintptr_t>(main_) & 0xFFFF));
}

TEST_F(Tutor, TheMenuOpensOnItsLineWhereverThePointerRests) {
    Start(ThreeEntries());
    const DWORD line0 = Line(0); // highlighted
    const DWORD line1 = Line(1);
    // Shown again (as after a lesson) over a pointer that rests on the empty row below the
    // items: the host tells of the pointer there, which is no move of the learner's.
    ShowWindow(main_, SW_HIDE);
    QxTestMouseMove(main_, kListX + 100, kListY + 45);
    ShowWindow(main_, SW_SHOW);
    QxTestMouseMove(main_, kListX + 100, kListY + 45);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Line(0), line0);
    EXPECT_EQ(Line(1), line1);
    // Moved, it takes the highlight away; a key brings it back to the last item, never onto an
    // empty row.
    struct Case {
        int pointer_y; // in the list: row 2 or 3, both below the two items
        UINT key;
    };
    for (const Case c : {Case{46, VK_DOWN}, Case{65, VK_UP}, Case{47, VK_UP}}) {
        QxTestMouseMove(main_, kListX + 100, kListY + c.pointer_y);
        QxTestRunUntilIdle(nullptr);
        EXPECT_EQ(Line(0), line0 ^ 0xFFFFFFu) << c.pointer_y;
        EXPECT_EQ(Line(1), line1) << c.pointer_y;
        QxTestKeyPress(c.key);
        QxTestRunUntilIdle(nullptr);
        EXPECT_EQ(Line(1), line1 ^ 0xFFFFFFu) << c.pointer_y << ", key " << c.key;
        QxTestKeyPress(VK_UP); // back to line 0 for the next case
        QxTestRunUntilIdle(nullptr);
    }
}

TEST_F(Tutor, SingleItemStartsAsSoonAsItsEntryIsSelected) {
    MenuImage menu = ThreeEntries();
    menu.entries[0].items.resize(1); // entry 0: starts right after the menu is shown
    menu.entries[2].items = {{"Only", "tutor_probe"}};
    Start(menu);
    const std::string tail = "/M:" + std::to_string(reinterpret_cast<uintptr_t>(main_) & 0xFFFF);
    EXPECT_EQ(ProbeLine(), tail);
    EXPECT_TRUE(IsWindowVisible(main_));
    QxTestKeyPress(VK_RIGHT); // two items: nothing starts
    QxTestRunUntilIdle(nullptr);
    EXPECT_FALSE(std::filesystem::exists("probe.log"));
    QxTestKeyPress(VK_RIGHT); // one item: starts
    EXPECT_EQ(ProbeLine(), tail);
}

TEST_F(Tutor, EnterWithoutItemsDoesNothing) {
    MenuImage menu = ThreeEntries();
    menu.entries[0].items.clear();
    menu.entries[1].noGroup = true;
    Start(menu);
    for (int i = 0; i < 2; ++i) {
        QxTestKeyPress(VK_RETURN);
        QxTestKeyPress(VK_DOWN);
        QxTestRunUntilIdle(nullptr);
        EXPECT_TRUE(IsWindowVisible(main_));
        QxTestKeyPress(VK_RIGHT);
    }
    EXPECT_EQ(Log(), "");
    EXPECT_FALSE(std::filesystem::exists("probe.log"));
}

TEST_F(Tutor, FailedStartShowsTheWaitPictureThenBeepsAndRepaints) {
    Start(ThreeEntries("no_such_lesson"));
    const uint64_t menu = Hash(main_);
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0);
    // The wait picture is on the screen until the loop repaints.
    const uint64_t waiting = Hash(main_);
    EXPECT_NE(waiting, menu);
    if (const char *dir = std::getenv("SCREENSHOTS")) // docs/screenshots/tutor_wait.png
        QxTestScreenshot(main_, (std::string(dir) + "/tutor_wait.png").c_str());
    EXPECT_EQ(Log(), "beep\t0");
    EXPECT_TRUE(IsWindowVisible(main_));
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Hash(main_), menu); // background, title, labels and highlight back
}

TEST_F(Tutor, CommandsTooLongForTheirBufferBeepInsteadOfStarting) {
    // 246 characters with the longest lesson tail " /M:65535" fill 255 bytes; one more does
    // not fit. The low 16 bits of this run's handle may be shorter, so the command is longer.
    const std::string tooLong(250, 'x');
    Start(ThreeEntries(tooLong.c_str()), std::string(250, 'h'));
    const uint64_t menu = Hash(main_);
    SendMessageA(List(), WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_EQ(Hash(main_), menu); // no wait picture either
    QxTestKeyPress(VK_F1);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Log(), "beep\t0\nbeep\t0");
    EXPECT_TRUE(IsWindowVisible(main_));
}

TEST_F(Tutor, F1WithoutHelpCommandSaysSo) {
    Start(ThreeEntries());
    QxTestAnswerMessageBox(IDOK);
    QxTestKeyPress(VK_F1);
    QxTestRunUntilIdle(nullptr);
    EXPECT_EQ(Log(), U8(u8"msgbox\t穹鍵輸入法教學軟體\tINI檔中未定義說明指令！\t確定"));
    EXPECT_TRUE(IsWindowVisible(main_));
}

TEST_F(Tutor, F4AsksBeforeClosing) {
    Start(ThreeEntries());
    QxTestAnswerMessageBox(IDCANCEL);
    QxTestKeyPress(VK_F4);
    EXPECT_FALSE(QxTestRunUntilIdle(nullptr));
    EXPECT_TRUE(IsWindowVisible(main_));
    EXPECT_EQ(Log(), U8(u8"msgbox\t穹鍵輸入法教學軟體\t確定要離開嗎？\t確定/取消"));
    QxTestAnswerMessageBox(IDOK);
    QxTestKeyPress(VK_F4);
    int code = -1;
    EXPECT_TRUE(QxTestRunUntilIdle(&code));
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(IsWindow(main_));
}

TEST_F(Tutor, ButtonsAndListShowThePointingHand) {
    const HINSTANCE instance = GetModuleHandleA(nullptr);
    const HCURSOR hand = LoadCursorA(instance, "IDC_HAND");
    ASSERT_NE(hand, nullptr); // the program's own cursor, not the system's
    WNDCLASSA wc{};
    for (const char *name : {"MenuControl", "ItemControl"}) {
        ASSERT_TRUE(GetClassInfoA(instance, name, &wc)) << name;
        EXPECT_EQ(wc.hCursor, hand) << name;
        EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW | CS_VREDRAW)) << name; // no double clicks
        EXPECT_EQ(wc.hbrBackground, GetStockObject(NULL_BRUSH)) << name;
    }
    ASSERT_TRUE(GetClassInfoA(instance, TUTOR_TITLE, &wc));
    EXPECT_EQ(wc.hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_NE(wc.hIcon, nullptr);
    EXPECT_EQ(wc.hIcon, LoadIconA(instance, "ICON"));
}

TEST_F(Tutor, MenuMatchesItsGolden) {
    Start(ThreeEntries());
    const uint64_t hash = Hash(main_);
    const std::string shot =
        (std::filesystem::temp_directory_path() / "tutor_menu_actual.png").string();
    QxTestScreenshot(main_, shot.c_str());
    // The golden picture is tutor_menu_golden.png beside this file; it draws the default
    // pack's background, so a change of TUTOR.DRW needs a new golden.
    EXPECT_EQ(hash, 0x7949114575a1348fULL)
        << std::hex << "menu hash 0x" << hash << ", picture in " << shot;
}

} // namespace

namespace {

// The lessons entry's line: how many characters the learner schedule has due today, read from
// the learner's record whenever the menu is shown.
TEST(TutorReviewDue, CountsTheCharactersDueTodayFromTheRecord) {
    const qxsupport::CurrentTempFolder folder("qxtutordue");
    const std::filesystem::path home = folder.path() / "data";
    std::filesystem::create_directories(home / "qxtut");
    const char *before = std::getenv("XDG_DATA_HOME");
    const std::string previous = before != nullptr ? before : "";
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    RefreshReviewDue();
    EXPECT_STREQ(ReviewDueLine(), "") << "a new learner has nothing due";
    // 明 and 林 right 30 days ago are due; 好 right a minute ago is not; root 7 is no character.
    const std::int64_t now = LearnerNow();
    LearnerEntries e;
    e.answers = {{now - 30 * 86400, "split", "明", "AB", "AB", true, 900, 0},
                 {now - 30 * 86400, "split", "林", "DD", "DD", true, 900, 0},
                 {now - 30 * 86400, "keys", "7", "D", "D", true, 600, 0},
                 {now - 60, "split", "好", "VND", "VND", true, 900, 0}};
    ASSERT_TRUE(LearnerAppend(LearnerHistoryPath(), e));
    RefreshReviewDue();
    EXPECT_STREQ(ReviewDueLine(), "今天要複習 2 字");
    setenv("XDG_DATA_HOME", previous.c_str(), 1);
}

} // namespace
