// backend.h - what the window manager asks of a host display. A backend is a table of function
// pointers; a slot left null means the backend has nothing to do at that moment. A backend sees
// windows only as HostWindow views and reports what happens on the host through
// user/host_events.h.
#pragma once

#include "backend/host_window.h"

#include <windows.h>

#include <string>

namespace qx::backend {

struct Backend {
    const char *name;
    // True when a person sees the windows and answers them; false for a screen in memory, where
    // message boxes may be logged and answered at once (QX_MSGBOX_LOG).
    bool seen_by_a_person;
    // Called once, at the first use of the window manager. Connects to the host; false when the
    // host cannot be used (no display). Owns whatever host state it opens until close.
    bool (*open)();
    // Called at process exit after every window is gone; releases what open took.
    void (*close)();
    // Called for the system metrics: the screen size in pixels.
    SIZE (*screen_size)();
    // Called when a top-level window has been created (still hidden). May set window.native;
    // the backend owns what native points to until window_destroy. The title and the icon are
    // asked of host_window_title_utf8 and host_window_icon.
    void (*window_create)(const HostWindow &window);
    // Called before a top-level window is freed; releases window.native.
    void (*window_destroy)(const HostWindow &window);
    // Called after a top-level window was shown, hidden, minimised or restored; raise asks to
    // bring it to the front and give it the keyboard.
    void (*window_show)(const HostWindow &window, bool raise);
    // Called after a top-level window became the active window: gives it the host's keyboard
    // when the keyboard is in one of this program's windows (a closing dialog's, say).
    void (*window_activate)(const HostWindow &window);
    // Called after a top-level window moved or its client size changed.
    void (*window_geometry)(const HostWindow &window);
    // Called after a top-level window's title changed.
    void (*window_title)(const HostWindow &window);
    // Called after a top-level window entered or left the topmost band.
    void (*window_topmost)(const HostWindow &window);
    // Called after the icon of a top-level window's class changed.
    void (*window_icon)(const HostWindow &window);
    // Called when the message loop goes idle and a top-level window's client pixels changed
    // since the last call: puts them on the screen. The pixels stay the window's.
    void (*present)(const HostWindow &window);
    // Called by the message loop: waits up to timeout_ms (negative: without limit, 0: not at
    // all) for host events or wake, and turns host events into input of the window manager.
    void (*wait_events)(int timeout_ms);
    // Called from any thread: makes a wait_events in progress return.
    void (*wake)();
    // Called by MessageBeep: an audible beep; false when none could be made (no sound device).
    bool (*beep)();
    // Called when the caret is made, moves or goes: where typed text appears in a top-level
    // window (its client coordinates), for the host's input method to open its windows beside;
    // null when that window has no caret any more.
    void (*text_area)(const HostWindow &window, const RECT *area);
    // Called by MessageBeep when beeps are also shown (user/sound_sentry.h): flashes the
    // window briefly.
    void (*flash)(const HostWindow &window);
    // Called by the clipboard for the host's clipboard text, as UTF-8: false when it holds no
    // text. With both clipboard slots null, the clipboard lives in the process.
    bool (*clipboard_text)(std::string &utf8);
    // Called by the clipboard to put text (UTF-8) on the host's clipboard; false when the host
    // refused it.
    bool (*set_clipboard_text)(const std::string &utf8);
    // Called by GetCursorPos: where the host's pointer is now, in screen coordinates; false when
    // the host cannot say. Null: the pointer is where the last mouse input put it.
    bool (*cursor_position)(POINT &screen);
};

// The backend of this process: QX_BACKEND (sdl or headless) when set, else sdl when a display
// is there, else headless. Opened on first use.
const Backend &backend_current();

// Whether a program may start: false, having said so on standard error, when there is no
// display and QX_BACKEND=headless does not ask for running without one.
bool backend_program_may_start();

// The headless backend's screen, for screenshots: top-level windows composed in z-order.
extern const Backend headless_backend;
#ifdef QX_HAVE_SDL
extern const Backend sdl_backend;
#endif

} // namespace qx::backend
