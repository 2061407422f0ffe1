// The drill on the default pack at 640 x 442: a correct character typed through the input
// method, from its two WM_CHAR bytes to the whole-window repaint finished and presented.

#include "drill.h"
#include "drill_fixture.h"
#include "drill_grid.h"
#include "drill_run.h"
#include "drill_setup.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

namespace {

BOOL CALLBACK PressOk(HWND dialog, LPARAM) {
    QxTestPressButton(dialog, IDOK);
    return TRUE;
}

void BM_CorrectKeystrokeToFrame(benchmark::State &state) {
    drilltest::PackFolder folder;
    drilltest::Keys keys = drilltest::DefaultKeys();
    folder.WriteIni(keys);
    // W2000.TXT in order, no time limit.
    folder.Write("QXDRL.REC", std::string("W2000.TXT") + std::string(71, '\0') +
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
    for (auto _ : state) {
        const WORD ch = DrillCurrentGrid().cells[static_cast<size_t>(DrillCurrentRun().cursor)];
        const char text[3] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch)), 0};
        QxTestImeCommitBig5(text);
        QxTestRunUntilIdle(nullptr);
        UpdateWindow(window);
    }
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
