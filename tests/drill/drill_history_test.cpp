// The drill's runs in the learner's record: a finished run with its misses, a run closed while
// typing, an untouched run, and the accuracy the finish shows where the pack asks for it.

#include "drill_window_fixture.h"

#include "learner.h"

#include <cstdlib>
#include <filesystem>

namespace {

using namespace drilltest;

class DrillHistoryTest : public DrillWindow {
  protected:
    DrillHistoryTest() {
        const char *old = std::getenv("XDG_DATA_HOME");
        oldDataHome_ = old != nullptr ? old : "";
        dataHome_ = (folder_.Path() / "data").string();
        setenv("XDG_DATA_HOME", dataHome_.c_str(), 1);
    }
    ~DrillHistoryTest() override {
        if (oldDataHome_.empty())
            unsetenv("XDG_DATA_HOME");
        else
            setenv("XDG_DATA_HOME", oldDataHome_.c_str(), 1);
    }
    static LearnerHistory History() { return LearnerRead(LearnerHistoryPath()); }
    static std::string Text(WORD cell) {
        return {static_cast<char>(LOBYTE(cell)), static_cast<char>(HIBYTE(cell))};
    }

    std::string dataHome_;
    std::string oldDataHome_;
};

TEST_F(DrillHistoryTest, AFinishedRunIsKeptWithItsMissesAndTheirCharacters) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    for (int i = 0; i < 3; ++i)
        TypeCursorCell();
    Type(Entry(50)); // a wrong character, due Entry(3)
    Char('q');       // a letter counts as a miss too
    TypeCursorCell();
    clockOffset += 60'000;
    Key(VK_F5);
    ASSERT_EQ(Run().state, RunState::finished);
    EXPECT_EQ(Run().misses, 2);
    EXPECT_EQ(RunAccuracy(Run().count, Run().misses), 666u);

    const LearnerHistory h = History();
    EXPECT_TRUE(std::filesystem::exists(dataHome_ + "/qxtut/history.txt"));
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].program, "drill");
    EXPECT_EQ(h.runs[0].text, "T.TXT");
    EXPECT_EQ(h.runs[0].right, 4);
    EXPECT_EQ(h.runs[0].misses, 2);
    EXPECT_EQ(h.runs[0].seconds, 60);
    EXPECT_DOUBLE_EQ(h.runs[0].speed, 4.0);
    ASSERT_EQ(h.misses.size(), 2u);
    EXPECT_EQ(h.misses[0].due, Text(Entry(3)));
    EXPECT_EQ(h.misses[0].typed, Text(Entry(50)));
    EXPECT_EQ(h.misses[1].due, Text(Entry(3)));
    EXPECT_EQ(h.misses[1].typed, "q");
    EXPECT_EQ(h.misses[0].when, h.runs[0].when);
    EXPECT_EQ(LearnerErrorBook(h).size(), 1u);
}

TEST_F(DrillHistoryTest, ClosingWhileTypingKeepsTheRunAndAnUntouchedRunIsNotKept) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    TypeCursorCell();
    TypeCursorCell();
    PostMessageA(window_, WM_CLOSE, 0, 0);
    Idle();
    ASSERT_EQ(History().runs.size(), 1u);
    EXPECT_EQ(History().runs[0].right, 2);

    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    PostMessageA(window_, WM_CLOSE, 0, 0);
    Idle();
    EXPECT_EQ(History().runs.size(), 1u);
}

TEST_F(DrillHistoryTest, ThreeCleanRunsTakeACharacterOutOfTheErrorBook) {
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    Type(Entry(50)); // Entry(0) missed
    TypeCursorCell();
    Key(VK_F5);
    ASSERT_EQ(LearnerErrorBook(History()).size(), 1u);
    for (int run = 0; run < 3; ++run) {
        EXPECT_EQ(LearnerErrorBook(History()).size(), 1u) << run;
        QueueSettings("T.TXT", false, "1", "10");
        Char('\r');
        TypeCursorCell(); // Entry(0), right
        Key(VK_F5);
    }
    EXPECT_TRUE(LearnerErrorBook(History()).empty());
}

TEST_F(DrillHistoryTest, AnUnwritableRecordIsToldOnceAndTheDrillGoesOn) {
    std::filesystem::create_directories(dataHome_);
    std::ofstream(dataHome_ + "/qxtut") << "a file where the folder belongs";
    WriteText("T.TXT", MakeText(100));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            QueueSettings("T.TXT", false, "1", "10");
            Char('\r');
        }
        TypeCursorCell();
        Key(VK_F5);
        EXPECT_EQ(Run().state, RunState::finished);
    }
    EXPECT_EQ(Count(folder_.MessageBoxes(), Utf8(u8"學習記錄無法寫入")), 1u)
        << folder_.MessageBoxes();
}

TEST_F(DrillHistoryTest, TheCommandLinesTextIsOfferedAndTheRecordKeepsItsOwn) {
    WriteText("T.TXT", MakeText(100));
    WriteText("BOOK.TXT", MakeText(5));
    ASSERT_NE(OpenWith("T.TXT"), nullptr); // writes the settings with T.TXT at the close
    PostMessageA(window_, WM_CLOSE, 0, 0);
    Idle();
    const std::string book = (folder_.Path() / "BOOK.TXT").string();
    std::string offered;
    dialogSteps.push_back([&](HWND d) {
        offered = FieldText(d, IDC_FILE_NAME);
        Press(d, IDOK);
    });
    std::string line = "/M:0 " + book;
    ASSERT_EQ(DrillGivenText(line.data()), std::string(book));
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(offered, book);
    PostMessageA(window_, WM_CLOSE, 0, 0);
    Idle();
    DrillSettings settings{};
    ReadSettingsFile(kSettingsFile.c_str(), &settings);
    EXPECT_STREQ(settings.practiceFile, "T.TXT");
    // The text is the rest of the line after the tail, blanks and all, or what stands before a
    // tail at the line's end; a tail alone, a line without a tail, a "/M:" that is no tail of
    // digits and an empty line name none.
    const struct {
        const char *line;
        const char *text;
        const char *handBack;
    } lines[] = {{"/M:0", nullptr, "0"},
                 {"", nullptr, nullptr},
                 {"A.TXT", nullptr, nullptr},
                 {"/M:12 /tmp/my texts/A.TXT", "/tmp/my texts/A.TXT", "12 /tmp/my texts/A.TXT"},
                 {"/M:0 B.TXT", "B.TXT", "0 B.TXT"},
                 {"PUNCT.TXT /M:2604", "PUNCT.TXT", "2604"},
                 {"my texts/A.TXT /M:7", "my texts/A.TXT", "7"},
                 {"A.TXT /M:7x", nullptr, nullptr},
                 {" /M:7", nullptr, "7"}};
    for (const auto &l : lines) {
        std::string copy = l.line;
        const char *text = DrillGivenText(copy.data());
        EXPECT_EQ(text != nullptr ? std::string(text) : "(none)",
                  l.text != nullptr ? l.text : "(none)")
            << l.line;
        const char *back = DrillHandBack(copy.data());
        EXPECT_EQ(back != nullptr ? std::string(back) : "(none)",
                  l.handBack != nullptr ? l.handBack : "(none)")
            << l.line;
    }
    DrillGivenText(""); // none kept for the windows of later tests
}

} // namespace
