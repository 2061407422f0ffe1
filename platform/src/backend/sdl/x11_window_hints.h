// x11_window_hints.h - what an X11 window manager is told about a window beyond what SDL tells
// it, and what the X server says about the display. Without an X11 display every call does
// nothing (or answers nothing).
#pragma once

#include <SDL.h>

namespace qx::backend {

struct X11WindowHints {
    bool dialog = false;         // a dialog box: _NET_WM_WINDOW_TYPE_DIALOG
    bool close_box = true;       // the window menu's Close (WS_SYSMENU)
    bool minimize_box = false;   // a Minimise button (WS_MINIMIZEBOX)
    SDL_Window *owner = nullptr; // WM_TRANSIENT_FOR, when the window is owned
};

// Sets the window's type, owner and the functions the frame offers (_MOTIF_WM_HINTS: move,
// and close and minimise where the style has them; never resizing or maximising, which a
// window of fixed client size cannot follow). Call before the window is first shown.
#ifdef QX_HAVE_X11
void x11_set_window_hints(SDL_Window *window, const X11WindowHints &hints);
#else
inline void x11_set_window_hints(SDL_Window *, const X11WindowHints &) {}
#endif

// Makes the window manager put the window's client area, not its frame, where the window is
// created or moved (WM_NORMAL_HINTS' static gravity): a window made at its final place then
// needs no move after it is shown. Call before the window is first shown.
// Moves or resizes the window without waiting for the window manager to answer: its answer
// comes back as SDL's window events. A resize also sets the fixed size the window manager keeps.
// Both are false when the window is not on an X11 display (the caller then asks SDL).
#ifdef QX_HAVE_X11
void x11_keep_client_in_place(SDL_Window *window);
bool x11_move_window(SDL_Window *window, int x, int y);
bool x11_resize_window(SDL_Window *window, int width, int height);
#else
inline void x11_keep_client_in_place(SDL_Window *) {}
inline bool x11_move_window(SDL_Window *, int, int) {
    return false;
}
inline bool x11_resize_window(SDL_Window *, int, int) {
    return false;
}
#endif

// Sets the window's WM_NAME, which SDL writes as UTF-8 bytes labelled Latin-1, in the form the
// ICCCM asks for: Latin-1 when the title has only such characters, else COMPOUND_TEXT (the
// UTF-8 _NET_WM_NAME that SDL writes stays). Call after SDL has set the title.
#ifdef QX_HAVE_X11
void x11_set_legacy_title(SDL_Window *window, const char *utf8);
#else
inline void x11_set_legacy_title(SDL_Window *, const char *) {}
#endif

// The display's density in dots per inch: the desktop's Xft.dpi setting, else the screen's
// size in pixels over its size in millimetres; 0 when neither is known or there is no X11
// display.
#ifdef QX_HAVE_X11
float x11_display_dpi();
#else
inline float x11_display_dpi() {
    return 0;
}
#endif

} // namespace qx::backend
