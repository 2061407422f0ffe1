// configure_watch.cpp - the least window manager for the SDL placement test: it maps every
// window that asks to be mapped, carries out every configure request as asked, and prints each
// request as it comes ("map WINDOW", "configure WINDOW X Y WIDTH HEIGHT" for a place or size,
// "restack WINDOW" for the stacking order alone), so that a test sees what a program asked of
// the window manager.

#include <X11/Xlib.h>

#include <cstdio>

int main() {
    Display *display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "configure_watch: no display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display),
                 SubstructureRedirectMask | SubstructureNotifyMask);
    XSync(display, False);
    std::printf("watching\n");
    std::fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(display, &e);
        if (e.type == MapRequest) {
            std::printf("map 0x%lx\n", e.xmaprequest.window);
            XMapWindow(display, e.xmaprequest.window);
        } else if (e.type == ConfigureRequest) {
            const XConfigureRequestEvent &r = e.xconfigurerequest;
            // A raise asks only for the stacking order; a configure asks for a place or size.
            if ((r.value_mask & (CWX | CWY | CWWidth | CWHeight)) != 0)
                std::printf("configure 0x%lx %d %d %d %d\n", r.window, r.x, r.y, r.width, r.height);
            else
                std::printf("restack 0x%lx\n", r.window);
            XWindowChanges changes{};
            changes.x = r.x;
            changes.y = r.y;
            changes.width = r.width;
            changes.height = r.height;
            changes.border_width = r.border_width;
            changes.sibling = r.above;
            changes.stack_mode = r.detail;
            XConfigureWindow(display, r.window, static_cast<unsigned>(r.value_mask), &changes);
        }
        std::fflush(stdout);
    }
}
