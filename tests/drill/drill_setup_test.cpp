// The settings dialog SetupBox as the drill opens it: its opening states, the start field's
// rule on leaving the file field, OK with the start arithmetic or a bad file, and Cancel.

#include "drill_window_fixture.h"

#include <cstring>
#include <filesystem>

namespace {

using namespace drilltest;

class DrillSetupTest : public DrillWindow {
  protected:
    // Opens the drill and reads the dialog as it first shows, then runs the further steps.
    struct Opening {
        std::string file, start, time, sequential, random, startLine, focus;
    };
    Opening ReadOpening(std::vector<DialogStep> then) {
        Opening o;
        dialogSteps.push_back([&o](HWND d) {
            o.file = FieldText(d, IDC_FILE_NAME);
            o.start = FieldText(d, IDC_START);
            o.time = FieldText(d, IDC_TIME_LIMIT);
            o.sequential = ControlLine(d, IDC_SEQUENTIAL);
            o.random = ControlLine(d, IDC_RANDOM);
            o.startLine = ControlLine(d, IDC_START);
            o.focus = ControlLine(d, IDC_FILE_NAME);
        });
        for (auto &step : then)
            dialogSteps.push_back(std::move(step));
        Open();
        return o;
    }
    static bool Has(const std::string &line, const char *flag) {
        return line.find(flag) != std::string::npos;
    }
    static DialogStep Cancel() {
        return [](HWND d) { Press(d, IDCANCEL); };
    }
};

TEST_F(DrillSetupTest, OpensWithTheRecordDefaults) {
    const Opening o = ReadOpening({Cancel()});
    EXPECT_EQ(o.file, "W2000.TXT");
    EXPECT_EQ(o.start, "1");
    EXPECT_EQ(o.time, "10");
    EXPECT_TRUE(Has(o.sequential, "checked")) << o.sequential;
    EXPECT_FALSE(Has(o.random, "checked")) << o.random;
    EXPECT_FALSE(Has(o.startLine, "disabled")) << o.startLine;
    EXPECT_TRUE(Has(o.focus, "focus")) << o.focus;
    // Cancel closes the drill and writes the settings.
    EXPECT_TRUE(quit_);
    const std::string bytes = folder_.Read(kSettingsFile);
    ASSERT_EQ(bytes.size(), 84u);
    EXPECT_STREQ(bytes.c_str(), "W2000.TXT");
    EXPECT_EQ(bytes.substr(80), std::string("\x01\x00\x0A\x00", 4));
}

TEST_F(DrillSetupTest, RandomRecordOpensRandomWithTheStartFieldStillEnabled) {
    folder_.Write(kSettingsFile, std::string("T.TXT") + std::string(75, '\0') +
                                   std::string("\x00\x00\x03\x00", 4));
    const Opening o = ReadOpening({Cancel()});
    EXPECT_EQ(o.file, "T.TXT");
    EXPECT_EQ(o.start, "1");
    EXPECT_EQ(o.time, "3");
    EXPECT_TRUE(Has(o.random, "checked"));
    EXPECT_FALSE(Has(o.startLine, "disabled"));
}

// The labels that edit fields lie over read whole on their one line: "從第 [ ] 字開始練習",
// "練習時間: [ ] 分鐘" and "<< 請按[TAB]鍵換欄 >>".
TEST_F(DrillSetupTest, EveryTextReadsWholeOnItsLine) {
    std::string cut = "not read";
    ReadOpening({[&cut](HWND d) {
        cut.assign(4096, '\0');
        cut.resize(static_cast<size_t>(QxTestStaticTextsCut(d, cut.data(), 4096)));
        Press(d, IDCANCEL);
    }});
    EXPECT_EQ(cut, "");
}

// Input reaches the dialog through its queue, so each check reads in the step after it.
TEST_F(DrillSetupTest, RadioButtonsEnableAndDisableTheStartField) {
    std::string afterRandom, afterSequential;
    ReadOpening({[](HWND d) { Press(d, IDC_RANDOM); },
                 [&](HWND d) {
                     afterRandom = ControlLine(d, IDC_START);
                     Press(d, IDC_SEQUENTIAL);
                 },
                 [&](HWND d) { afterSequential = ControlLine(d, IDC_START); }, Cancel()});
    EXPECT_TRUE(Has(afterRandom, "disabled")) << afterRandom;
    EXPECT_FALSE(Has(afterSequential, "disabled")) << afterSequential;
}

TEST_F(DrillSetupTest, LeavingAnEditedFileFieldResetsAnUneditedStart) {
    folder_.Write(kSettingsFile, std::string("T.TXT") + std::string(75, '\0') +
                                   std::string("\x2A\x00\x03\x00", 4));
    std::string untouched, reset, kept;
    ReadOpening({// Leaving the field without editing it keeps the start.
                 [](HWND d) { QxTestTypeInto(d, IDC_TIME_LIMIT, ""); },
                 [&](HWND d) {
                     untouched = FieldText(d, IDC_START);
                     // Edited by hand, then left: the start becomes 1.
                     QxTestTypeInto(d, IDC_FILE_NAME, "X");
                 },
                 [](HWND d) { QxTestTypeInto(d, IDC_TIME_LIMIT, ""); },
                 [&](HWND d) {
                     reset = FieldText(d, IDC_START);
                     // With the start edited too, leaving the file field keeps it.
                     QxTestTypeInto(d, IDC_START, "5");
                 },
                 [](HWND d) { QxTestTypeInto(d, IDC_FILE_NAME, "Y"); },
                 [](HWND d) { QxTestTypeInto(d, IDC_TIME_LIMIT, ""); },
                 [&](HWND d) { kept = FieldText(d, IDC_START); }, Cancel()});
    EXPECT_EQ(untouched, "42");
    EXPECT_EQ(reset, "1");
    EXPECT_EQ(kept, "51"); // "5" typed at the caret, before the 1
}

TEST_F(DrillSetupTest, StartArithmeticAndTimeLimitAtOk) {
    WriteText("T120.TXT", MakeText(120));
    const struct {
        const char *start;
        const char *time;
        WORD recordStart;
        WORD firstEntry;
        WORD timeLimit;
    } cases[] = {
        {"250", "5", 10, 9, 5}, {"120", "", 120, 119, 0}, {"0", "70000", 1, 0, 4464},
        {"", "abc", 1, 0, 0},   {"65657", "1", 1, 0, 1}, // 65657 is 121 in 16 bits
    };
    for (const auto &c : cases) {
        QueueSettings("T120.TXT", false, c.start, c.time);
        ASSERT_NE(Open(), nullptr) << c.start;
        EXPECT_EQ(DrillCurrentSettings().startPosition, c.recordStart) << c.start;
        EXPECT_EQ(DrillCurrentSettings().timeLimit, c.timeLimit) << c.time;
        EXPECT_EQ(Cell(0), Entry(c.firstEntry)) << c.start;
        EXPECT_EQ(Cell(1), Entry((c.firstEntry + 1) % 120)) << c.start;
        Key(VK_F4);
        EXPECT_TRUE(quit_);
    }
}

TEST_F(DrillSetupTest, RandomOrderShufflesAndStoresStartZero) {
    WriteText("T120.TXT", MakeText(120));
    QueueSettings("T120.TXT", true, "50", "2");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(DrillCurrentSettings().startPosition, 0);
    // A single-cycle shuffle moves every entry: the first cell is never entry 0.
    EXPECT_NE(Cell(0), Entry(0));
}

TEST_F(DrillSetupTest, BadFileKeepsTheDialogAndTheRecordKeepsTheNewNameAndTime) {
    bool stillOpen = false;
    std::string focus;
    dialogSteps.push_back([](HWND d) {
        SetDlgItemTextA(d, IDC_FILE_NAME, "NOSUCH.TXT");
        SetDlgItemTextA(d, IDC_TIME_LIMIT, "7");
        Press(d, IDOK);
    });
    dialogSteps.push_back([&](HWND d) {
        stillOpen = QxTestModalDialog() == d;
        focus = ControlLine(d, IDC_FILE_NAME);
        Press(d, IDCANCEL);
    });
    Open();
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(Has(focus, "focus")) << focus; // back on the file name after the message
    // OK came with the focus in the file field: the box takes the field's text as caption.
    EXPECT_NE(folder_.MessageBoxes().find(Utf8(u8"NOSUCH.TXT\t NOSUCH.TXT 無法開啟！")),
              std::string::npos)
        << folder_.MessageBoxes();
    EXPECT_TRUE(quit_);
    const std::string bytes = folder_.Read(kSettingsFile);
    EXPECT_STREQ(bytes.c_str(), "NOSUCH.TXT");
    EXPECT_EQ(bytes.substr(82), std::string("\x07\x00", 2));
}

TEST_F(DrillSetupTest, LongFileNameIsCutTo79Characters) {
    const std::string name(100, 'n');
    dialogSteps.push_back([&](HWND d) {
        SetDlgItemTextA(d, IDC_FILE_NAME, name.c_str());
        Press(d, IDOK);
    });
    dialogSteps.push_back(Cancel());
    Open();
    EXPECT_EQ(std::string(DrillCurrentSettings().practiceFile), name.substr(0, 79));
    EXPECT_EQ(folder_.Read(kSettingsFile).substr(0, 80), name.substr(0, 79) + '\0');
}

} // namespace

namespace {

using namespace drilltest;

class DrillBrowseTest : public DrillWindow {};

// "題庫": a chosen file replaces the name, restarts at 1 and leaves the focus on 開始, so that
// Enter starts the run; a cancel changes nothing.
TEST_F(DrillBrowseTest, ChosenFileReplacesTheNameAndStartsAtOne) {
    folder_.Write(kSettingsFile, std::string("T.TXT") + std::string(75, '\0') +
                                   std::string("\x2A\x00\x03\x00", 4));
    WriteText("POEMS.TXT", MakeText(10));
    std::string cancelledFile, cancelledStart, chosenFile, chosenStart, okLine, browseLine;
    dialogSteps.push_back([](HWND d) {
        QxTestAnswerFileDialog(nullptr);
        Press(d, IDC_BROWSE);
    });
    dialogSteps.push_back([&](HWND d) {
        cancelledFile = FieldText(d, IDC_FILE_NAME);
        cancelledStart = FieldText(d, IDC_START);
        QxTestAnswerFileDialog("POEMS.TXT");
        Press(d, IDC_BROWSE);
    });
    dialogSteps.push_back([&](HWND d) {
        chosenFile = FieldText(d, IDC_FILE_NAME);
        chosenStart = FieldText(d, IDC_START);
        okLine = ControlLine(d, IDOK);
        browseLine = ControlLine(d, IDC_BROWSE);
        QxTestKeyPress(VK_RETURN);
    });
    EXPECT_NE(Open(), nullptr);
    EXPECT_EQ(Run().state, RunState::waiting) << "Enter did not start the run";
    EXPECT_NE(okLine.find("focus"), std::string::npos) << okLine;
    EXPECT_EQ(browseLine.find("focus"), std::string::npos) << browseLine;
    EXPECT_EQ(cancelledFile, "T.TXT");
    EXPECT_EQ(cancelledStart, "42");
    EXPECT_EQ(std::filesystem::path(chosenFile).filename(), "POEMS.TXT");
    EXPECT_TRUE(std::filesystem::path(chosenFile).is_absolute()) << chosenFile;
    EXPECT_EQ(chosenStart, "1");
}

} // namespace
