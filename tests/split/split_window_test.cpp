// The decomposition lesson through its window procedure: the input method off, a character
// typed right root by root, the outline of the due root after a wrong key, the help box after a
// second one and what it covered put back, input-method text, the run's end, and the queue and
// the turns kept across two runs through the learner's record.

#include "split_fixture.h"

#include "learner_memory.h"
#include "support/layout_check.h"

#include "learner.h"

#include <time.h>

#include <algorithm>
#include <sstream>

// The test clock: the real boot-time count plus the offset a test has moved it on by.
extern "C" DWORD WINAPI GetTickCount(void) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms) + splittest::clockOffset;
}

namespace {

using namespace splittest;

constexpr WORD kHao = 0xA6 | 0x6E << 8;  // 好
constexpr WORD kMing = 0xA9 | 0xFA << 8; // 明
constexpr COLORREF kWhite = RGB(255, 255, 255);

COLORREF WindowPixel(HWND window, int x, int y) {
    DWORD rgb = 0;
    EXPECT_TRUE(QxTestGetPixel(window, x, y, &rgb));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A picture drawn by draw(dc) into a memory bitmap of w x h on white, read back.
template <typename Draw> std::vector<COLORREF> Drawn(HWND window, int w, int h, Draw draw) {
    const HDC windowDc = GetDC(window);
    const HDC dc = CreateCompatibleDC(windowDc);
    const HBITMAP bitmap = CreateCompatibleBitmap(windowDc, w, h);
    ReleaseDC(window, windowDc);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, w, h, WHITENESS);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    DeleteObject(SelectObject(dc, old));
    DeleteDC(dc);
    return pixels;
}

std::vector<COLORREF> WindowArea(HWND window, int x0, int y0, int w, int h) {
    std::vector<COLORREF> pixels;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            pixels.push_back(WindowPixel(window, x, y));
    return pixels;
}

// The pixels of the back buffer (the frame as last composed) in an area.
std::vector<COLORREF> BackBufferArea(HWND window, int x0, int y0, int w, int h) {
    const HDC windowDc = GetDC(window);
    const HDC dc = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    const HGDIOBJ old = SelectObject(dc, SplitCurrentScreen().backBuffer);
    std::vector<COLORREF> pixels;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteDC(dc);
    return pixels;
}

// Slot i of the window: its glyph area, one pixel more on each side for an outline.
std::vector<COLORREF> Slot(HWND window, int i) {
    const SplitConfig &config = SplitCurrentConfig();
    const POINT at = SlotCorner(config, i);
    const int size = SlotSize(config);
    return WindowArea(window, at.x - 1, at.y - 1, size + 2, size + 2);
}

class SplitRunTest : public SplitWindow {};

TEST_F(SplitRunTest, StartsWithTheInputMethodOffAndTheTextsFirstCharacter) {
    ASSERT_NE(Open(), nullptr) << folder_.MessageBoxes();
    EXPECT_EQ(ImmAssociateContext(window_, nullptr), nullptr); // detached already
    const SplitRun &run = SplitCurrentRun();
    EXPECT_EQ(run.state, SplitState::asking);
    EXPECT_EQ(run.ch, kHao);
    EXPECT_EQ(run.roots.rootCount, 3);
    // A fresh record: nothing remembered, the run's schedule empty, the text's first taken.
    EXPECT_TRUE(SplitCurrentBook().items.empty());
    EXPECT_TRUE(SplitCurrentSession().asked.empty());
    EXPECT_EQ(DueKeys(), "VND");
    for (int i = 0; i < 3; ++i) { // three empty slots
        const std::vector<COLORREF> slot = Slot(window_, i);
        EXPECT_TRUE(std::all_of(slot.begin() + 1, slot.end() - 1, [](COLORREF c) {
            return c == kWhite;
        })) << i;
    }
}

TEST_F(SplitRunTest, EachRightKeyPutsItsRootsGlyphInItsSlot) {
    ASSERT_NE(Open(), nullptr);
    const SplitConfig &config = SplitCurrentConfig();
    const int size = SlotSize(config);
    const RootInfo roots = SplitCurrentRun().roots;
    clockOffset += 400;
    Key('V');
    EXPECT_EQ(SplitCurrentRun().typed, 1);
    const POINT at = SlotCorner(config, 0);
    const std::vector<COLORREF> expected = Drawn(window_, size, size, [&](HDC dc) {
        DrawLargeGlyph(dc, 0, 0, roots.rootChar[0], config.slotScale);
    });
    EXPECT_EQ(WindowArea(window_, at.x, at.y, size, size), expected);
    EXPECT_NE(std::count(expected.begin(), expected.end(), kWhite),
              static_cast<long>(expected.size())); // the glyph has ink
    const std::vector<COLORREF> second = Slot(window_, 1);
    EXPECT_TRUE(
        std::all_of(second.begin() + 1, second.end() - 1, [](COLORREF c) { return c == kWhite; }));
    clockOffset += 300;
    Key('N');
    clockOffset += 300;
    Key('D');
    const SplitRun &run = SplitCurrentRun();
    EXPECT_EQ(run.state, SplitState::pausing); // the whole character stays in view a moment
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].ch, kHao);
    EXPECT_EQ(run.answers[0].expected, "VND");
    EXPECT_EQ(run.answers[0].given, "VND");
    EXPECT_EQ(run.answers[0].hints, 0);
    EXPECT_GE(run.answers[0].ms, 1000u);
    EXPECT_EQ(Count(EventLog(), "beep"), 0u);
    Settle();
    EXPECT_EQ(SplitCurrentRun().ch, kMing); // the next new character in the text's order
    ASSERT_EQ(SplitCurrentSession().asked.size(), 1u);
    EXPECT_EQ(SplitCurrentSession().asked[0].grade, LearnerGrade::good);
}

TEST_F(SplitRunTest, AWrongKeyBeepsAndShowsTheDueRootInOutline) {
    ASSERT_NE(Open(), nullptr);
    Key('V');
    Key('Q'); // 弓 (N) is due
    EXPECT_EQ(Count(EventLog(), "beep"), 1u);
    const SplitRun &run = SplitCurrentRun();
    EXPECT_EQ(run.hints, 1);
    EXPECT_EQ(run.outline, 1);
    EXPECT_FALSE(SplitCurrentScreen().helpShown);
    // The outline, worked out from the glyph's own ink: every pixel outside the scaled strokes
    // that touches one is the hint colour, the strokes themselves stay white, the rest too.
    const SplitConfig &config = SplitCurrentConfig();
    const HDC dc = GetDC(window_);
    int w = 0, h = 0;
    const std::vector<BOOL> ink = GlyphInk(dc, run.roots.rootChar[1], &w, &h);
    ReleaseDC(window_, dc);
    const int scale = config.slotScale;
    auto inkAt = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < w * scale && y < h * scale &&
               ink[static_cast<size_t>(y / scale * w + x / scale)];
    };
    const POINT at = SlotCorner(config, 1);
    int outlined = 0, hollow = 0;
    for (int y = -1; y <= h * scale; ++y)
        for (int x = -1; x <= w * scale; ++x) {
            bool near = false;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    near = near || inkAt(x + dx, y + dy);
            const COLORREF expected = !inkAt(x, y) && near ? kSplitOutline : kWhite;
            const COLORREF got = WindowPixel(window_, at.x + x, at.y + y);
            ASSERT_EQ(got, expected) << x << "," << y;
            outlined += expected == kSplitOutline;
            hollow += inkAt(x, y);
        }
    EXPECT_GT(outlined, 0);
    EXPECT_GT(hollow, 0);
    // Slot 2 stays empty; the right key then draws the root whole and the outline goes.
    const std::vector<COLORREF> third = Slot(window_, 2);
    EXPECT_TRUE(
        std::all_of(third.begin() + 1, third.end() - 1, [](COLORREF c) { return c == kWhite; }));
    Key('N');
    EXPECT_EQ(SplitCurrentRun().outline, -1);
    const int size = SlotSize(config);
    const std::vector<COLORREF> whole = Drawn(window_, size, size, [&](HDC d) {
        DrawLargeGlyph(d, 0, 0, SplitCurrentRun().roots.rootChar[1], config.slotScale);
    });
    EXPECT_EQ(WindowArea(window_, at.x, at.y, size, size), whole);
    Key('D');
    EXPECT_EQ(SplitCurrentRun().answers.back().hints, 1);
    EXPECT_EQ(SplitCurrentRun().answers.back().given, "VQND");
}

TEST_F(SplitRunTest, ASecondWrongKeyShowsTheHelpBoxAndWhatItCoveredComesBack) {
    ASSERT_NE(Open(), nullptr);
    Key('Q');
    Key('P');
    EXPECT_EQ(Count(EventLog(), "beep"), 2u);
    const SplitScreen &screen = SplitCurrentScreen();
    ASSERT_TRUE(screen.helpShown);
    const PicRecord area = screen.help;
    ASSERT_NE(area.bitmap, nullptr);
    // The box lies in the saved area, pointing at the character: the pointer's apex is its
    // corner nearest the character.
    const POINT target = HelpTarget(SplitCurrentConfig());
    EXPECT_EQ(area.x, target.x);
    EXPECT_EQ(std::min<int>(area.y, target.y), area.y);
    const std::vector<COLORREF> shown = WindowArea(window_, area.x, area.y, area.w, area.h);
    EXPECT_GT(std::count(shown.begin(), shown.end(), RGB(255, 255, 0)), 100);
    // What the box covers is the frame as composed without it.
    const std::vector<COLORREF> under = BackBufferArea(window_, area.x, area.y, area.w, area.h);
    EXPECT_EQ(std::count(under.begin(), under.end(), RGB(255, 255, 0)), 0);
    EXPECT_EQ(SplitCurrentRun().message, SplitMessage::helpBox);
    // A third wrong key only beeps.
    Key('P');
    EXPECT_EQ(Count(EventLog(), "beep"), 3u);
    EXPECT_EQ(SplitCurrentRun().hints, 2);
    // The character finished with the box still up: the box's area is put back before anything
    // is painted again.
    Key('V');
    Key('N');
    SendMessageA(window_, WM_CHAR, 'd', 0);
    EXPECT_FALSE(SplitCurrentScreen().helpShown);
    EXPECT_EQ(WindowArea(window_, area.x, area.y, area.w, area.h),
              BackBufferArea(window_, area.x, area.y, area.w, area.h));
    Idle();
    const SplitRun &run = SplitCurrentRun();
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_EQ(run.answers[0].hints, 2);
    EXPECT_EQ(run.answers[0].firstWrong, 'Q');
    EXPECT_EQ(MissedCount(run), 1);
    Settle();
    // Missed: graded again, and back after two others.
    ASSERT_EQ(SplitCurrentSession().asked.size(), 1u);
    EXPECT_EQ(SplitCurrentSession().asked[0].grade, LearnerGrade::again);
    Answer(0);
    Answer(0);
    EXPECT_EQ(SplitCurrentRun().ch, kHao);
}

TEST_F(SplitRunTest, InputMethodTextIsNoAnswerAndTheLessonSaysToSwitchItOff) {
    ASSERT_NE(Open(), nullptr);
    SendMessageA(window_, WM_CHAR, 0xA6, 0);
    SendMessageA(window_, WM_CHAR, 0x6E, 0);
    Idle();
    const SplitRun &run = SplitCurrentRun();
    EXPECT_EQ(run.message, SplitMessage::inputMethod);
    EXPECT_EQ(run.typed, 0);
    EXPECT_EQ(run.hints, 0);
    EXPECT_TRUE(run.given.empty());
    Key('V');
    EXPECT_EQ(SplitCurrentRun().message, SplitMessage::type);
}

std::vector<std::vector<std::string>> Entries(const std::string &history, const std::string &kind) {
    std::vector<std::vector<std::string>> entries;
    std::istringstream lines(history);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, '\t');)
            fields.push_back(field);
        if (!fields.empty() && fields[0] == kind)
            entries.push_back(fields);
    }
    return entries;
}

TEST_F(SplitRunTest, TheRunEndsAfterItsCharactersAndIsRecordedWithItsMissesInTheErrorBook) {
    Keys keys = DefaultKeys();
    SetValue(keys, "Characters", "4");
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr);
    Answer(0);       // 好
    Answer(2, 1500); // 明, missed
    Answer(1);       // 林, an outline
    Answer(0);       // 好 again
    const SplitRun &run = SplitCurrentRun();
    ASSERT_EQ(run.state, SplitState::finished);
    EXPECT_EQ(run.answers.size(), 4u);
    const std::string history = folder_.History();
    const auto runs = Entries(history, "run");
    ASSERT_EQ(runs.size(), 1u) << history;
    EXPECT_EQ(runs[0][2], "split");
    EXPECT_EQ(runs[0][3], "TEST.TXT");
    EXPECT_EQ(runs[0][5], "3"); // right: all but the missed one
    EXPECT_EQ(runs[0][6], "1");
    const auto answers = Entries(history, "answer");
    ASSERT_EQ(answers.size(), 4u);
    EXPECT_EQ(answers[1][3], Utf8(u8"明"));
    EXPECT_EQ(answers[1][4], "AB");
    EXPECT_EQ(answers[1][5], "QQAB");
    EXPECT_EQ(answers[1][6], "wrong");
    EXPECT_EQ(answers[1][8], "2");
    EXPECT_EQ(answers[2][6], "wrong"); // right only without a hint
    EXPECT_EQ(answers[2][8], "1");
    EXPECT_EQ(answers[0][6], "right");
    const auto misses = Entries(history, "miss");
    ASSERT_EQ(misses.size(), 1u);
    EXPECT_EQ(misses[0][3], Utf8(u8"明"));
    EXPECT_EQ(misses[0][4], "Q");
    const auto book = LearnerErrorBook(LearnerRead(folder_.HistoryPath().string()));
    ASSERT_EQ(book.size(), 1u);
    EXPECT_EQ(book[0].character, "明");
    EXPECT_TRUE(Entries(history, "state").empty()); // the schedule is replayed, never saved
    // Enter starts another run; F4 leaves it unrecorded while nothing was answered.
    Key(VK_RETURN);
    EXPECT_EQ(SplitCurrentRun().state, SplitState::asking);
    EXPECT_TRUE(SplitCurrentRun().answers.empty());
    Key(VK_F4);
    EXPECT_TRUE(quit_);
    EXPECT_EQ(folder_.History(), history);
}

TEST_F(SplitRunTest, F5EndsTheRunAtOnceAndTheEndListsTheMissedCharacter) {
    ASSERT_NE(Open(), nullptr);
    Answer(2);
    Key(VK_F5);
    EXPECT_EQ(SplitCurrentRun().state, SplitState::finished);
    EXPECT_EQ(Entries(folder_.History(), "run").size(), 1u);
    // The missed character's first root at its place in the list, twice its cell.
    const SplitConfig &config = SplitCurrentConfig();
    const int cell = LOWORD(GetFontSize()) * 2;
    RootInfo roots{};
    ASSERT_TRUE(GetRootInfo(kHao, &roots));
    const std::vector<COLORREF> expected =
        Drawn(window_, cell, cell, [&](HDC dc) { DrawLargeGlyph(dc, 0, 0, roots.rootChar[0], 2); });
    EXPECT_EQ(WindowArea(window_, config.missPos.x + 40, config.missPos.y, cell, cell), expected);
}

TEST_F(SplitRunTest, WhatTheLearnerRemembersAndTheTurnsAreKeptThroughTheRecord) {
    ASSERT_NE(Open(), nullptr);
    for (int i = 0; i < 5; ++i)
        Answer(i == 3 ? 2 : 0);
    const size_t learned = SplitCurrentTurns().last.size();
    Key(VK_F4); // the run recorded, and reviewed into the book
    ASSERT_TRUE(quit_);
    const LearnerMemoryBook kept = SplitCurrentBook();
    ASSERT_FALSE(kept.items.empty());
    QxTestReset();

    ASSERT_NE(Open(), nullptr);
    const LearnerMemoryBook &book = SplitCurrentBook();
    ASSERT_EQ(book.items.size(), kept.items.size());
    for (const LearnerMemory &m : kept.items) {
        const LearnerMemory *replayed = LearnerFindItem(book, m.kind, m.name);
        ASSERT_NE(replayed, nullptr) << m.name;
        EXPECT_DOUBLE_EQ(replayed->stability, m.stability) << m.name;
        EXPECT_EQ(replayed->reviews, m.reviews) << m.name;
    }
    // Nothing is due a moment later: the text's first character not met yet comes first.
    WORD fresh = 0;
    for (const WORD ch : SplitCurrentConfig().source) {
        const std::string name{static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
        if (LearnerFindItem(kept, LearnerItemKind::character, name) == nullptr) {
            fresh = ch;
            break;
        }
    }
    EXPECT_NE(fresh, 0);
    EXPECT_EQ(SplitCurrentRun().ch, fresh);
    EXPECT_EQ(SplitCurrentTurns().last.size(), learned);
    // A damaged record does not stop the lesson: it starts from the text again.
    Key(VK_F4);
    QxTestReset();
    folder_.Write("data/qxtut/history.txt", "qxtut-record\t1\nstate\tbad\n");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(SplitCurrentRun().ch, kHao);
}

TEST_F(SplitRunTest, ACharacterAnsweredCleanThreeTimesRunningIsLearned) {
    Keys keys = DefaultKeys();
    SetValue(keys, "NewChars", "1");
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr);
    int cleanOfHao = 0;
    for (int i = 0; i < 12 && cleanOfHao < 3; ++i) {
        cleanOfHao += SplitCurrentRun().ch == kHao;
        Answer(0);
    }
    ASSERT_EQ(cleanOfHao, 3);
    EXPECT_TRUE(SplitLearned(SplitCurrentTurns(), kHao));
}

TEST_F(SplitRunTest, HelpKeyStartsTheHelpWithTheHandBackOrBeeps) {
    ASSERT_NE(Open(), nullptr);
    Key(VK_F1); // no help command in this pack
    EXPECT_EQ(Count(EventLog(), "beep"), 1u);
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(SplitRunTest, ARecordThatCannotBeWrittenIsSaidOnceAndTheLessonGoesOn) {
    folder_.Write("data/qxtut", ""); // a file where the folder belongs
    Keys keys = DefaultKeys();
    SetValue(keys, "Characters", "1");
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr);
    Answer(0);
    ASSERT_EQ(SplitCurrentRun().state, SplitState::finished);
    Key(VK_RETURN);
    Answer(0);
    Key(VK_F4);
    EXPECT_EQ(Count(folder_.MessageBoxes(), Utf8(u8"學習記錄無法寫入")), 1u)
        << folder_.MessageBoxes();
}

// Every text of the lesson's screens reads whole: inside the window and its panel, over no
// other text; asking, with the help box up after two wrong keys, and at the run's end.
TEST_F(SplitRunTest, EveryScreenReadsWholeWithNoTextCutOrOverAnother) {
    QxTestLayoutLog(TRUE);
    ASSERT_NE(Open(), nullptr);
    const auto check = [&](const char *screen) {
        Idle();
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window_, 640, 442);
        EXPECT_TRUE(faults.empty()) << screen << ":" << qxsupport::JoinFaults(faults);
    };
    check("asking");
    Key('Q');
    Key('P');
    ASSERT_TRUE(SplitCurrentScreen().helpShown);
    check("the help box");
    Key(VK_F5);
    check("the run's end");
    QxTestLayoutLog(FALSE);
}

} // namespace
