// record_window_test.cpp - the progress window through its window procedure, on the default
// pack and a small history: each lesson's page reads whole.

#include "record.h"

#include "support/layout_check.h"
#include "support/lesson_pack.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Runs of the three lessons on three days, with misses: every panel has something to show.
std::string SmallHistory() {
    std::string history = "qxtut-record\t1\n";
    const char *lessons[] = {"drill", "keys", "split"};
    char line[256];
    for (int day = 1; day <= 3; ++day)
        for (const char *lesson : lessons) {
            std::snprintf(line, sizeof line,
                          "run\t2026-12-%02dT10:00:00Z\t%s\tW2000.TXT\t300\t%d\t%d\t%d.0\tdefault\n",
                          day, lesson, 80 + 10 * day, 5 - day, 15 + 5 * day);
            history += line;
            std::snprintf(line, sizeof line, "miss\t2026-12-%02dT10:00:00Z\t%s\t確\t日\t900\n", day,
                          lesson);
            history += line;
        }
    return history;
}

class RecordWindow : public ::testing::Test {
  protected:
    RecordWindow() {
        QxTestReset();
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterRecordClass(nullptr);
        EXPECT_TRUE(registered);
    }
    ~RecordWindow() override {
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }
    void Idle() { QxTestRunUntilIdle(nullptr); }

    qxsupport::LessonPack folder_{"qxrecord", "RECORD", true};
};

TEST_F(RecordWindow, EveryLessonsPageReadsWholeWithNoTextCutOrOverAnother) {
    folder_.Write("data/qxtut/history.txt", SmallHistory());
    QxTestLayoutLog(TRUE);
    const HWND window = CreateRecordWindow(SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    Idle();
    for (const char *page : {"drill", "keys", "split"}) {
        InvalidateRect(window, nullptr, FALSE);
        Idle();
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window, 640, 442);
        EXPECT_TRUE(faults.empty()) << page << ":" << qxsupport::JoinFaults(faults);
        QxTestKeyPress(VK_TAB);
        Idle();
    }
    QxTestLayoutLog(FALSE);
}

} // namespace
