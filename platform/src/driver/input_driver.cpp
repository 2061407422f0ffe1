// input_driver.cpp - the driver's input, loop, pixels, screenshots and event log: input goes in
// through the same entry points the backends use for the host's input.

#include "driver/driver.h"

#include "backend/headless/headless.h"
#include "backend/screenshot.h"
#include "gdi/layout_log.h"
#include "kernel/event_log.h"
#include "user/user_private.h"

#include <sstream>

namespace qx::driver {
namespace {

HWND top_or_active(HWND top) {
    if (user::Window *w = user::window_top_level(user::window_get(top)))
        return w->handle;
    return user::state().active;
}

} // namespace

void driver_key(UINT vk, bool down) {
    user::input_key(vk, down, false);
}

void driver_key_press(UINT vk) {
    user::input_key(vk, true, false);
    user::input_key(vk, false, false);
}

void driver_text_utf8(std::string_view utf8) {
    user::input_text_utf8(utf8);
}

void driver_text_big5(std::string_view big5) {
    user::input_chars_big5(big5);
}

void driver_mouse_move(HWND top, int x, int y) {
    user::input_mouse_move(top_or_active(top), x, y);
}

void driver_mouse_button(HWND top, int x, int y, int button, bool down) {
    user::input_mouse_button(top_or_active(top), x, y, button, down);
}

void driver_click(HWND top, int x, int y) {
    const HWND t = top_or_active(top);
    user::input_mouse_move(t, x, y);
    user::input_mouse_button(t, x, y, 0, true);
    user::input_mouse_button(t, x, y, 0, false);
}

void driver_to_top_level(HWND &window, int &x, int &y) {
    user::Window *w = user::window_get(window);
    user::Window *top = user::window_top_level(w);
    if (w == nullptr || top == nullptr || w == top)
        return;
    POINT p{x, y};
    ClientToScreen(w->handle, &p);
    ScreenToClient(top->handle, &p);
    window = top->handle;
    x = static_cast<int>(p.x);
    y = static_cast<int>(p.y);
}

bool driver_run_until_idle(int *quit_code) {
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            if (quit_code != nullptr)
                *quit_code = static_cast<int>(msg.wParam);
            return true;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return false;
}

void driver_when_idle(std::function<void()> done) {
    user::queue_when_idle(std::move(done));
}

bool driver_pixel(HWND window, int x, int y, DWORD &rgb) {
    if (window == nullptr) {
        const backend::ScreenPicture screen = backend::screen_compose();
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height)
            return false;
        rgb = screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.width) +
                            static_cast<size_t>(x)];
        return true;
    }
    user::Window *w = user::window_get(window);
    if (w == nullptr)
        return false;
    user::Window *top = user::window_top_level(w);
    POINT p{x, y};
    ClientToScreen(w->handle, &p);
    ScreenToClient(top->handle, &p);
    const gdi::WindowPixels &px = *top->pixels;
    if (p.x < 0 || p.y < 0 || p.x >= px.width || p.y >= px.height)
        return false;
    rgb = px.pixels[static_cast<size_t>(p.y) * static_cast<size_t>(px.width) +
                    static_cast<size_t>(p.x)];
    return true;
}

bool driver_screenshot(HWND top, const std::string &path_utf8) {
    if (top == nullptr) {
        const backend::ScreenPicture screen = backend::screen_compose();
        return backend::screenshot_write(path_utf8, screen.width, screen.height, screen.pixels);
    }
    user::Window *w = user::window_top_level(user::window_get(top));
    if (w == nullptr)
        return false;
    const gdi::WindowPixels &px = *w->pixels;
    return backend::screenshot_write(path_utf8, px.width, px.height, px.pixels);
}

void driver_layout_log(bool on) {
    if (on)
        gdi::gdi_layout_start();
    else
        gdi::gdi_layout_stop();
}

std::string driver_layout(HWND top) {
    user::Window *w = user::window_top_level(user::window_get(top));
    if (w == nullptr)
        return {};
    const auto box = [](const RECT &r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.right) + "," + std::to_string(r.bottom);
    };
    std::string all;
    for (const gdi::LayoutItem &item : gdi::gdi_layout_items(w->pixels->pixels.data())) {
        if (!all.empty())
            all += '\n';
        std::string covered;
        for (const RECT &r : item.covered)
            covered += (covered.empty() ? "" : ";") + box(r);
        all += item.text ? "text\t" + box(item.rect) + "\t" + box(item.box) + "\t" + covered +
                               "\t" + item.utf8
                         : "frame\t" + box(item.rect);
    }
    return all;
}

uint64_t driver_frames_presented() {
    return backend::headless_frames();
}

bool driver_text_area(HWND &top, RECT &area) {
    return user::caret_input_area(top, area);
}

std::string driver_log_text() {
    std::string all;
    for (const std::string &line : kernel::event_log_lines()) {
        if (!all.empty())
            all += '\n';
        all += line;
    }
    return all;
}

void driver_log_clear() {
    kernel::event_log_clear();
}

HWND driver_window(long long number) {
    if (number == 0)
        return nullptr;
    const user::Window *w = user::window_get(reinterpret_cast<HWND>(static_cast<intptr_t>(number)));
    return w != nullptr ? w->handle : nullptr;
}

std::vector<std::string> driver_window_lines() {
    std::vector<std::string> lines;
    for (HWND top : user::state().top_levels) {
        const user::Window *w = user::window_get(top);
        if (w == nullptr)
            continue;
        std::ostringstream line;
        line << "window " << reinterpret_cast<intptr_t>(w->handle)
             << " visible=" << ((w->style & WS_VISIBLE) != 0 ? 1 : 0)
             << " topmost=" << ((w->ex_style & WS_EX_TOPMOST) != 0 ? 1 : 0)
             << " iconic=" << (w->minimized ? 1 : 0)
             << " active=" << (user::state().active == w->handle ? 1 : 0)
             << " rect=" << w->rect.left << ',' << w->rect.top << ',' << w->rect.right << ','
             << w->rect.bottom << " client=" << user::window_client_origin(*w).x << ','
             << user::window_client_origin(*w).y << " title=" << user::window_title_utf8(*w);
        lines.push_back(line.str());
    }
    return lines;
}

void driver_reset() {
    driver_forget_dialogs();
    user::State &s = user::state();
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
            user::input_key(static_cast<UINT>(vk), false, false);
    s.input.clear();
    s.last_key = user::RetrievedKey{};
    kernel::event_log_clear();
}

} // namespace qx::driver
