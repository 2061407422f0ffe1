// x11_errors.cpp - the X protocol error that a program outlives.

#include "backend/sdl/x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace qx::backend {
namespace {

XErrorHandler previous_handler = nullptr;

int outlive_lost_wakeup(Display *display, XErrorEvent *error) {
    // An event sent to a window that is gone: the wake-up it carried is not needed, the
    // program is awake already.
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

} // namespace

void x11_outlive_lost_wakeups() {
    previous_handler = XSetErrorHandler(outlive_lost_wakeup);
}

} // namespace qx::backend
