// caret.cpp - the program's caret: one at a time, owned by a window, created hidden at the
// owner's client origin, gone with its owner. qxwin draws no system caret (no ShowCaret); the
// caret tells the host's input method where typed text appears, so that its composition and
// candidate windows open beside it instead of over the program's window.

#include "user/user_private.h"

namespace qx::user {
namespace {

struct Caret {
    HWND owner = nullptr;
    SIZE size{};
    POINT position{}; // owner's client coordinates
};

Caret &caret() {
    static Caret c;
    return c;
}

} // namespace

// Tells the backend where typed text goes now (the candidate form's area, else the caret's),
// or that it goes nowhere in particular, for the window's top level.
void caret_tell_backend(HWND owner) {
    HWND top_handle = nullptr;
    RECT area{};
    if (caret_input_area(top_handle, area)) {
        if (Window *top = window_get(top_handle))
            host_tell(&backend::Backend::text_area, *top, &area);
    } else if (Window *top = window_top_level(window_get(owner))) {
        host_tell(&backend::Backend::text_area, *top, nullptr);
    }
}

bool caret_input_area(HWND &top, RECT &area) {
    if (candidate_input_area(top, area))
        return true;
    const Caret &c = caret();
    Window *owner = window_get(c.owner);
    Window *t = window_top_level(owner);
    if (owner == nullptr || t == nullptr)
        return false;
    const POINT o = window_client_origin(*owner);
    const POINT to = window_client_origin(*t);
    const LONG x = o.x - to.x + c.position.x;
    const LONG y = o.y - to.y + c.position.y;
    top = t->handle;
    area = RECT{x, y, x + c.size.cx, y + c.size.cy};
    return true;
}

void caret_forget_window(HWND handle) {
    Caret &c = caret();
    if (c.owner != nullptr && c.owner == handle) {
        c = Caret{};
        caret_tell_backend(handle);
    }
}

} // namespace qx::user

using namespace qx::user;

BOOL WINAPI CreateCaret(HWND window, HBITMAP, int width, int height) {
    Window *w = window_get(window);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    Caret &c = caret();
    c.owner = w->handle;
    c.size = SIZE{width > 0 ? width : GetSystemMetrics(SM_CXBORDER),
                  height > 0 ? height : GetSystemMetrics(SM_CYBORDER)};
    c.position = POINT{0, 0};
    caret_tell_backend(c.owner);
    return TRUE;
}

BOOL WINAPI DestroyCaret(void) {
    Caret &c = caret();
    if (c.owner == nullptr)
        return FALSE;
    const HWND owner = c.owner;
    c = Caret{};
    caret_tell_backend(owner);
    return TRUE;
}

BOOL WINAPI SetCaretPos(int x, int y) {
    Caret &c = caret();
    if (c.owner == nullptr)
        return FALSE;
    c.position = POINT{x, y};
    caret_tell_backend(c.owner);
    return TRUE;
}

BOOL WINAPI GetCaretPos(LPPOINT point) {
    const Caret &c = caret();
    if (point == nullptr || c.owner == nullptr)
        return FALSE;
    *point = c.position;
    return TRUE;
}
