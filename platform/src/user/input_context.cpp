// input_context.cpp - ImmAssociateContext: a window's input context, attached (the process's
// one default context) or detached. A window without one reads plain keys; the backend stops
// asking the host's input method for text while such a window has the keyboard. The context's
// candidate form tells the host's input method where its candidate list may go.

#include "user/host_events.h"
#include "user/user_private.h"

#include <imm.h>

#include <algorithm>

namespace qx::user {
namespace {

// The handle of the default context: never dereferenced, only compared and handed back.
HIMC default_context() {
    static int context_tag;
    return reinterpret_cast<HIMC>(&context_tag);
}

// The candidate form, with the window of the context it was set through.
struct CandidateForm {
    HWND window = nullptr;
    CANDIDATEFORM form{};
};

CandidateForm &candidate_form() {
    static CandidateForm f;
    return f;
}

// The window whose context ImmGetContext gave out last: the form is set for it.
HWND &context_window() {
    static HWND w;
    return w;
}

} // namespace

bool candidate_input_area(HWND &top, RECT &area) {
    const CandidateForm &f = candidate_form();
    Window *w = window_get(f.window);
    Window *t = window_top_level(w);
    if (w == nullptr || t == nullptr || f.form.dwStyle == CFS_DEFAULT)
        return false;
    const POINT o = window_client_origin(*w);
    const POINT to = window_client_origin(*t);
    const LONG dx = o.x - to.x, dy = o.y - to.y;
    const POINT at{f.form.ptCurrentPos.x + dx, f.form.ptCurrentPos.y + dy};
    area = RECT{at.x, at.y, at.x, at.y};
    // The host's input method opens its list under the area, or above it when there is no
    // room below: an area that covers what is to stay free keeps the list off it.
    if (f.form.dwStyle == CFS_EXCLUDE) {
        const RECT &r = f.form.rcArea;
        area = RECT{std::min(at.x, r.left + dx), std::min(at.y, r.top + dy),
                    std::max(at.x, r.right + dx), std::max(at.y, r.bottom + dy)};
    }
    top = t->handle;
    return true;
}

void candidate_forget_window(HWND handle) {
    if (candidate_form().window == handle)
        candidate_form() = CandidateForm{};
    if (context_window() == handle)
        context_window() = nullptr;
}

bool input_context_wanted() {
    const State &s = state();
    const Window *w = window_get(s.focus != nullptr ? s.focus : s.active);
    return w == nullptr || w->input_context;
}

} // namespace qx::user

using namespace qx::user;

HIMC WINAPI ImmAssociateContext(HWND window, HIMC context) {
    Window *w = window_get(window);
    if (w == nullptr || (context != nullptr && context != default_context()))
        return nullptr;
    const HIMC previous = w->input_context ? default_context() : nullptr;
    w->input_context = context != nullptr;
    return previous;
}

HIMC WINAPI ImmGetContext(HWND window) {
    const Window *w = window_get(window);
    if (w == nullptr || !w->input_context)
        return nullptr;
    context_window() = w->handle;
    return default_context();
}

BOOL WINAPI ImmReleaseContext(HWND window, HIMC context) {
    return window_get(window) != nullptr && context == default_context() ? TRUE : FALSE;
}

BOOL WINAPI ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form) {
    const HWND window = context_window();
    if (context != default_context() || form == nullptr || form->dwIndex != 0 ||
        window_get(window) == nullptr ||
        (form->dwStyle != CFS_DEFAULT && form->dwStyle != CFS_CANDIDATEPOS &&
         form->dwStyle != CFS_EXCLUDE))
        return FALSE;
    candidate_form() = CandidateForm{window, *form};
    caret_tell_backend(window);
    return TRUE;
}
