// x11_errors.h - the X protocol error that a program outlives.
#pragma once

namespace qx::backend {

// Keeps the program running through the one X error that SDL causes by itself: a wake-up that
// another thread sends to the window the main thread waits on, when the main thread has woken
// and destroyed that window meanwhile (SDL sends it on a second connection, which the X server
// may serve after the first). Xlib's handler would report it and end the process; every other
// error still goes to the handler there was. Call once SDL drives an X display.
#ifdef QX_HAVE_X11
void x11_outlive_lost_wakeups();
#else
inline void x11_outlive_lost_wakeups() {}
#endif

} // namespace qx::backend
