// user_message_bench.cpp - the window manager's costs on the headless backend: a posted message
// through the queue to its window procedure, and the cadence a 200 ms timer keeps.

#include <qxwin_testing.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <time.h>
#include <cmath>
#include <cstdlib>

namespace {

double now_ms() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

const bool headless = [] {
    setenv("QX_BACKEND", "headless", 1);
    return true;
}();

long handled = 0;

LRESULT CALLBACK counting_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER) {
        ++handled;
        return 0;
    }
    if (m == WM_PAINT) {
        ValidateRect(h, nullptr);
        return 0;
    }
    return DefWindowProcA(h, m, w, l);
}

HWND bench_window() {
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = counting_proc;
        wc.lpszClassName = "BenchWindow";
        return RegisterClassA(&wc) != 0;
    }();
    (void)registered;
    (void)headless;
    return CreateWindowExA(0, "BenchWindow", "bench", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
                           646, 467, nullptr, nullptr, nullptr, nullptr);
}

// PostMessageA, then GetMessageA and DispatchMessageA deliver it to the procedure.
void BM_PostedMessageRoundTrip(benchmark::State &state) {
    HWND h = bench_window();
    QxTestRunUntilIdle(nullptr);
    MSG msg{};
    for (auto _ : state) {
        PostMessageA(h, WM_USER, 0, 0);
        GetMessageA(&msg, nullptr, 0, 0);
        DispatchMessageA(&msg);
    }
    benchmark::DoNotOptimize(handled);
    DestroyWindow(h);
}
BENCHMARK(BM_PostedMessageRoundTrip);

// Ten ticks of a 200 ms timer on an idle loop: the mean period and the worst deviation from
// the period, in milliseconds.
void BM_TimerCadence200ms(benchmark::State &state) {
    HWND h = bench_window();
    QxTestRunUntilIdle(nullptr);
    double worst = 0;
    double total = 0;
    int ticks = 0;
    for (auto _ : state) {
        SetTimer(h, 1, 200, nullptr);
        double last = now_ms();
        MSG msg{};
        for (int i = 0; i < 10 && GetMessageA(&msg, nullptr, 0, 0);) {
            if (msg.message == WM_TIMER) {
                const double now = now_ms();
                const double ms = now - last;
                last = now;
                total += ms;
                worst = std::max(worst, std::abs(ms - 200.0));
                ++ticks;
                ++i;
            }
            DispatchMessageA(&msg);
        }
        KillTimer(h, 1);
    }
    state.counters["mean_period_ms"] = ticks > 0 ? total / ticks : 0;
    state.counters["worst_deviation_ms"] = worst;
    DestroyWindow(h);
}
BENCHMARK(BM_TimerCadence200ms)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
