// The drill on the default pack at 640 x 442: a correct character typed through the input
// method, from its two WM_CHAR bytes to the whole-window repaint finished and presented. Beside
// it, in the same run, one frame copy (the window's pixels copied whole, as a blit to it does):
// frame_copy_us, and frame_copies, the keystroke in frame copies.

#include "drill.h"
#include "drill_fixture.h"
#include "drill_grid.h"
#include "drill_run.h"
#include "drill_setup.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <time.h>

#include <cstring>
#include <vector>

namespace {

double NowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// The time of copying a frame of the window's size whole, averaged over many copies.
double FrameCopyMicroseconds(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    const size_t pixels = static_cast<size_t>(client.right) * static_cast<size_t>(client.bottom);
    std::vector<uint32_t> from(pixels, 0x00C0C0C0), to(pixels, 0);
    constexpr int copies = 2000;
    const double begun = NowMicroseconds();
    for (int i = 0; i < copies; ++i) {
        from[static_cast<size_t>(i) % pixels] = static_cast<uint32_t>(i);
        std::memcpy(to.data(), from.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    return (NowMicroseconds() - begun) / copies;
}

BOOL CALLBACK PressOk(HWND dialog, LPARAM) {
    QxTestPressButton(dialog, IDOK);
    return TRUE;
}

void BM_CorrectKeystrokeToFrame(benchmark::State &state) {
    drilltest::PackFolder folder;
    drilltest::Keys keys = drilltest::DefaultKeys();
    folder.WriteIni(keys);
    // W2000.TXT in order, no time limit.
    folder.Write(drilltest::kSettingsFile, std::string("W2000.TXT") + std::string(71, '\0') +
                                               std::string("\x01\x00\x00\x00", 4));
    if (!DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr)) {
        state.SkipWithError("the default pack did not load");
        return;
    }
    static const BOOL registered = RegisterDrillClass(nullptr);
    if (!registered) {
        state.SkipWithError("the window class was not registered");
        return;
    }
    QxTestSetDialogDriver(PressOk, 0);
    const HWND window = CreateDrillWindow(SW_SHOWNORMAL);
    QxTestRunUntilIdle(nullptr);
    QxTestSetDialogDriver(nullptr, 0);
    PostMessageA(window, WM_CHAR, ' ', 0); // starts the clock
    QxTestRunUntilIdle(nullptr);
    const DWORD framesBefore = QxTestFramesPresented();
    const double begun = NowMicroseconds();
    for (auto _ : state) {
        const WORD ch = DrillCurrentGrid().cells[static_cast<size_t>(DrillCurrentRun().cursor)];
        const char text[3] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch)), 0};
        QxTestImeCommitBig5(text);
        QxTestRunUntilIdle(nullptr);
        UpdateWindow(window);
    }
    const double took = NowMicroseconds() - begun;
    const double copy = FrameCopyMicroseconds(window);
    state.counters["frame_copy_us"] = copy;
    if (state.iterations() > 0 && copy > 0)
        state.counters["frame_copies"] = took / static_cast<double>(state.iterations()) / copy;
    state.counters["count"] = DrillCurrentRun().count;
    state.counters["frames"] = QxTestFramesPresented() - framesBefore;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_kib"] = static_cast<double>(usage.ru_maxrss);
    if (DrillCurrentRun().count < state.iterations())
        state.SkipWithError("keystrokes were not all counted as correct");
    PostMessageA(window, WM_CLOSE, 0, 0);
    QxTestRunUntilIdle(nullptr);
    QxTestReset();
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}
BENCHMARK(BM_CorrectKeystrokeToFrame)->Unit(benchmark::kMicrosecond);

} // namespace
