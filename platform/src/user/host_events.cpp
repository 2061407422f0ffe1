// host_events.cpp - what the host did to a top-level window, carried out as the window manager
// would have done it itself: a move by the window manager goes through SetWindowPos's code, so
// the program hears WM_MOVE; minimising and restoring go through WM_SYSCOMMAND; the keyboard
// given to a window that a modal dialog disables goes on to the dialog.

#include "user/host_events.h"
#include "user/user_private.h"

namespace qx::user {
namespace {

Window *top_level(HWND top) {
    Window *w = window_get(top);
    return w != nullptr && w->parent == nullptr ? w : nullptr;
}

// The window a disabled top-level window stands for: the topmost visible, enabled window it
// owns (a modal dialog or message box, directly or through its own owned windows); the window
// itself when it is enabled or owns none.
Window *enabled_popup_of(Window &w) {
    if ((w.style & WS_DISABLED) == 0)
        return &w;
    const std::vector<HWND> &tops = state().top_levels;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        Window *candidate = window_get(*it);
        if (candidate == nullptr || candidate == &w ||
            (candidate->style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
            continue;
        for (Window *o = window_get(candidate->owner); o != nullptr; o = window_get(o->owner))
            if (o == &w)
                return candidate;
    }
    return &w;
}

} // namespace

void host_window_exposed(HWND top) {
    if (Window *w = top_level(top))
        w->pixels_dirty = true;
}

// A window manager gives the keyboard back to a window whose dialog or message box closed, or
// to the owner of one that opens, when it likes: a window disabled by a modal dialog hands
// the keyboard on to that dialog, as a click on it does on Windows, so that the keyboard is
// always in the window the learner answers.
void host_window_focused(HWND top) {
    Window *w = top_level(top);
    if (w == nullptr || w->minimized)
        return;
    Window *target = enabled_popup_of(*w);
    if (state().active != target->handle)
        window_activate(target->handle, false);
    else if (target != w)
        host_tell(&backend::Backend::window_activate, *target);
}

void host_window_minimized(HWND top) {
    if (const Window *w = top_level(top); w != nullptr && !w->minimized)
        PostMessageA(w->handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

void host_window_restored(HWND top) {
    if (const Window *w = top_level(top); w != nullptr && w->minimized)
        PostMessageA(w->handle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

void host_window_moved(HWND top, POINT client_origin) {
    Window *w = top_level(top);
    if (w == nullptr || w->minimized)
        return;
    const POINT origin = window_client_origin(*w);
    if (origin.x == client_origin.x && origin.y == client_origin.y)
        return;
    const LONG x = w->rect.left + (client_origin.x - origin.x);
    const LONG y = w->rect.top + (client_origin.y - origin.y);
    // The host has already put it there: it is not asked to move it again.
    window_set_pos_local(*w, nullptr, static_cast<int>(x), static_cast<int>(y), 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | swp_host_placed);
}

} // namespace qx::user
