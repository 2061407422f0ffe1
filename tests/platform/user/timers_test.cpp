// timers_test.cpp - WM_TIMER: made only when due, coalesced when the loop is late, stopped by
// KillTimer and by destruction, and alive in a nested loop run from a handler.

#include "user_fixture.h"

#include <chrono>
#include <thread>

using namespace qxtest;

namespace {

int timer_ticks(HWND h, UINT_PTR id) {
    int n = 0;
    for (const Record &r : records())
        if (r.hwnd == h && r.message == WM_TIMER && r.wParam == id)
            ++n;
    return n;
}

void run_for(std::chrono::milliseconds span) {
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        QxTestRunUntilIdle(nullptr);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace

TEST_F(UserTest, TimerTicksOnlyWhenDueAndCoalesces) {
    HWND h = main_window();
    EXPECT_EQ(SetTimer(h, 1, 200, nullptr), 1u);
    pump();
    EXPECT_EQ(timer_ticks(h, 1), 0) << "nothing before the first period";
    // A loop that looks away for five periods gets one tick, not five.
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    pump();
    EXPECT_EQ(timer_ticks(h, 1), 1);
    EXPECT_TRUE(KillTimer(h, 1));
    EXPECT_FALSE(KillTimer(h, 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    pump();
    EXPECT_EQ(timer_ticks(h, 1), 1);
}

TEST_F(UserTest, TimerKeepsItsPeriodAndResetsWhenSetAgain) {
    HWND h = main_window();
    SetTimer(h, 5, 50, nullptr);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::chrono::steady_clock::time_point> ticks;
    MSG msg{};
    while (ticks.size() < 6 && GetMessageA(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_TIMER)
            ticks.push_back(std::chrono::steady_clock::now());
        DispatchMessageA(&msg);
    }
    // Each tick comes no earlier than its due time: at least n periods after the start.
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - start, std::chrono::milliseconds(50 * static_cast<int>(i + 1)) -
                                        std::chrono::milliseconds(1));
    // Setting the same timer again restarts its period.
    SetTimer(h, 5, 10000, nullptr);
    records().clear();
    run_for(std::chrono::milliseconds(120));
    EXPECT_EQ(timer_ticks(h, 5), 0);
}

TEST_F(UserTest, DestroyingAWindowStopsItsTimers) {
    HWND h = main_window();
    SetTimer(h, 1, 10, nullptr);
    DestroyWindow(h);
    records().clear();
    run_for(std::chrono::milliseconds(40));
    EXPECT_EQ(timer_ticks(h, 1), 0);
    EXPECT_EQ(SetTimer(h, 1, 10, nullptr), 0u) << "no timer for a window that is gone";
}

namespace {

int callback_ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT_PTR, DWORD) {
    ++callback_ticks;
}

} // namespace

TEST_F(UserTest, ThreadTimerCallsItsProcedure) {
    callback_ticks = 0;
    const UINT_PTR id = SetTimer(nullptr, 0, 10, count_tick);
    ASSERT_NE(id, 0u);
    run_for(std::chrono::milliseconds(60));
    EXPECT_GE(callback_ticks, 2);
    EXPECT_TRUE(KillTimer(nullptr, id));
    // A posted WM_TIMER naming an unknown procedure does not call it.
    MSG forged{};
    forged.message = WM_TIMER;
    forged.lParam = reinterpret_cast<LPARAM>(&callback_ticks);
    EXPECT_EQ(DispatchMessageA(&forged), 0);
}

TEST_F(UserTest, TimersAndPaintingGoOnInANestedLoop) {
    HWND h = main_window(WS_VISIBLE);
    pump();
    int inner_ticks = 0;
    int inner_paints = 0;
    hook() = [&](HWND w, UINT m, WPARAM, LPARAM, LRESULT &result) {
        if (m != WM_COMMAND)
            return false;
        // A modal loop, as a dialog runs it: its own GetMessage until it is told to end.
        SetTimer(w, 2, 20, nullptr);
        InvalidateRect(w, nullptr, FALSE);
        MSG msg{};
        while (inner_ticks < 3 && GetMessageA(&msg, nullptr, 0, 0)) {
            if (msg.message == WM_TIMER && msg.wParam == 2)
                ++inner_ticks;
            if (msg.message == WM_PAINT)
                ++inner_paints;
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        KillTimer(w, 2);
        result = 0;
        return true;
    };
    PostMessageA(h, WM_COMMAND, 1, 0);
    pump();
    EXPECT_EQ(inner_ticks, 3);
    EXPECT_EQ(inner_paints, 1);
}
