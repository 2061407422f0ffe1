// testing.cpp - the test API: the same entry points the backends use for host input, plus the
// idle loop, pixels, screenshots and the event log.

#include "qxwin_testing.h"

#include "backend/backend.h"
#include "backend/headless/headless.h"
#include "backend/screenshot.h"
#include "dialog/dialog_private.h"
#include "user/event_log.h"
#include "user/user_private.h"

#include <cstring>

using namespace qx::user;

namespace {

HWND top_or_active(HWND top) {
    if (Window *w = window_top_level(window_get(top)))
        return w->handle;
    return state().active;
}

} // namespace

void WINAPI QxTestKey(UINT vk, BOOL down) {
    input_key(vk, down != FALSE, false);
}

void WINAPI QxTestKeyPress(UINT vk) {
    input_key(vk, true, false);
    input_key(vk, false, false);
}

void WINAPI QxTestImeCommitUtf8(const char *utf8) {
    if (utf8 != nullptr)
        input_text_utf8(utf8);
}

void WINAPI QxTestImeCommitBig5(const char *big5) {
    if (big5 != nullptr)
        input_chars_big5(big5);
}

void WINAPI QxTestMouseMove(HWND top, int x, int y) {
    input_mouse_move(top_or_active(top), x, y);
}

void WINAPI QxTestMouseButton(HWND top, int x, int y, int button, BOOL down) {
    input_mouse_button(top_or_active(top), x, y, button, down != FALSE);
}

void WINAPI QxTestClick(HWND top, int x, int y) {
    const HWND t = top_or_active(top);
    input_mouse_move(t, x, y);
    input_mouse_button(t, x, y, 0, true);
    input_mouse_button(t, x, y, 0, false);
}

BOOL WINAPI QxTestRunUntilIdle(int *quitCode) {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (quitCode != nullptr)
                *quitCode = static_cast<int>(msg.wParam);
            return TRUE;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return FALSE;
}

BOOL WINAPI QxTestGetPixel(HWND window, int x, int y, DWORD *rgb) {
    if (rgb == nullptr)
        return FALSE;
    if (window == nullptr) {
        const qx::backend::ScreenPicture screen = qx::backend::screen_compose();
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height)
            return FALSE;
        *rgb = screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.width) +
                             static_cast<size_t>(x)];
        return TRUE;
    }
    Window *w = window_get(window);
    if (w == nullptr)
        return FALSE;
    Window *top = window_top_level(w);
    POINT p{x, y};
    ClientToScreen(w->handle, &p);
    ScreenToClient(top->handle, &p);
    const qx::gdi::WindowPixels &px = *top->pixels;
    if (p.x < 0 || p.y < 0 || p.x >= px.width || p.y >= px.height)
        return FALSE;
    *rgb = px.pixels[static_cast<size_t>(p.y) * static_cast<size_t>(px.width) +
                     static_cast<size_t>(p.x)];
    return TRUE;
}

BOOL WINAPI QxTestScreenshot(HWND top, const char *path) {
    if (path == nullptr)
        return FALSE;
    if (top == nullptr) {
        const qx::backend::ScreenPicture screen = qx::backend::screen_compose();
        return qx::backend::screenshot_write(path, screen.width, screen.height, screen.pixels);
    }
    Window *w = window_top_level(window_get(top));
    if (w == nullptr)
        return FALSE;
    const qx::gdi::WindowPixels &px = *w->pixels;
    return qx::backend::screenshot_write(path, px.width, px.height, px.pixels);
}

DWORD WINAPI QxTestFramesPresented(void) {
    return static_cast<DWORD>(qx::backend::headless_frames());
}

int WINAPI QxTestReadLog(char *buffer, int size) {
    std::string all;
    for (const std::string &line : event_log_lines()) {
        if (!all.empty())
            all += '\n';
        all += line;
    }
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(all.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, all.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(all.size());
}

void WINAPI QxTestClearLog(void) {
    event_log_clear();
}

BOOL WINAPI QxTestTextArea(HWND *top, RECT *area) {
    HWND t = nullptr;
    RECT r{};
    if (!caret_input_area(t, r))
        return FALSE;
    if (top != nullptr)
        *top = t;
    if (area != nullptr)
        *area = r;
    return TRUE;
}

void WINAPI QxTestReset(void) {
    qx::dialog::testing_reset();
    State &s = state();
    const std::vector<HWND> tops = s.top_levels;
    for (HWND h : tops)
        DestroyWindow(h);
    s.posted.clear();
    s.input.clear();
    s.quit_posted = false;
    s.quit_code = 0;
    s.timers.clear();
    s.active = nullptr;
    s.focus = nullptr;
    s.capture = nullptr;
    s.keys.fill(0);
    for (int vk = 0; vk < 256; ++vk)
        if ((GetAsyncKeyState(vk) & 0x8000) != 0)
            input_key(static_cast<UINT>(vk), false, false);
    s.input.clear();
    s.last_key = RetrievedKey{};
    event_log_clear();
}
