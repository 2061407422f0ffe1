// timer.cpp - SetTimer and KillTimer. A timer is not a queued message: WM_TIMER is made when the
// queue has nothing else and the timer is due, so ticks never pile up (a late loop gets one
// tick, and the next falls one period after it). On time, ticks keep the exact period.

#include "user/user_private.h"

#include <algorithm>

namespace qx::user {

void timer_kill_window(HWND h) {
    auto &timers = state().timers;
    timers.erase(
        std::remove_if(timers.begin(), timers.end(), [h](const Timer &t) { return t.window == h; }),
        timers.end());
}

bool timer_take(MSG &out, HWND filter, UINT min, UINT max, bool remove) {
    if (!(min == 0 && max == 0) && (WM_TIMER < min || WM_TIMER > max))
        return false;
    State &s = state();
    const uint64_t now = now_ms();
    Timer *best = nullptr;
    for (Timer &t : s.timers) {
        if (t.due > now)
            continue;
        if (filter == hwnd_message_only && t.window != nullptr)
            continue;
        if (filter != nullptr && filter != hwnd_message_only) {
            const Window *f = window_get(filter);
            if (f == nullptr || (t.window != f->handle && !IsChild(f->handle, t.window)))
                continue;
        }
        if (best == nullptr || t.due < best->due)
            best = &t;
    }
    if (best == nullptr)
        return false;
    out = MSG{};
    out.hwnd = best->window;
    out.message = WM_TIMER;
    out.wParam = best->id;
    out.lParam = reinterpret_cast<LPARAM>(best->proc);
    out.time = message_time();
    out.pt = s.cursor;
    if (remove) {
        best->due += best->period;
        if (best->due <= now)
            best->due = now + best->period;
    }
    return true;
}

int timer_wait_ms() {
    const State &s = state();
    if (s.timers.empty())
        return -1;
    const uint64_t now = now_ms();
    uint64_t next = UINT64_MAX;
    for (const Timer &t : s.timers)
        next = std::min(next, t.due);
    return next <= now ? 0 : static_cast<int>(std::min<uint64_t>(next - now, 0x7FFFFFFF));
}

} // namespace qx::user

using namespace qx::user;

UINT_PTR WINAPI SetTimer(HWND handle, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    State &s = state();
    HWND h = nullptr;
    if (handle != nullptr) {
        const Window *w = window_get(handle);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        h = w->handle;
    }
    // Periods are clamped to the documented range.
    elapse = std::clamp<UINT>(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    if (h == nullptr) {
        // A thread timer: a new identifier unless id names one of ours.
        const bool known = std::any_of(s.timers.begin(), s.timers.end(), [id](const Timer &t) {
            return t.window == nullptr && t.id == id;
        });
        if (!known)
            id = s.next_thread_timer++;
    }
    const uint64_t due = now_ms() + elapse;
    for (Timer &t : s.timers)
        if (t.window == h && t.id == id) {
            t.period = elapse;
            t.proc = proc;
            t.due = due;
            return h == nullptr ? id : (id != 0 ? id : 1);
        }
    s.timers.push_back(Timer{h, id, elapse, proc, due});
    // A window timer's result is nonzero on success; its identifier is the caller's.
    return h == nullptr ? id : (id != 0 ? id : 1);
}

BOOL WINAPI KillTimer(HWND handle, UINT_PTR id) {
    State &s = state();
    HWND h = nullptr;
    if (handle != nullptr) {
        const Window *w = window_get(handle);
        if (w == nullptr)
            return FALSE;
        h = w->handle;
    }
    const auto it = std::find_if(s.timers.begin(), s.timers.end(),
                                 [&](const Timer &t) { return t.window == h && t.id == id; });
    if (it == s.timers.end())
        return FALSE;
    s.timers.erase(it);
    return TRUE;
}
