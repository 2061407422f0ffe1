// x11_window_hints.cpp - window type, transient owner, frame functions, gravity and the
// legacy title as X11 properties, moves and resizes that do not wait for the window manager,
// and the display's density from the X server.

#include "backend/sdl/x11_window_hints.h"

#include <SDL_syswm.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xresource.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace qx::backend {
namespace {

// _MOTIF_WM_HINTS, as window managers read it: five longs.
constexpr long motif_functions = 1L << 0;
constexpr long motif_decorations = 1L << 1;
constexpr long function_move = 1L << 2;
constexpr long function_minimize = 1L << 3;
constexpr long function_close = 1L << 5;
constexpr long decoration_border = 1L << 1;
constexpr long decoration_title = 1L << 3;
constexpr long decoration_menu = 1L << 4;
constexpr long decoration_minimize = 1L << 5;

struct X11Window {
    Display *display = nullptr;
    Window window = 0;
};

X11Window x11_of(SDL_Window *window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
        info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

float xft_dpi(Display *display) {
    const char *resources = XResourceManagerString(display);
    if (resources == nullptr)
        return 0;
    XrmInitialize();
    const XrmDatabase database = XrmGetStringDatabase(resources);
    if (database == nullptr)
        return 0;
    char *type = nullptr;
    XrmValue value{};
    float dpi = 0;
    if (XrmGetResource(database, "Xft.dpi", "Xft.Dpi", &type, &value) == True &&
        value.addr != nullptr)
        dpi = std::strtof(value.addr, nullptr);
    XrmDestroyDatabase(database);
    return dpi > 0 ? dpi : 0;
}

} // namespace

void x11_set_window_hints(SDL_Window *window, const X11WindowHints &hints) {
    const X11Window x = x11_of(window);
    if (x.display == nullptr)
        return;
    if (hints.dialog) {
        Atom type = XInternAtom(x.display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
        XChangeProperty(x.display, x.window, XInternAtom(x.display, "_NET_WM_WINDOW_TYPE", False),
                        XA_ATOM, 32, PropModeReplace, reinterpret_cast<unsigned char *>(&type), 1);
    }
    if (const X11Window owner = x11_of(hints.owner);
        owner.display == x.display && owner.window != 0)
        XSetTransientForHint(x.display, x.window, owner.window);
    long motif[5] = {motif_functions | motif_decorations, function_move,
                     decoration_border | decoration_title, 0, 0};
    if (hints.close_box) {
        motif[1] |= function_close;
        motif[2] |= decoration_menu;
    }
    if (hints.minimize_box) {
        motif[1] |= function_minimize;
        motif[2] |= decoration_minimize;
    }
    const Atom motif_atom = XInternAtom(x.display, "_MOTIF_WM_HINTS", False);
    XChangeProperty(x.display, x.window, motif_atom, motif_atom, 32, PropModeReplace,
                    reinterpret_cast<unsigned char *>(motif), 5);
    XFlush(x.display);
}

void x11_keep_client_in_place(SDL_Window *window) {
    const X11Window x = x11_of(window);
    if (x.display == nullptr)
        return;
    const std::unique_ptr<XSizeHints, int (*)(void *)> hints(XAllocSizeHints(), XFree);
    if (!hints)
        return;
    long supplied = 0;
    XGetWMNormalHints(x.display, x.window, hints.get(), &supplied);
    hints->flags |= PWinGravity;
    hints->win_gravity = StaticGravity;
    XSetWMNormalHints(x.display, x.window, hints.get());
    XFlush(x.display);
}

bool x11_move_window(SDL_Window *window, int x, int y) {
    const X11Window w = x11_of(window);
    if (w.display == nullptr)
        return false;
    XMoveWindow(w.display, w.window, x, y);
    XFlush(w.display);
    return true;
}

bool x11_resize_window(SDL_Window *window, int width, int height) {
    const X11Window w = x11_of(window);
    if (w.display == nullptr)
        return false;
    // A window of fixed size tells the window manager its smallest and largest size, both this
    // one: without the new bounds the window manager would keep the old size.
    const std::unique_ptr<XSizeHints, int (*)(void *)> hints(XAllocSizeHints(), XFree);
    if (hints) {
        long supplied = 0;
        XGetWMNormalHints(w.display, w.window, hints.get(), &supplied);
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
        hints->flags |= PMinSize | PMaxSize;
        XSetWMNormalHints(w.display, w.window, hints.get());
    }
    XResizeWindow(w.display, w.window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(w.display);
    return true;
}

void x11_set_legacy_title(SDL_Window *window, const char *utf8) {
    const X11Window x = x11_of(window);
    if (x.display == nullptr || utf8 == nullptr)
        return;
    XTextProperty property{};
    char *list[] = {const_cast<char *>(utf8)};
    if (Xutf8TextListToTextProperty(x.display, list, 1, XStdICCTextStyle, &property) < Success)
        return; // a title that cannot be converted keeps what SDL wrote
    XSetWMName(x.display, x.window, &property);
    XFree(property.value);
    XFlush(x.display);
}

float x11_display_dpi() {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return 0;
    // A connection of its own: SDL keeps its display to itself until it has a window.
    std::unique_ptr<Display, int (*)(Display *)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return 0;
    if (const float dpi = xft_dpi(display.get()); dpi > 0)
        return dpi;
    const int screen = DefaultScreen(display.get());
    const int width_mm = DisplayWidthMM(display.get(), screen);
    if (width_mm <= 0)
        return 0;
    return static_cast<float>(DisplayWidth(display.get(), screen)) * 25.4f /
           static_cast<float>(width_mm);
}

} // namespace qx::backend
