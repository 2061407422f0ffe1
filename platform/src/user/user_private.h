// user_private.h - the window manager's state: classes, windows, the message queue, timers,
// focus and keyboard state. One instance per process; only the program's thread touches it,
// except the task queue, which any thread may feed.
#pragma once

#include "backend/backend.h"
#include "gdi/gdi_window_dc.h"
#include "user/host_events.h"
#include "user/region.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace qx::user {

// The packing macros of windef.h and winuser.h, as typed functions for qxwin's own code.
constexpr LPARAM pack_lparam(long low, long high) {
    return static_cast<LPARAM>(static_cast<DWORD>((static_cast<DWORD>(low) & 0xFFFFu) |
                                                  ((static_cast<DWORD>(high) & 0xFFFFu) << 16)));
}
constexpr WPARAM pack_wparam(long low, long high) {
    return static_cast<WPARAM>(static_cast<DWORD>(pack_lparam(low, high)));
}
constexpr WORD low_word(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFFu);
}
constexpr WORD high_word(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFFu);
}
inline bool is_int_resource(const char *p) {
    return (reinterpret_cast<uintptr_t>(p) >> 16) == 0;
}
inline const HWND hwnd_topmost = reinterpret_cast<HWND>(-1);
inline const HWND hwnd_notopmost = reinterpret_cast<HWND>(-2);
inline const HWND hwnd_bottom = reinterpret_cast<HWND>(1);
constexpr int cw_usedefault = static_cast<int>(0x80000000u);
inline const HWND hwnd_message_only = reinterpret_cast<HWND>(-1); // filter: thread messages
// A SetWindowPos flag of the window manager's own: the host has already placed the window, so
// the backend is not asked to place it again.
constexpr UINT swp_host_placed = 0x80000000u;

struct WindowClass {
    std::string name; // Big5, as registered
    ATOM atom = 0;
    UINT style = 0;
    WNDPROC proc = nullptr;
    int class_extra = 0;
    int window_extra = 0;
    HINSTANCE instance = nullptr;
    HICON icon = nullptr;
    HCURSOR cursor = nullptr;
    HBRUSH background = nullptr;
    std::vector<BYTE> extra; // cbClsExtra bytes
};

// Frame thickness around the client area, from the window's styles.
struct Insets {
    int left = 0, top = 0, right = 0, bottom = 0;
};

struct Window {
    HWND handle = nullptr;
    std::shared_ptr<WindowClass> window_class;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD ex_style = 0;
    HINSTANCE instance = nullptr;
    HWND parent = nullptr;      // WS_CHILD windows: the parent; others: null
    HWND owner = nullptr;       // top-level windows created with a parent: their owner
    std::vector<HWND> children; // in z-order, bottom first
    LONG_PTR id = 0;            // child identifier (the menu argument of a child)
    LONG_PTR user_data = 0;
    std::vector<BYTE> extra; // cbWndExtra bytes
    std::string text;        // Big5
    RECT rect{};             // window rectangle in the parent's client coordinates
                             // (screen coordinates for top-level windows)
    RECT restore_rect{};     // the rectangle to come back to from minimised or maximised
    bool minimized = false;
    bool maximized = false;
    bool destroying = false;
    Region update;              // invalid part of the client area, client coordinates
    bool erase_pending = false; // WM_ERASEBKGND owed for the update region
    std::shared_ptr<gdi::WindowPixels> pixels; // client pixels: the picture of a top-level
                                               // window, a staging copy for a child
    int open_dcs = 0;
    bool pixels_dirty = false; // top-level: changed since last presented
    void *native = nullptr;    // backend's own data for a top-level window
    DWORD last_click_time = 0; // double-click detection
    POINT last_click_pos{};
    UINT last_click_message = 0;
    bool input_context = true; // the default input context; false once detached
};

struct QueuedMessage {
    MSG msg{};
    bool chars_arrive_separately = false; // a key whose text comes as its own WM_CHAR
};

struct Timer {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    uint64_t due = 0;
};

// What the last retrieved message was, for TranslateMessage.
struct RetrievedKey {
    MSG msg{};
    bool chars_arrive_separately = false;
};

struct OpenDc {
    HWND window = nullptr;
    std::vector<RECT> clip; // client coordinates of the window; what goes back to the surface
};

struct State {
    std::map<std::string, std::shared_ptr<WindowClass>> classes; // key: upper-cased name
    ATOM next_atom = 0xC000;
    std::map<uint16_t, std::unique_ptr<Window>> windows; // key: low 16 bits of the handle
    std::vector<HWND> top_levels;                        // z-order, bottom first
    std::deque<QueuedMessage> posted;
    std::deque<QueuedMessage> input;
    bool quit_posted = false;
    int quit_code = 0;
    std::vector<Timer> timers;
    UINT_PTR next_thread_timer = 1;
    HWND active = nullptr;
    HWND focus = nullptr;
    HWND capture = nullptr;
    std::array<BYTE, 256> keys{}; // 0x80 down, 0x01 toggled
    RetrievedKey last_key;
    MSG current{}; // the message being dispatched (time, position)
    POINT cursor{};
    std::map<HDC, OpenDc> dcs;
    HCURSOR current_cursor = nullptr;
    int default_position_step = 0;
};

State &state();

// ---- windows (window.cpp) ----
HWND make_handle(uint16_t number);        // the handle of a window number
Window *window_get(HWND handle);          // this process's window, any handle form
Window *window_top_level(Window *window); // the top-level ancestor (itself for a top-level)
Insets window_insets(DWORD style, DWORD ex_style);
SIZE window_client_size(const Window &window);
// Client origin of a window in screen coordinates.
POINT window_client_origin(const Window &window);
bool window_is_visible(const Window &window); // itself and every ancestor shown
LRESULT window_send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void window_resize_pixels(Window &window);
std::string window_title_utf8(const Window &window);
// The styles of another process's window, asked of that process.
bool foreign_styles(HWND handle, DWORD &style, DWORD &ex_style);

// ---- placing and showing (window_pos.cpp) ----
void window_activate(HWND top, bool by_click);
void window_deactivate_all();
BOOL window_show_local(Window &window, int command);
BOOL window_set_pos_local(Window &window, HWND after, int x, int y, int cx, int cy, UINT flags);

// ---- queue (message_queue.cpp) ----
void queue_post_input(const MSG &msg, bool chars_arrive_separately = false);
void queue_purge_window(HWND handle);
uint64_t now_ms();
DWORD message_time();
// A message stamped with the time and the pointer position of now.
MSG make_msg(HWND h, UINT message, WPARAM wParam, LPARAM lParam);
// Runs queued work, collects host events, presents changed windows; no waiting.
void queue_service();
// True when nothing but timers and cross-process requests can make a message appear.
bool queue_idle();
// Cross-thread work for the program's thread (requests from other processes).
void queue_run_on_ui_thread(std::function<void()> task);
void queue_when_idle(std::function<void()> task);

// ---- timers (timer.cpp) ----
void timer_kill_window(HWND handle);
// The next due timer message matching the filter; removes (reschedules) when remove is set.
bool timer_take(MSG &out, HWND filter, UINT min, UINT max, bool remove);
int timer_wait_ms(); // until the next timer is due, -1 without timers

// ---- painting (painting.cpp) ----
void paint_invalidate(Window &window, const RECT *rect, bool erase);
void paint_invalidate_parent_area(Window &child, const RECT &rect_in_parent);
bool paint_take(MSG &out, HWND filter, bool remove);
void paint_present_all();
void paint_forget_window(HWND handle);
void paint_release_window_dcs(HWND handle);

// ---- input (input.cpp) ----
// (and the host's input, declared in host_events.h)
void input_chars_big5(std::string_view big5);
void input_note_retrieved(const QueuedMessage &queued);
std::string input_translate_chars(const MSG &msg); // layout characters of a key-down

// ---- caret (caret.cpp) ----
// Where typed text appears: the caret's top-level window and the caret's box in that window's
// client coordinates; false without a caret.
bool caret_input_area(HWND &top, RECT &area);
// Tells the backend where typed text in the window's top level goes now.
void caret_tell_backend(HWND window);
// The area that the input context's candidate form keeps the candidate list off (or puts it
// at), in its top level's client coordinates; false when the form leaves the list to the caret.
bool candidate_input_area(HWND &top, RECT &area);
void candidate_forget_window(HWND handle);
void caret_forget_window(HWND handle); // the caret goes with its owner (still alive)

// ---- the backend (host_window.cpp) ----
// The view of a top-level window that the backend is given.
backend::HostWindow host_view(Window &window);
// Calls a backend slot that takes a window, when the backend fills it and the window is a
// top-level one: host_tell(&backend::Backend::window_show, w, true).
template <typename... Args>
void host_tell(void (*backend::Backend::*slot)(const backend::HostWindow &, Args...),
               Window &window, std::type_identity_t<Args>... args) {
    const auto call = backend::backend_current().*slot;
    if (call != nullptr && window.parent == nullptr)
        call(host_view(window), args...);
}

bool rects_equal(const RECT &a, const RECT &b);

} // namespace qx::user
