// drill_window_fixture.h - the drill's main window driven in the headless backend: the default
// pack in a temporary folder, the library attached there, SetupBox answered by queued steps,
// and a test clock that the drill reads through GetTickCount.
#pragma once

#include "drill.h"
#include "drill_files.h"
#include "drill_fixture.h"
#include "drill_grid.h"
#include "drill_run.h"
#include "drill_setup.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <unistd.h>

namespace drilltest {

// Milliseconds added to the real tick count; the drill's clock runs on from there.
inline DWORD clockOffset = 0;

using DialogStep = std::function<void(HWND dialog)>;
inline std::deque<DialogStep> dialogSteps;

inline std::string ReadDialog(HWND dialog) {
    std::string text(4096, '\0');
    text.resize(static_cast<size_t>(QxTestReadDialog(dialog, text.data(), 4096)));
    return text;
}

// The driver of SetupBox: one queued step per idle moment. Input a step posts may still be on
// its way at the next idle moment, so an empty queue is waited out a while (the loop kept
// turning) before the dialog counts as opened with nothing queued for it.
inline int idleWithoutStep = 0;
inline BOOL CALLBACK RunDialogSteps(HWND dialog, LPARAM) {
    static int waits = 0;
    MSG pending{};
    if (PeekMessageA(&pending, nullptr, 0, 0, PM_NOREMOVE) && pending.message != WM_QUIT &&
        ++waits < 20)
        return TRUE; // the last step's input is still queued
    waits = 0;
    if (dialogSteps.empty()) {
        if (++idleWithoutStep < 50) {
            PostMessageA(dialog, WM_NULL, 0, 0);
            return TRUE;
        }
        idleWithoutStep = 0;
        ADD_FAILURE() << "a dialog opened with no step queued for it: " << ReadDialog(dialog);
        PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        return TRUE;
    }
    idleWithoutStep = 0;
    DialogStep step = std::move(dialogSteps.front());
    dialogSteps.pop_front();
    step(dialog);
    return TRUE;
}

// A button's click as the dialog receives it; a radio button is checked first, as its click
// would. Posted, so it is handled in the dialog's own loop.
inline void Press(HWND dialog, int id) {
    if (id == IDC_SEQUENTIAL || id == IDC_RANDOM)
        CheckRadioButton(dialog, IDC_SEQUENTIAL, IDC_RANDOM, id);
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// The line of one control in ReadDialog's listing.
inline std::string ControlLine(HWND dialog, int id) {
    const std::string all = ReadDialog(dialog);
    const std::string prefix = std::to_string(id) + "\t";
    for (size_t at = 0; at < all.size();) {
        const size_t end = std::min(all.find('\n', at), all.size());
        if (all.compare(at, prefix.size(), prefix) == 0)
            return all.substr(at, end - at);
        at = end + 1;
    }
    return {};
}

inline std::string FieldText(HWND dialog, int id) {
    char text[300] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline std::string EventLog() {
    std::string text(1 << 16, '\0');
    text.resize(static_cast<size_t>(QxTestReadLog(text.data(), 1 << 16)));
    return text;
}

inline size_t Count(const std::string &text, const std::string &what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Entry i of a made-up practice text: the Big5 characters from A440 on, in code order.
inline WORD Entry(int i) {
    const int lead = 0xA4 + i / 157;
    const int k = i % 157;
    const int trail = k < 63 ? 0x40 + k : 0xA1 + (k - 63);
    return static_cast<WORD>(lead | trail << 8);
}

// The Big5 bytes of entries 0 to n - 1, one per line of ten.
inline std::string MakeText(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        text += static_cast<char>(LOBYTE(Entry(i)));
        text += static_cast<char>(HIBYTE(Entry(i)));
        if (i % 10 == 9)
            text += "\r\n";
    }
    return text;
}

class DrillWindow : public ::testing::Test {
  protected:
    DrillWindow() {
        QxTestReset();
        QxTestClearLog();
        dialogSteps.clear();
        clockOffset = 0;
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterDrillClass(nullptr);
        EXPECT_TRUE(registered);
        QxTestSetDialogDriver(RunDialogSteps, 0);
    }
    ~DrillWindow() override {
        QxTestSetDialogDriver(nullptr, 0);
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }

    // A practice text of the given Big5 characters.
    void WriteText(const std::string &name, const std::string &big5) const {
        folder_.Write(name, big5);
    }

    // Queues the settings: file name, order, start and time limit, then OK.
    static void QueueSettings(const std::string &file, bool random, const std::string &start,
                              const std::string &time) {
        dialogSteps.push_back([=](HWND d) {
            SetDlgItemTextA(d, IDC_FILE_NAME, file.c_str());
            CheckRadioButton(d, IDC_SEQUENTIAL, IDC_RANDOM, random ? IDC_RANDOM : IDC_SEQUENTIAL);
            SetDlgItemTextA(d, IDC_START, start.c_str());
            SetDlgItemTextA(d, IDC_TIME_LIMIT, time.c_str());
            Press(d, IDOK);
        });
    }

    // Creates the window and runs until the first run waits for its first keystroke.
    HWND Open() {
        window_ = CreateDrillWindow(SW_SHOWNORMAL);
        quit_ = QxTestRunUntilIdle(&quitCode_);
        return window_;
    }
    HWND OpenWith(const std::string &file, bool random = false, const std::string &start = "1",
                  const std::string &time = "10") {
        QueueSettings(file, random, start, time);
        return Open();
    }

    static WORD Cell(int index) { return DrillCurrentGrid().cells[static_cast<size_t>(index)]; }
    static const DrillRun &Run() { return DrillCurrentRun(); }

    // Types a Big5 character as the input method commits it.
    void Type(WORD ch) {
        const char text[3] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch)), 0};
        QxTestImeCommitBig5(text);
        quit_ = QxTestRunUntilIdle(&quitCode_);
    }
    void TypeCursorCell() { Type(Cell(Run().cursor)); }
    void Char(BYTE b) {
        PostMessageA(window_, WM_CHAR, b, 0);
        quit_ = QxTestRunUntilIdle(&quitCode_);
    }
    void Key(UINT vk) {
        QxTestKeyPress(vk);
        quit_ = QxTestRunUntilIdle(&quitCode_);
    }
    void Idle() { quit_ = QxTestRunUntilIdle(&quitCode_); }
    // Lets a real timer tick arrive after the test clock has moved on by ms.
    void Tick(DWORD ms) {
        clockOffset += ms;
        usleep(220'000);
        Idle();
    }

    PackFolder folder_;
    HWND window_ = nullptr;
    BOOL quit_ = FALSE;
    int quitCode_ = -1;
};

} // namespace drilltest
