// The learner's record: reading a history of 100,000 drill runs (each with a miss) and
// computing the progress window's figures from it; the same in the progress window on the
// default pack, read, composed and painted (budget: under 50 ms); and appending one run with its
// misses (budget: under 1 ms). With an empty history and one of a million runs: what keys and
// split read at their start, the drill's error book at the Return of its settings, and the
// progress window opening (budget: each within 100 ms and 64 MB of the empty history's figures;
// counter extra_mb, the resident memory the first pass took beyond what the process held; the
// process's peak, with /usr/bin/time -v and one benchmark a run, tells the whole).

#include "drill_history.h"
#include "keys_lesson.h"
#include "keys_record.h"
#include "learner_figures.h"
#include "learner_memory.h"
#include "qxshare.h"
#include "record.h"
#include "split_queue.h"
#include "split_record.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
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
// characters and the roots), with what is due today and the week's forecast (budget: under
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
        const LearnerMemoryBook book = LearnerReplayFile(path);
        const int due = LearnerDueCount(book, LearnerItemKind::character, kTargetRecall, now);
        const std::vector<int> week =
            LearnerDueForecast(book, LearnerItemKind::character, kTargetRecall, now, 0, 7);
        benchmark::DoNotOptimize(due);
        benchmark::DoNotOptimize(week.data());
        if (book.items.size() < 500) { // the 500 characters and the roots answered
            state.SkipWithError("the history did not read back");
            break;
        }
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_ReadHistoryAndStates100000Runs)->Unit(benchmark::kMillisecond);

// The library and the progress window's class, once for the whole program: the benchmarks run
// again and again.
BOOL RecordReady() {
    static const BOOL ready =
        DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr) && RegisterRecordClass(nullptr);
    return ready;
}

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
    const HWND window =
        RecordReady() && LearnerAppend(path, all) ? CreateRecordWindow(SW_SHOWNORMAL) : nullptr;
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

// ---- a long history as the lessons meet it at their start ----

// The history of a learner with state.range(0) runs, most of them the drill's (a miss each), one
// in a hundred the root keys' (20 answers) and one in a hundred the decomposition lesson's (10
// answers, a miss and its queue), written a block at a time. The same file serves every
// benchmark of a size; an empty history is a data folder without one.
std::string LongHistory(long long runs) {
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qxbench-long-" + std::to_string(runs));
    const std::string path = (home / "qxtut" / "history.txt").string();
    std::filesystem::create_directories(home / "qxtut");
    if (runs == 0 || std::filesystem::exists(path))
        return home.string();
    const std::string partial = path + ".part";
    std::filesystem::remove(partial);
    LearnerEntries block;
    const auto flush = [&] {
        LearnerAppend(partial, block);
        block = LearnerEntries{};
    };
    for (long long i = 0; i < runs; ++i) {
        const std::int64_t when = 1600000000 + i * 60;
        if (i % 100 == 1) {
            block.runs.push_back({when, "keys", "home row", 60, 18, 2, 18.0, "default"});
            for (int a = 0; a < 20; ++a)
                block.answers.push_back({when, "keys", std::to_string(1 + a % 24), "A",
                                         a % 10 == 0 ? "S" : "A", a % 10 != 0, 700, 0});
        } else if (i % 100 == 2) {
            block.runs.push_back({when, "split", "W2000.TXT", 120, 9, 1, 4.5, "default"});
            for (int a = 0; a < 10; ++a)
                block.answers.push_back(
                    {when, "split", "明", "AB", "AB", a != 0, 2100, a == 0 ? 2 : 0});
            block.misses.push_back({when, "split", "明", "x", 2100});
            block.states.push_back({when, "split", "queue", "明 2;森 5;永 1;許 3"});
        } else {
            block.runs.push_back({when, "drill", "W2000.TXT", 300, 120, 1, 24.0, "default"});
            block.misses.push_back({when, "drill", i % 2 == 0 ? "永" : "許", "水", 1250});
        }
        if (block.runs.size() == 10000)
            flush();
    }
    flush();
    std::filesystem::rename(partial, path);
    return home.string();
}

// The resident memory the work took beyond what the process held before it, in MB: the peak
// (VmHWM, reset first through clear_refs) less the resident set at the start.
class ExtraMemory {
  public:
    ExtraMemory() {
        std::ofstream("/proc/self/clear_refs") << "5";
        before_ = Read("VmRSS:");
    }
    double Megabytes() const { return (Read("VmHWM:") - before_) / 1024.0; }

  private:
    static double Read(const char *field) {
        std::ifstream status("/proc/self/status");
        std::string word;
        while (status >> word)
            if (word == field) {
                double kb = 0;
                status >> kb;
                return kb;
            }
        return 0;
    }
    double before_;
};

// Runs work with the data folder of a history of state.range(0) runs; reports its time and, once,
// the memory it took.
template <typename Work> void WithLongHistory(benchmark::State &state, Work work) {
    const std::string home = LongHistory(state.range(0));
    setenv("XDG_DATA_HOME", home.c_str(), 1);
    {
        const ExtraMemory memory;
        work();
        state.counters["extra_mb"] = memory.Megabytes();
    }
    for (auto _ : state)
        work();
    unsetenv("XDG_DATA_HOME");
}

// keys at its start: the lesson over the default course, replayed from the history.
void BM_KeysStartReplay(benchmark::State &state) {
    WithLongHistory(state, [] {
        std::vector<KeysGroup> groups(1);
        groups[0].name = "home row";
        for (int r = 1; r <= 24; ++r)
            groups[0].roots.push_back(r);
        KeysLesson lesson = MakeLesson(groups, 24, 1500);
        ReplayKeysRecord(&lesson);
        benchmark::DoNotOptimize(lesson.stats.data());
    });
}
BENCHMARK(BM_KeysStartReplay)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// split at its start: its answers' turns and every item's memory state.
void BM_SplitStartRead(benchmark::State &state) {
    WithLongHistory(state, [] {
        const std::vector<WORD> known{0xFAA9, 0xCBB4};
        LearnerMemoryBook book;
        SplitTurns turns;
        ReadSplitRecord(known, &book, &turns);
        benchmark::DoNotOptimize(&book);
    });
}
BENCHMARK(BM_SplitStartRead)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The drill's Return in its settings: the run begins with the error book read.
void BM_DrillReturnBook(benchmark::State &state) {
    WithLongHistory(state, [] { BeginRunNotes(); });
}
BENCHMARK(BM_DrillReturnBook)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The progress window opening on the default pack: created, the history read, its figures
// composed and painted, then closed again.
void BM_RecordOpen(benchmark::State &state) {
    setenv("QX_BACKEND", "headless", 0);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(QX_PACKAGE_DIR);
    if (!RecordReady()) {
        state.SkipWithError("the progress window's class could not be registered");
    } else {
        WithLongHistory(state, [&state] {
            const HWND window = CreateRecordWindow(SW_SHOWNORMAL);
            if (window == nullptr) {
                state.SkipWithError("the progress window did not open on the default pack");
                return;
            }
            SendMessageA(window, WM_COMMAND, 11, 0); // the reload its showing posts
            UpdateWindow(window);
            DestroyWindow(window);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) // the posted reload, the quit
                ;
        });
    }
    std::filesystem::current_path(previous);
}
BENCHMARK(BM_RecordOpen)->Arg(0)->Arg(1000000)->Unit(benchmark::kMillisecond);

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
