// The root-key lesson through its window procedure: the input method off, a right and a wrong
// key and what each draws (against the library's own key pair), input-method text, the end of
// a run with its heat map, and the learner's record written and read back.

#include "keys_fixture.h"

#include "support/layout_check.h"

#include <time.h>

#include <algorithm>
#include <sstream>

// The test clock: the real boot-time count plus the offset a test has moved it on by.
extern "C" DWORD WINAPI GetTickCount(void) {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const auto ms = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                    static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(ms) + keystest::clockOffset;
}

namespace {

using namespace keystest;

COLORREF WindowPixel(HWND window, int x, int y) {
    DWORD rgb = 0;
    EXPECT_TRUE(QxTestGetPixel(window, x, y, &rgb));
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// A picture drawn by draw(dc) into a memory bitmap of w x h, read back pixel by pixel.
template <typename Draw> std::vector<COLORREF> Drawn(HWND window, int w, int h, Draw draw) {
    const HDC windowDc = GetDC(window);
    const HDC dc = CreateCompatibleDC(windowDc);
    const HBITMAP bitmap = CreateCompatibleBitmap(windowDc, w, h);
    ReleaseDC(window, windowDc);
    const HGDIOBJ old = SelectObject(dc, bitmap);
    draw(dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            pixels.push_back(GetPixel(dc, x, y));
    DeleteObject(SelectObject(dc, old));
    DeleteDC(dc);
    return pixels;
}

// The pixels of the window where the library's own key pair for label lies, against that
// pair's pressed (or normal) picture; pixels inside skip are not compared. The mismatches.
int PairMismatches(HWND window, BYTE label, bool pressed, const RECT &skip = RECT{}) {
    PicRecord pair[2] = {};
    const HDC windowDc = GetDC(window);
    EXPECT_NE(SetKey(windowDc, pair, label, 0, 0, 1), 0u);
    ReleaseDC(window, windowDc);
    const std::vector<COLORREF> expected = Drawn(window, pair[0].w, pair[0].h, [&](HDC dc) {
        ShowPic(dc, &pair[pressed ? 1 : 0], pair[0].x, pair[0].y, -1);
    });
    const POINT at = KeysCurrentConfig().keyboardPos;
    int mismatches = 0;
    for (int y = 0; y < pair[0].h; ++y)
        for (int x = 0; x < pair[0].w; ++x) {
            const POINT p{at.x + pair[0].x + x, at.y + pair[0].y + y};
            if (PtInRect(&skip, p))
                continue;
            mismatches +=
                WindowPixel(window, p.x, p.y) != expected[static_cast<size_t>(y * pair[0].w + x)];
        }
    DeleteObject(pair[0].bitmap);
    DeleteObject(pair[1].bitmap);
    return mismatches;
}

// The rectangle of a key in window coordinates.
RECT KeyInWindow(HWND window, BYTE label) {
    RECT key{};
    const HDC dc = GetDC(window);
    EXPECT_TRUE(KeyRectangle(dc, &KeysCurrentScreen(), label, &key));
    ReleaseDC(window, dc);
    OffsetRect(&key, KeysCurrentConfig().keyboardPos.x, KeysCurrentConfig().keyboardPos.y);
    return key;
}

size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

class KeysRunTest : public KeysWindow {};

TEST_F(KeysRunTest, StartsWithTheInputMethodOffAndARootOfTheFirstGroup) {
    ASSERT_NE(Open(), nullptr) << folder_.MessageBoxes();
    EXPECT_EQ(ImmAssociateContext(window_, nullptr), nullptr); // detached already
    const KeysRun &run = KeysCurrentRun();
    EXPECT_EQ(run.state, KeysState::asking);
    EXPECT_GE(run.root, 1);
    EXPECT_LE(run.root, 7);
    EXPECT_EQ(KeysCurrentLesson().unlockedGroups, 1);
    EXPECT_EQ(PairMismatches(window_, DueKey(), false), 0); // both hands at rest
}

TEST_F(KeysRunTest, AGroupIsShownOnTheKeyboardBeforeItsFirstQuestion) {
    ASSERT_NE(OpenAtIntroduction(), nullptr) << folder_.MessageBoxes();
    EXPECT_EQ(KeysCurrentRun().state, KeysState::introducing);
    EXPECT_EQ(KeysCurrentRun().introGroup, 0);
    // 日's key (A) carries its glyph on the introduction's colour: not the keyboard's own key.
    EXPECT_GT(PairMismatches(window_, 'A', false), 0);
    Key('A'); // a letter is no answer while the roots are being shown
    EXPECT_TRUE(KeysCurrentRun().answers.empty());
    EXPECT_EQ(KeysCurrentRun().state, KeysState::introducing);
    Key(VK_RETURN);
    EXPECT_EQ(KeysCurrentRun().state, KeysState::asking);
    EXPECT_GE(KeysCurrentRun().root, 1);
    EXPECT_LE(KeysCurrentRun().root, 7);
    // Every root of the first group confident, over as many runs as it takes: the second group
    // opens, and is shown before its first question.
    for (int i = 0; i < 400 && KeysCurrentLesson().unlockedGroups == 1; ++i) {
        if (KeysCurrentRun().state == KeysState::finished)
            Key(VK_RETURN);
        else
            AnswerRight(600);
    }
    ASSERT_EQ(KeysCurrentLesson().unlockedGroups, 2);
    if (KeysCurrentRun().state == KeysState::finished)
        Key(VK_RETURN); // the run ended on the unlocking answer: the next one starts
    EXPECT_EQ(KeysCurrentRun().state, KeysState::introducing);
    EXPECT_EQ(KeysCurrentRun().introGroup, 1);
    UpdateWindow(window_);
    QxTestScreenshot(window_, "keys_intro.png");
    if (const char *keep = std::getenv("QX_KEYS_SCREENSHOTS"))
        std::filesystem::copy_file("keys_intro.png", std::filesystem::path(keep) / "keys_intro.png",
                                   std::filesystem::copy_options::overwrite_existing);
}

TEST_F(KeysRunTest, ARightKeySinksItAndTheHandReachesThenTheNextRootComes) {
    ASSERT_NE(Open(), nullptr);
    const int root = KeysCurrentRun().root;
    const BYTE key = DueKey();
    clockOffset += 700;
    Key(key);
    ASSERT_EQ(KeysCurrentRun().state, KeysState::showing);
    EXPECT_EQ(PairMismatches(window_, key, true), 0);
    EXPECT_EQ(Count(EventLog(), "beep"), 0u);
    Settle();
    const KeysRun &run = KeysCurrentRun();
    EXPECT_EQ(run.state, KeysState::asking);
    EXPECT_NE(run.root, root); // never the same root twice running
    EXPECT_EQ(PairMismatches(window_, key, false), 0);
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_TRUE(run.answers[0].right);
    EXPECT_EQ(run.answers[0].root, root);
    EXPECT_GE(run.answers[0].ms, 700u);
    EXPECT_LT(run.answers[0].ms, 1500u);
    EXPECT_EQ(KeysCurrentLesson().stats[static_cast<size_t>(root)].answers, 1);
}

TEST_F(KeysRunTest, AWrongKeyBeepsSinksTheRightKeyAndMarksTheWrongOne) {
    ASSERT_NE(Open(), nullptr);
    const int root = KeysCurrentRun().root;
    const BYTE key = DueKey();
    const BYTE wrong = key == 'Q' ? 'P' : 'Q';
    Key(wrong);
    ASSERT_EQ(KeysCurrentRun().state, KeysState::showing);
    EXPECT_EQ(Count(EventLog(), "beep"), 1u);
    RECT mark = KeyInWindow(window_, wrong);
    EXPECT_EQ(WindowPixel(window_, mark.left - 1, (mark.top + mark.bottom) / 2), RGB(224, 0, 0));
    InflateRect(&mark, 3, 3);
    EXPECT_EQ(PairMismatches(window_, key, true, mark), 0);
    EXPECT_EQ(KeysCurrentRun().message, KeysMessage::miss);
    Settle();
    ASSERT_EQ(KeysCurrentRun().answers.size(), 1u);
    EXPECT_FALSE(KeysCurrentRun().answers[0].right);
    EXPECT_EQ(KeysCurrentRun().answers[0].pressed, wrong);
    // The missed root is asked again soon: not at once, but within the next three questions.
    EXPECT_NE(KeysCurrentRun().root, root);
    bool again = false;
    for (int i = 0; i < 3 && !again; ++i) {
        AnswerRight();
        again = KeysCurrentRun().root == root;
    }
    EXPECT_TRUE(again);
}

TEST_F(KeysRunTest, InputMethodTextIsNoAnswerAndTheLessonSaysToSwitchItOff) {
    ASSERT_NE(Open(), nullptr);
    QxTestImeCommitBig5("日月"); // the literal is Big5
    Idle();
    EXPECT_EQ(KeysCurrentRun().state, KeysState::asking);
    EXPECT_TRUE(KeysCurrentRun().answers.empty());
    EXPECT_EQ(KeysCurrentRun().message, KeysMessage::inputMethod);
    AnswerRight();
    EXPECT_EQ(KeysCurrentRun().answers.size(), 1u);
}

TEST_F(KeysRunTest, TheRunEndsWithAHeatMapOfTheKeysAndIsRecorded) {
    Keys keys = DefaultKeys();
    SetValue(keys, "Answers", "4");
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr);
    KeysLesson &lesson = KeysCurrentLesson();
    for (int i = 0; i < 10; ++i) { // root 1 (A) sure, root 2 (B) unsure
        AnswerRoot(&lesson, 1, 600, TRUE);
        AnswerRoot(&lesson, 2, 3500, TRUE);
    }
    // Before the run's own answers, which go to roots the lesson chooses (A or B among them).
    EXPECT_EQ(HeatColour(Unsureness(lesson.stats[1], 1500)), RGB(96, 208, 96));
    EXPECT_EQ(HeatColour(Unsureness(lesson.stats[2], 1500)), RGB(232, 72, 64));
    AnswerRight();
    AnswerWrong();
    AnswerRight();
    AnswerRight();
    ASSERT_EQ(KeysCurrentRun().state, KeysState::finished);

    const DWORD size = GetKeyboardSize();
    const int w = LOWORD(size);
    const std::vector<COLORREF> plain =
        Drawn(window_, w, HIWORD(size), [](HDC dc) { ShowKeyboard(dc, 0); });
    const POINT at = KeysCurrentConfig().keyboardPos;
    struct Tint {
        BYTE label;
        COLORREF heat; // 0xFFFFFFFF: not tinted
    };
    const Tint tints[] = {
        {'A', HeatColour(Unsureness(lesson.stats[1], 1500))},
        {'B', HeatColour(Unsureness(lesson.stats[2], 1500))},
        {'1', 0xFFFFFFFF}, // no root on it
    };
    for (const Tint &t : tints) {
        RECT key = KeyInWindow(window_, t.label);
        int wrong = 0;
        for (int y = key.top; y < key.bottom; ++y)
            for (int x = key.left; x < key.right; ++x)
                wrong += WindowPixel(window_, x, y) !=
                         (plain[static_cast<size_t>((y - at.y) * w + (x - at.x))] & t.heat);
        EXPECT_EQ(wrong, 0) << t.label;
    }

    const std::string history = folder_.History();
    EXPECT_EQ(Count(history, "run\t"), 1u) << history;
    EXPECT_EQ(Count(history, "\tkeys\t"), 5u) << history;
    EXPECT_EQ(Count(history, "\tright\t"), 3u) << history;
    EXPECT_EQ(Count(history, "\twrong\t"), 1u) << history;
    Key(VK_F4); // recorded already: nothing more
    EXPECT_TRUE(quit_);
    EXPECT_EQ(folder_.History(), history);
}

TEST_F(KeysRunTest, F5EndsTheRunEarlyAndEnterStartsAnother) {
    ASSERT_NE(Open(), nullptr);
    const int root = KeysCurrentRun().root;
    AnswerRight();
    Key(VK_F5);
    ASSERT_EQ(KeysCurrentRun().state, KeysState::finished);
    Key(VK_F5); // nothing more to end
    Key(VK_RETURN);
    EXPECT_EQ(KeysCurrentRun().state, KeysState::asking);
    EXPECT_TRUE(KeysCurrentRun().answers.empty());
    EXPECT_EQ(KeysCurrentLesson().stats[static_cast<size_t>(root)].answers, 1); // kept
    EXPECT_EQ(Count(folder_.History(), "run\t"), 1u);
}

TEST_F(KeysRunTest, F4RecordsTheAnswersWithTheirTimesAndEnds) {
    ASSERT_NE(Open(), nullptr);
    AnswerRight(900);
    AnswerWrong(1200);
    Key(VK_F4);
    EXPECT_TRUE(quit_);
    EXPECT_EQ(quitCode_, 0);
    std::istringstream lines(folder_.History());
    std::string line;
    std::vector<std::vector<std::string>> answers;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string f; std::getline(in, f, '\t');)
            fields.push_back(f);
        if (fields[0] == "answer")
            answers.push_back(fields);
    }
    ASSERT_EQ(answers.size(), 2u) << folder_.History();
    EXPECT_EQ(answers[0][6], "right");
    EXPECT_GE(std::stoi(answers[0][7]), 900);
    EXPECT_EQ(answers[1][6], "wrong");
    EXPECT_EQ(answers[1][5], "Q");
    EXPECT_GE(std::stoi(answers[1][7]), 1200);
}

TEST_F(KeysRunTest, HelpKeyStartsTheHelpWithTheHandBackOrBeeps) {
    ASSERT_NE(Open(), nullptr);
    QxTestClearLog();
    Key(VK_F1); // no HLPfile in the default pack
    EXPECT_EQ(Count(EventLog(), "beep"), 1u);
    EXPECT_EQ(Count(EventLog(), "createprocess"), 0u);
    EXPECT_TRUE(IsWindowVisible(window_));
    Key(VK_F4);

    Keys keys = DefaultKeys();
    SetValue(keys, "HLPfile", "true --page keys");
    folder_.WriteIni(keys);
    ASSERT_NE(Open(), nullptr);
    QxTestClearLog();
    Key(VK_F1);
    EXPECT_FALSE(IsWindowVisible(window_));
    EXPECT_EQ(Count(EventLog(), "beep"), 0u);
    EXPECT_NE(EventLog().find("createprocess\ttrue --page keys /M:" +
                              std::to_string(reinterpret_cast<LONG_PTR>(window_))),
              std::string::npos)
        << EventLog();
    // The help program ended without handing back: the lesson sees it end and comes back.
    for (int i = 0; i < 500 && !IsWindowVisible(window_); ++i) {
        usleep(10'000);
        Idle();
    }
    EXPECT_TRUE(IsWindowVisible(window_));
}

TEST_F(KeysRunTest, ARecordThatCannotBeWrittenIsSaidOnceAndTheLessonGoesOn) {
    folder_.Write("blocked", "a file where the data folder would be");
    setenv("XDG_DATA_HOME", (std::filesystem::current_path() / "blocked").c_str(), 1);
    ASSERT_NE(Open(), nullptr);
    for (int run = 0; run < 2; ++run) {
        AnswerRight();
        Key(VK_F5);
        ASSERT_EQ(KeysCurrentRun().state, KeysState::finished);
        Key(VK_RETURN);
    }
    EXPECT_EQ(folder_.MessageBoxes(),
              Utf8(u8"字根鍵位\t學習記錄無法寫入，本次的成績沒有保存。\t確定\n"));
    EXPECT_EQ(KeysCurrentRun().state, KeysState::asking);
}

TEST_F(KeysRunTest, ANewSessionStartsFromTheLearnersRecord) {
    std::string history = "qxtut-record\t1\n";
    for (int i = 0; i < 10; ++i)
        history += "answer\t2026-01-01T00:00:00Z\tkeys\t1\tA\tA\tright\t600\t0\n";
    history += "answer\t2026-01-01T00:00:00Z\tsplit\t2\tB\tB\tright\t600\t0\n"; // another lesson
    history += "answer\t2026-01-01T00:00:00Z\tkeys\t99\tA\tA\tright\t600\t0\n"; // no such root
    folder_.Write("data/qxtut/history.txt", history);
    ASSERT_NE(Open(), nullptr);
    const KeysLesson &lesson = KeysCurrentLesson();
    EXPECT_EQ(lesson.stats[1].answers, 10);
    EXPECT_TRUE(lesson.stats[1].confidentOnce);
    EXPECT_EQ(lesson.stats[2].answers, 0);
}

// Every text of the lesson's screens reads whole: inside the window and its panel, over no
// other text; asking, after a wrong key (with its message), and at the run's end.
TEST_F(KeysRunTest, EveryScreenReadsWholeWithNoTextCutOrOverAnother) {
    QxTestLayoutLog(TRUE);
    ASSERT_NE(Open(), nullptr);
    const auto check = [&](const char *screen) {
        InvalidateRect(window_, nullptr, FALSE);
        Idle();
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window_, 640, 442);
        EXPECT_TRUE(faults.empty()) << screen << ":" << qxsupport::JoinFaults(faults);
    };
    check("asking");
    AnswerWrong();
    check("after a wrong key");
    Key(VK_F5);
    ASSERT_EQ(KeysCurrentRun().state, KeysState::finished);
    check("the run's end");
    QxTestLayoutLog(FALSE);
}

} // namespace
