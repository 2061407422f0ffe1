// The learner's record: reading a history of 100,000 drill runs (each with a miss) and
// computing the progress window's figures from it; the same in the progress window on the
// default pack, read, composed and painted (budget: under 50 ms); and appending one run with its
// misses (budget: under 1 ms).

#include "learner_figures.h"
#include "learner_memory.h"
#include "qxshare.h"
#include "record.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

LearnerEntries OneRun(std::int64_t when) {
    LearnerEntries e;
    e.runs.push_back({when, "drill", "W2000.TXT", 300, 120, 3, 24.0, "default"});
    e.misses.push_back({when, "drill", "永", "水", 1250});
    e.misses.push_back({when, "drill", "許", "x", 800});
    return e;
}

std::string BenchPath(const char *name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void BM_ReadHistoryAndFigures100000Runs(benchmark::State &state) {
    const std::string path = BenchPath("qxbench-history.txt");
    std::filesystem::remove(path);
    LearnerEntries all;
    for (int i = 0; i < 100000; ++i) {
        const LearnerEntries one = OneRun(1700000000 + i * 600LL);
        all.runs.push_back(one.runs[0]);
        all.misses.push_back(one.misses[i % 2]);
    }
    if (!LearnerAppend(path, all)) {
        state.SkipWithError("the history could not be written");
        return;
    }
    const std::int64_t now = 1700000000 + 100000 * 600LL;
    for (auto _ : state) {
        const LearnerHistory h = LearnerRead(path);
        const auto series = LearnerSpeedSeries(h, "drill", 0, 60);
        const LearnerWeek week = LearnerThisWeek(h, now, 0);
        const auto most = LearnerMostMissed(h, 10);
        const auto book = LearnerErrorBook(h);
        benchmark::DoNotOptimize(series.data());
        benchmark::DoNotOptimize(week);
        benchmark::DoNotOptimize(most.data());
        benchmark::DoNotOptimize(book.data());
        if (h.runs.size() != 100000) {
            state.SkipWithError("the history did not read back");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadHistoryAndFigures100000Runs)->Unit(benchmark::kMillisecond);

// Every item's memory state from a history of 100,000 runs of three lessons (the drill's runs
// with a miss, the root keys' and the decomposition lesson's with an answer each, over 500
// characters and 24 roots), with what is due today and the week's forecast (budget: under
// 50 ms with the reading, the progress window's own budget).
void BM_ReadHistoryAndStates100000Runs(benchmark::State &state) {
    const std::string path = BenchPath("qxbench-states.txt");
    std::filesystem::remove(path);
    // The k-th Big5 character from 0xA440 on: 157 to a lead byte, trail bytes 0x40-0x7E and
    // 0xA1-0xFE.
    const auto character = [](int k) {
        const int trail = k % 157;
        return std::string{static_cast<char>(0xA4 + k / 157),
                           static_cast<char>(trail < 63 ? 0x40 + trail : 0xA1 + trail - 63)};
    };
    LearnerEntries all;
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t when = 1700000000 + i * 600LL;
        const std::string ch = character(i % 500);
        switch (i % 3) {
        case 0:
            all.runs.push_back({when, "drill", "W2000.TXT", 300, 120, 1, 24.0, "default"});
            all.misses.push_back({when, "drill", ch, "x", 1250});
            break;
        case 1:
            all.runs.push_back({when, "keys", "home row", 120, 48, 1, 24.0, "default"});
            all.answers.push_back(
                {when, "keys", std::to_string(1 + i % 24), "D", "D", i % 7 != 0, 700, 0});
            break;
        default:
            all.runs.push_back({when, "split", "W2000.TXT", 120, 30, 1, 15.0, "default"});
            all.answers.push_back(
                {when, "split", ch, "ABC", "ABC", i % 5 != 0, 2500, i % 5 == 0 ? 2 : 0});
        }
    }
    if (!LearnerAppend(path, all)) {
        state.SkipWithError("the history could not be written");
        return;
    }
    const std::int64_t now = 1700000000 + 100000 * 600LL;
    for (auto _ : state) {
        const LearnerHistory h = LearnerRead(path);
        const LearnerMemoryBook book = LearnerReplay(h);
        const int due = LearnerDueCount(book, LearnerItemKind::character, kTargetRecall, now);
        const std::vector<int> week =
            LearnerDueForecast(book, LearnerItemKind::character, kTargetRecall, now, 0, 7);
        benchmark::DoNotOptimize(due);
        benchmark::DoNotOptimize(week.data());
        if (h.runs.size() != 100000 || book.items.empty()) {
            state.SkipWithError("the history did not read back");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadHistoryAndStates100000Runs)->Unit(benchmark::kMillisecond);

// The progress window's own reload: the history read, its figures, the back buffer composed
// (chart, most missed with their roots, heat map), then the window painted.
void BM_ProgressWindow100000Runs(benchmark::State &state) {
    const std::filesystem::path home = std::filesystem::temp_directory_path() / "qxbench-home";
    std::filesystem::create_directories(home / "qxtut");
    const std::string path = (home / "qxtut" / "history.txt").string();
    std::filesystem::remove(path);
    LearnerEntries all;
    for (int i = 0; i < 100000; ++i) {
        const LearnerEntries one = OneRun(1700000000 + i * 600LL);
        all.runs.push_back(one.runs[0]);
        all.misses.push_back(one.misses[i % 2]);
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    setenv("QX_BACKEND", "headless", 0);
    std::filesystem::current_path(QX_PACKAGE_DIR);
    // The library and the class once for the whole program: the benchmark runs this again.
    static const BOOL ready =
        DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr) && RegisterRecordClass(nullptr);
    const HWND window =
        ready && LearnerAppend(path, all) ? CreateRecordWindow(SW_SHOWNORMAL) : nullptr;
    if (window == nullptr) {
        state.SkipWithError("the progress window did not open on the default pack");
    } else {
        for (auto _ : state) {
            SendMessageA(window, WM_COMMAND, 11, 0); // the window's reload command
            UpdateWindow(window);
        }
        DestroyWindow(window);
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(home);
}
BENCHMARK(BM_ProgressWindow100000Runs)->Unit(benchmark::kMillisecond);

void BM_AppendOneRun(benchmark::State &state) {
    const std::string path = BenchPath("qxbench-append.txt");
    std::filesystem::remove(path);
    const LearnerEntries run = OneRun(1700000000);
    for (auto _ : state)
        if (!LearnerAppend(path, run)) {
            state.SkipWithError("the run could not be appended");
            break;
        }
    std::filesystem::remove(path);
}
BENCHMARK(BM_AppendOneRun)->Unit(benchmark::kMicrosecond);

} // namespace
