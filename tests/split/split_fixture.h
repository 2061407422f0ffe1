// split_fixture.h - the decomposition lesson's window in the headless backend: a copy of the
// default pack made the current directory with [SPLIT] written from a table of keys (its text a
// few characters of several roots), the learner's data folder in it, message boxes logged, and
// a test clock that the lesson reads.
#pragma once

#include "support/lesson_pack.h"

#include "split.h"
#include "split_config.h"
#include "split_queue.h"
#include "split_run.h"
#include "split_screen.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace splittest {

// Milliseconds added to the real tick count.
inline DWORD clockOffset = 0;

inline std::string Utf8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

using Keys = qxsupport::SectionKeys;

// The lesson's text: 好 女弓木 (V N D), 明 日月 (A B), 林 木木 (D D), 你 人弓火 (O N F),
// 森 木木木 (D D D), each on its own line as in the pack's texts.
inline const char kText[] = "好\r\n明\r\n林\r\n你\r\n森\r\n";

// The default pack's [SPLIT], but for the text, in the order the lesson reads it.
inline Keys DefaultKeys() {
    return {{"HLPfile", ""},           {"MainFile", "SPLIT.DRW"}, {"EndFile", "SPLITEND.DAT"},
            {"TextFile", "TEST.TXT"},  {"CharPos", "104,86"},     {"SlotPos", "100,262"},
            {"HelpPos", "330,252"},    {"CountPos", "338,96"},    {"LearnedPos", "338,124"},
            {"MsgPos", "100,401"},     {"SummaryPos", "48,96"},   {"MissPos", "48,174"},
            {"CharFace", "標楷體"},    {"CharSize", "120"},       {"SlotScale", "3"},
            {"MsgSize", "16"},         {"Characters", "30"},      {"NewChars", "3"},
            {"RulesFile", "RULES.DAT"}};
}

inline void SetValue(Keys &keys, const std::string &key, const std::string &value) {
    qxsupport::SetSectionKey(keys, key, value);
}
inline void RemoveKey(Keys &keys, const std::string &key) {
    qxsupport::RemoveSectionKey(keys, key);
}

// The default pack with the test's text and the default [SPLIT] naming it.
class PackFolder : public qxsupport::LessonPack {
  public:
    PackFolder() : LessonPack("qxsplit", "SPLIT", true) {
        Write("TEST.TXT", kText);
        WriteIni(DefaultKeys());
    }
};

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

class SplitWindow : public ::testing::Test {
  protected:
    SplitWindow() {
        QxTestReset();
        QxTestClearLog();
        clockOffset = 0;
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterSplitClass(nullptr);
        EXPECT_TRUE(registered);
    }
    ~SplitWindow() override {
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }

    HWND Open() {
        quit_ = FALSE;
        window_ = CreateSplitWindow(SW_SHOWNORMAL);
        Idle();
        return window_;
    }
    void Idle() { quit_ = QxTestRunUntilIdle(&quitCode_); }
    void Key(UINT vk) {
        QxTestKeyPress(vk);
        Idle();
    }
    // Waits out the pause after a character until the next is asked (or the run has ended).
    void Settle() {
        for (int i = 0; i < 1000 && !quit_ && SplitCurrentRun().state == SplitState::pausing; ++i) {
            usleep(10'000);
            Idle();
        }
    }
    static std::string DueKeys() {
        const SplitRun &run = SplitCurrentRun();
        std::string keys;
        for (int i = run.typed; i < run.roots.rootCount; ++i)
            keys += static_cast<char>(run.roots.keyChar[i]);
        return keys;
    }
    // A key that is surely not the root due.
    static char WrongKey() {
        const SplitRun &run = SplitCurrentRun();
        return run.roots.keyChar[run.typed] == 'Q' ? 'P' : 'Q';
    }
    void TypeRest(DWORD ms = 900) {
        clockOffset += ms;
        for (const char key : DueKeys())
            Key(static_cast<UINT>(key));
        Settle();
    }
    // The character asked answered: clean, after one wrong key, or after two.
    void Answer(int wrongKeys, DWORD ms = 900) {
        for (int i = 0; i < wrongKeys; ++i)
            Key(static_cast<UINT>(WrongKey()));
        TypeRest(ms);
    }

    PackFolder folder_;
    HWND window_ = nullptr;
    BOOL quit_ = FALSE;
    int quitCode_ = -1;
};

} // namespace splittest
