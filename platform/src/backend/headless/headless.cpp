// headless.cpp - the backend without a display: windows live in memory, the screen is a picture
// composed from their client areas when it is asked for, waits are a condition variable.
// The screen is 800 x 600 unless QX_SCREEN=WxH says otherwise.

#include "backend/backend.h"
#include "backend/headless/headless.h"
#include "user/host_events.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qx::backend {
namespace {

constexpr uint32_t desktop_colour = 0x00008080; // the classic teal desktop

struct Headless {
    SIZE screen{800, 600};
    uint64_t frames = 0;
    std::mutex lock;
    std::condition_variable woken;
    bool wake_pending = false;
};

Headless &self() {
    static Headless h;
    return h;
}

SIZE parse_screen(const char *text) {
    if (text == nullptr || *text == '\0')
        return SIZE{800, 600};
    char *end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end != nullptr && (*end == 'x' || *end == 'X')) {
        char *end2 = nullptr;
        const long h = std::strtol(end + 1, &end2, 10);
        if (end2 != nullptr && *end2 == '\0' && w >= 64 && h >= 64 && w <= 16384 && h <= 16384)
            return SIZE{static_cast<LONG>(w), static_cast<LONG>(h)};
    }
    std::fprintf(stderr,
                 "qxwin: QX_SCREEN=%s is not a screen size such as 800x600 "
                 "(64 to 16384 each); using 800x600\n",
                 text);
    return SIZE{800, 600};
}

bool headless_open() {
    Headless &h = self();
    h.screen = parse_screen(std::getenv("QX_SCREEN"));
    return true;
}

SIZE headless_screen_size() {
    return self().screen;
}

void compose_window(ScreenPicture &screen, const HostWindow &w) {
    if (!w.visible || w.minimized || w.pixels.pixels.empty())
        return;
    const POINT origin = w.origin;
    const HostPixels &px = w.pixels;
    const int x0 = std::max(0, static_cast<int>(origin.x));
    const int x1 = std::min(screen.width, static_cast<int>(origin.x) + px.width);
    if (x1 <= x0)
        return;
    for (int y = 0; y < px.height; ++y) {
        const int sy = static_cast<int>(origin.y) + y;
        if (sy < 0 || sy >= screen.height)
            continue;
        std::memcpy(&screen.pixels[static_cast<size_t>(sy) * static_cast<size_t>(screen.width) +
                                   static_cast<size_t>(x0)],
                    &px.pixels[static_cast<size_t>(y) * static_cast<size_t>(px.width) +
                               static_cast<size_t>(x0 - origin.x)],
                    static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
    }
}

// Presenting redraws the screen from every visible window, bottom first, so overlaps and
// hidden windows come out right.
void compose(ScreenPicture &screen) {
    std::fill(screen.pixels.begin(), screen.pixels.end(), desktop_colour);
    user::host_windows_bottom_first([&](const HostWindow &w) { compose_window(screen, w); });
}

// Nothing is drawn anywhere: the screen is composed from the windows when it is looked at.
void headless_present(const HostWindow &) {
    ++self().frames;
}

void headless_show(const HostWindow &w, bool) {
    user::host_window_exposed(w.handle);
}

void headless_geometry(const HostWindow &w) {
    user::host_window_exposed(w.handle);
}

void headless_wait(int timeout_ms) {
    Headless &h = self();
    std::unique_lock<std::mutex> guard(h.lock);
    if (timeout_ms == 0 || h.wake_pending) {
        h.wake_pending = false;
        return;
    }
    if (timeout_ms < 0)
        h.woken.wait(guard, [&] { return h.wake_pending; });
    else
        h.woken.wait_for(guard, std::chrono::milliseconds(timeout_ms),
                         [&] { return h.wake_pending; });
    h.wake_pending = false;
}

void headless_wake() {
    Headless &h = self();
    {
        std::lock_guard<std::mutex> guard(h.lock);
        h.wake_pending = true;
    }
    h.woken.notify_all();
}

} // namespace

ScreenPicture screen_compose() {
    const SIZE size = backend_current().screen_size();
    ScreenPicture screen;
    screen.width = size.cx;
    screen.height = size.cy;
    screen.pixels.assign(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
    compose(screen);
    return screen;
}
uint64_t headless_frames() {
    return self().frames;
}

const Backend headless_backend = {
    .name = "headless",
    .seen_by_a_person = false,
    .open = headless_open,
    .close = nullptr,
    .screen_size = headless_screen_size,
    .window_create = nullptr,
    .window_destroy = nullptr,
    .window_show = headless_show,
    .window_activate = nullptr,
    .window_geometry = headless_geometry,
    .window_title = nullptr,
    .window_topmost = headless_geometry,
    .window_icon = nullptr, // no frame is drawn, so no icon either
    .present = headless_present,
    .wait_events = headless_wait,
    .wake = headless_wake,
    .beep = nullptr,           // a beep is only logged
    .text_area = nullptr,      // no input method
    .flash = nullptr,          // a flash is only logged
    .clipboard_text = nullptr, // the clipboard lives in the process
    .set_clipboard_text = nullptr,
    .cursor_position = nullptr, // the pointer is the injected mouse input's
};

} // namespace qx::backend
