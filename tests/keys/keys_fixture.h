// keys_fixture.h - the root-key lesson's window in the headless backend: a copy of the default
// pack made the current directory with [KEYS] written from a table of keys, the learner's data
// folder in it, message boxes logged, and a test clock that the lesson reads.
#pragma once

#include "support/lesson_pack.h"

#include "keys.h"
#include "keys_config.h"
#include "keys_lesson.h"
#include "keys_roots.h"
#include "keys_run.h"
#include "keys_screen.h"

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

namespace keystest {

// Milliseconds added to the real tick count.
inline DWORD clockOffset = 0;

inline std::string Utf8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

using Keys = qxsupport::SectionKeys;

// The default pack's [KEYS], in the order the lesson reads it.
inline Keys DefaultKeys() {
    return {{"HLPfile", ""},
            {"MainFile", "KEYS.DRW"},
            {"EndFile", "KEYSEND.DAT"},
            {"KeyboardPos", "100,226"},
            {"RootPos", "64,104"},
            {"NamePos", "156,104"},
            {"GroupPos", "338,96"},
            {"CountPos", "338,124"},
            {"MsgPos", "100,401"},
            {"SpeedPos", "100,96"},
            {"AccuracyPos", "408,96"},
            {"SlowPos", "48,152"},
            {"RootScale", "4"},
            {"MsgSize", "16"},
            {"TargetTime", "1500"},
            {"Answers", "60"},
            {"Groups", "5"},
            {"Group1", "哲理,1-7"},
            {"Group2", "筆畫,8-14"},
            {"Group3", "人體,15-18"},
            {"Group4", "字形,19-23 25"},
            {"Group5", "其他,24 26"},
            {"RootNames", "日月金木水火土竹戈十大中一弓人心手口尸廿山女田難卜重"},
            {"Note1", "哲理類：先是天上的日、月，再是五行的金、木、水、火、土，依序排在 A 到 G。"},
            {"Note2", "筆畫類：竹、戈、十、大、中、一、弓，像寫字時的撇、點、交叉與橫豎，排在 H "
                      "到 N。"}};
}

using qxsupport::RemoveSectionKey;
inline void SetValue(Keys &keys, const std::string &key, const std::string &value) {
    qxsupport::SetSectionKey(keys, key, value);
}
inline void RemoveKey(Keys &keys, const std::string &key) {
    RemoveSectionKey(keys, key);
}

// The default pack with the default [KEYS].
class PackFolder : public qxsupport::LessonPack {
  public:
    PackFolder() : LessonPack("qxkeys", "KEYS", true) { WriteIni(DefaultKeys()); }
};

inline std::string EventLog() {
    std::string text(1 << 16, '\0');
    text.resize(static_cast<size_t>(QxTestReadLog(text.data(), 1 << 16)));
    return text;
}

class KeysWindow : public ::testing::Test {
  protected:
    KeysWindow() {
        QxTestReset();
        QxTestClearLog();
        clockOffset = 0;
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterKeysClass(nullptr);
        EXPECT_TRUE(registered);
    }
    ~KeysWindow() override {
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }

    // The lesson, past the first group's introduction (Enter), at its first question.
    HWND Open() {
        if (OpenAtIntroduction() != nullptr && KeysCurrentRun().state == KeysState::introducing)
            Key(VK_RETURN);
        return window_;
    }
    HWND OpenAtIntroduction() {
        window_ = CreateKeysWindow(SW_SHOWNORMAL);
        Idle();
        return window_;
    }
    void Idle() { quit_ = QxTestRunUntilIdle(&quitCode_); }
    void Key(UINT vk) {
        QxTestKeyPress(vk);
        Idle();
    }
    // Waits out the key pair's steps until the next root is asked (or the run has ended); the
    // bound is generous, for a machine under load: the wait ends as soon as the root is asked.
    void Settle() {
        for (int i = 0; i < 1000 && !quit_ && KeysCurrentRun().state == KeysState::showing; ++i) {
            usleep(10'000);
            Idle();
        }
    }
    static BYTE DueKey() {
        const KeysRun &run = KeysCurrentRun();
        return static_cast<BYTE>(RootKeyChar(run.root));
    }
    static BYTE RootKeyChar(int root) {
        return KeysCurrentRoots()[static_cast<size_t>(root - 1)].keyChar;
    }
    // Answers the root asked, right or with a key that is surely wrong, after ms.
    void AnswerRight(DWORD ms = 800) {
        clockOffset += ms;
        Key(DueKey());
        Settle();
    }
    void AnswerWrong(DWORD ms = 800) {
        clockOffset += ms;
        Key(DueKey() == 'Q' ? 'P' : 'Q');
        Settle();
    }

    PackFolder folder_;
    HWND window_ = nullptr;
    BOOL quit_ = FALSE;
    int quitCode_ = -1;
};

} // namespace keystest
