// sdl_probe_x11.cpp - the probe's X11 part, apart from the Win32 headers whose names Xlib's
// macros would clash with.

#include "sdl_probe_x11.h"

#include <X11/Xlib.h>

#include <cstdio>

// An event sent to a window that is gone: the X server answers BadWindow, as it may to SDL's
// wake-up from another thread. The probe says "outlived" once the server has answered.
void send_to_a_window_that_is_gone() {
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return;
    const Window gone =
        XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("outlived\n");
    std::fflush(stdout);
}
