// The progress window driven as a learner drives it: Tab, Shift+Tab and the arrow keys chart one
// lesson after another (the decomposition lesson's among them), and F2 exports the history
// through the save dialog's answer, offering the learner's documents folder.

#include "record.h"
#include "record_review.h"
#include "record_screen.h"

#include "learner.h"
#include "qxshare.h"
#include "qxwin_testing.h"

#include "support/files.h"
#include "support/lesson_pack.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kDay = 24 * 60 * 60;

// A UTF-8 literal as the testing API takes it (other literals here are Big5).
std::string U8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

uint64_t Hash(HWND window) {
    uint64_t hash = 14695981039346656037ULL;
    for (int y = 0; y < 442; ++y)
        for (int x = 0; x < 640; ++x) {
            DWORD p = 0;
            QxTestGetPixel(window, x, y, &p);
            for (int i = 0; i < 4; ++i)
                hash = (hash ^ (p >> (8 * i) & 0xFF)) * 1099511628211ULL;
        }
    return hash;
}

// Runs a day apart up to yesterday: drill 3, keys 2, split 4, each faster than the one before.
LearnerEntries History() {
    LearnerEntries entries;
    const std::int64_t now = LearnerNow();
    const struct {
        const char *program;
        int runs;
    } lessons[] = {{"drill", 3}, {"keys", 2}, {"split", 4}};
    for (const auto &l : lessons)
        for (int i = 0; i < l.runs; ++i) {
            LearnerRun run;
            run.when = now - (l.runs - i) * kDay;
            run.program = l.program;
            run.text = "W2000.TXT";
            run.seconds = 60;
            run.right = 20 + 5 * i;
            run.misses = 1;
            run.speed = run.right;
            run.pack = "qxtut";
            entries.runs.push_back(run);
        }
    return entries;
}

class RecordWindow : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("QX_FONTS", "unifont", 1); }
    static void TearDownTestSuite() { unsetenv("QX_FONTS"); }
    RecordWindow() {
        QxTestReset();
        QxTestClearLog();
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterRecordClass(nullptr);
        EXPECT_TRUE(registered);
        EXPECT_TRUE(LearnerMakeDataFolder());
        EXPECT_TRUE(LearnerAppend(LearnerHistoryPath(), History()));
        window_ = CreateRecordWindow(SW_SHOWNORMAL);
        EXPECT_NE(window_, nullptr);
        Idle();
    }
    ~RecordWindow() override {
        if (IsWindow(window_))
            DestroyWindow(window_);
        Idle();
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }
    void Idle() { QxTestRunUntilIdle(nullptr); }
    void Key(UINT vk, bool shift = false) {
        if (shift)
            QxTestKey(VK_SHIFT, TRUE);
        QxTestKeyPress(vk);
        if (shift)
            QxTestKey(VK_SHIFT, FALSE);
        Idle();
    }

    qxsupport::LessonPack pack_{"qxrecord", "RECORD", true}; // the default pack's QXTUT.INI
    HWND window_ = nullptr;
};

TEST_F(RecordWindow, TabShiftTabAndTheArrowsChartEachLessonInTurn) {
    ASSERT_EQ(RecordCurrentFigures().lesson, 0); // the drill first
    EXPECT_EQ(RecordCurrentFigures().series.size(), 3u);
    const struct {
        UINT key;
        bool shift;
        int lesson;    // in kRecordLessons: drill, keys, split
        size_t points; // its runs, a point each
    } steps[] = {
        {VK_TAB, false, 1, 2},   {VK_TAB, false, 2, 4},   {VK_TAB, false, 0, 3}, // round again
        {VK_TAB, true, 2, 4},    {VK_TAB, true, 1, 2},                           // Shift+Tab back
        {VK_RIGHT, false, 2, 4}, {VK_RIGHT, false, 0, 3}, {VK_LEFT, false, 2, 4},
        {VK_LEFT, false, 1, 2},  {VK_LEFT, false, 0, 3},
    };
    for (const auto &s : steps) {
        Key(s.key, s.shift);
        EXPECT_EQ(RecordCurrentFigures().lesson, s.lesson) << s.key << (s.shift ? " shifted" : "");
        EXPECT_EQ(RecordCurrentFigures().series.size(), s.points) << s.key;
    }
}

TEST_F(RecordWindow, TheDecompositionLessonsChartShowsItsOwnRuns) {
    const uint64_t drill = Hash(window_);
    Key(VK_LEFT); // the last lesson: split
    ASSERT_EQ(RecordCurrentFigures().lesson, 2);
    const std::vector<LearnerPoint> &series = RecordCurrentFigures().series;
    ASSERT_EQ(series.size(), 4u);
    for (size_t i = 0; i < series.size(); ++i) {
        EXPECT_DOUBLE_EQ(series[i].speed, 20.0 + 5.0 * static_cast<double>(i)) << i;
        EXPECT_EQ(series[i].runs, 1) << i;
    }
    const uint64_t split = Hash(window_);
    EXPECT_NE(split, drill); // its title, axis and points are drawn
    Key(VK_RIGHT);
    Key(VK_LEFT);
    EXPECT_EQ(Hash(window_), split); // the same chart again, drawn the same
}

TEST_F(RecordWindow, F2ExportsTheHistoryToTheFileTheSaveDialogIsGiven) {
    const std::filesystem::path file = pack_.Path() / "exported.csv";
    QxTestAnswerFileDialog(file.c_str());
    Key(VK_F2);
    ASSERT_TRUE(std::filesystem::exists(file));
    const std::string csv = qxsupport::ReadFile(file);
    size_t rows = 0;
    for (size_t at = csv.find('\n'); at != std::string::npos; at = csv.find('\n', at + 1))
        ++rows;
    EXPECT_EQ(rows, 1u + 9u) << csv; // a header, then every run
    EXPECT_NE(csv.find("split"), std::string::npos) << csv;
    EXPECT_NE(pack_.MessageBoxes().find(U8(u8"學習記錄已匯出")), std::string::npos)
        << pack_.MessageBoxes();

    QxTestAnswerFileDialog(nullptr); // Cancel: nothing written, nothing said
    pack_.ClearMessageBoxes();
    std::filesystem::remove(file);
    Key(VK_F2);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(pack_.MessageBoxes(), "");
}

TEST_F(RecordWindow, F2OffersTheLearnersDocumentsFolderNotThePack) {
    const std::filesystem::path home = pack_.Path() / "home";
    std::filesystem::create_directories(home / "Documents");
    const std::string oldHome = getenv("HOME") != nullptr ? getenv("HOME") : "";
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / ".config").c_str(), 1);
    QxTestAnswerFileDialog("exported.csv"); // a bare name lands in the folder the dialog opens
    Key(VK_F2);
    setenv("HOME", oldHome.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(std::filesystem::exists(home / "Documents" / "exported.csv"));
    EXPECT_FALSE(std::filesystem::exists(pack_.Path() / "exported.csv"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "exported.csv"));
}

} // namespace

namespace {

// F6 shows the review page and F6 again the figures, drawn as before.
TEST_F(RecordWindow, F6ShowsTheReviewPageAndBack) {
    const uint64_t figures = Hash(window_);
    Key(VK_F6);
    const uint64_t page = Hash(window_);
    EXPECT_NE(page, figures);
    Key(VK_F6);
    EXPECT_EQ(Hash(window_), figures);
}

// The page's figures: characters by stage (new ones from the known text), roots, and what falls
// due on each of the next seven days.
TEST(RecordReview, StagesAndTheWeeksForecastFromTheStates) {
    const std::int64_t now = 1740830400; // 2025-03-01 12:00 UTC
    // 一 reviewed five times, each when due, the last a day ago: known, due weeks from now.
    const auto knownOne = [](std::int64_t first) {
        LearnerMemoryBook b;
        std::int64_t when = first;
        for (int i = 0; i < 5; ++i) {
            if (i > 0)
                when += static_cast<std::int64_t>(b.items[0].stability * kDay);
            LearnerReview(&b, LearnerItemKind::character, "一", LearnerGrade::good, when);
        }
        return b;
    };
    const std::int64_t span = knownOne(0).items[0].lastReview;
    LearnerMemoryBook book = knownOne(now - kDay - span);
    // 二 right two days ago (due tomorrow: S 3.17 days); 三 missed five days ago (overdue);
    // root 7 right a day ago.
    LearnerReview(&book, LearnerItemKind::character, "二", LearnerGrade::good, now - 2 * kDay);
    LearnerReview(&book, LearnerItemKind::character, "三", LearnerGrade::again, now - 5 * kDay);
    LearnerReview(&book, LearnerItemKind::root, "7", LearnerGrade::good, now - kDay);
    const RecordReview review = ComputeRecordReview(book, {"一", "二", "三", "四", "五"}, now, 0);
    EXPECT_EQ(review.characters.fresh, 2); // 四 五
    EXPECT_EQ(review.characters.learning, 2);
    EXPECT_EQ(review.characters.known, 1);
    EXPECT_EQ(review.roots.learning, 1);
    ASSERT_EQ(review.forecast.size(), 7u);
    EXPECT_EQ(review.forecast, (std::vector<int>{1, 1, 0, 0, 0, 0, 0})); // 三 today, 二 tomorrow
}

} // namespace
