// sdl_backend.cpp - real windows through SDL2: one SDL window per top-level window showing its
// client area (the desktop's window manager draws the frame), the pixels that changed copied
// into the window's own surface scaled by a whole number (QX_SCALE, else from the display's
// DPI), keys to virtual-key codes, text input started so the desktop's input method delivers
// committed text, mouse messages, topmost through the window manager, a short tone for a beep
// and a flash for a beep seen.

#include "backend/backend.h"
#include "backend/sdl/x11_window_hints.h"
#include "resource/resource_store.h"
#include "user/host_events.h"

#include <winresource.h>

#include <SDL.h>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_map>
#include <vector>

namespace qx::backend {
namespace {

struct SdlWindow {
    SDL_Window *window = nullptr;
    bool flashing = false; // presented inverted until the flash's time is up
    SDL_Rect placed{};     // where the client area was last put or reported, host pixels
    // Moves asked of the host that it has not answered yet, oldest first: the answer to one
    // that a later move overtook is not news to the program.
    std::vector<SDL_Point> moves_asked;
    // The surface whose pixels the host shows as they are: a frame is presented as what
    // changed on it. Null while the host may show something else.
    SDL_Surface *shown_surface = nullptr;

    // Whether a move the host reports is only its answer to a move that was since asked again.
    bool overtaken_answer(int x, int y) {
        const auto answer = std::find_if(moves_asked.begin(), moves_asked.end(),
                                         [&](const SDL_Point &p) { return p.x == x && p.y == y; });
        if (answer == moves_asked.end())
            return false;
        moves_asked.erase(moves_asked.begin(), answer + 1);
        return !moves_asked.empty();
    }
};

struct Sdl {
    int scale = 1;
    Uint32 wake_event = 0;
    Uint32 flash_end_event = 0;
    SDL_AudioDeviceID audio = 0;
    bool audio_tried = false;
    bool composing = false;      // the input method shows uncommitted text
    std::vector<SDL_Event> held; // key events held back until the events at hand are done
    std::unordered_map<HWND, SdlWindow *> windows; // by handle: an owner, a flash's end
};

Sdl &self() {
    static Sdl s;
    return s;
}

// The host window of a top-level window, null until the window is first shown.
SdlWindow *native(const HostWindow &w) {
    auto *n = static_cast<SdlWindow *>(w.native);
    return n != nullptr && n->window != nullptr ? n : nullptr;
}

// The classic smallest screen, 640 x 480: the programs' windows are made to fit it, so a scale
// that leaves the screen at least this large in window pixels fits them.
constexpr int least_screen_width = 640;
constexpr int least_screen_height = 480;

// The largest scale up to wanted that leaves the screen at least the classic smallest one;
// wanted itself when the screen's size is not known.
int fitting_scale(int wanted, SDL_Rect &bounds) {
    if (SDL_GetDisplayUsableBounds(0, &bounds) != 0 && SDL_GetDisplayBounds(0, &bounds) != 0)
        return wanted;
    int scale = wanted;
    while (scale > 1 &&
           (bounds.w / scale < least_screen_width || bounds.h / scale < least_screen_height))
        --scale;
    return scale;
}

// QX_SCALE when it is set and fits the screen (one that does not gives way to the largest that
// fits, and says so); else the display's density in whole multiples of the classic 96 DPI,
// rounded to the nearest, but no larger than fits the screen.
int choose_scale() {
    SDL_Rect bounds{};
    const char *text = std::getenv("QX_SCALE");
    if (text != nullptr && *text != '\0') {
        char *end = nullptr;
        const long v = std::strtol(text, &end, 10);
        if (end != nullptr && *end == '\0' && v >= 1 && v <= 8) {
            const int scale = fitting_scale(static_cast<int>(v), bounds);
            if (scale != v)
                std::fprintf(stderr,
                             "qxwin: QX_SCALE=%ld does not fit the %d x %d screen (the windows "
                             "need %d x %d at that scale): scale %d instead\n",
                             v, bounds.w, bounds.h, least_screen_width * static_cast<int>(v),
                             least_screen_height * static_cast<int>(v), scale);
            return scale;
        }
        std::fprintf(stderr, "qxwin: QX_SCALE=%s is not a whole scale from 1 to 8\n", text);
    }
    float dpi = x11_display_dpi();
    if (dpi <= 0 && (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0 || dpi <= 0))
        return 1;
    return fitting_scale(std::clamp(static_cast<int>(std::lround(dpi / 96.0f)), 1, 8), bounds);
}

// The program's windows carry its class (QXIDS_PROGRAM_CLASS) as their X11 WM_CLASS, which
// SDL takes from the environment when the video starts; the programs it starts get their own.
class ProgramWindowClass {
  public:
    ProgramWindowClass() {
        const auto name = resource::resource_string(nullptr, QXIDS_PROGRAM_CLASS);
        if (!name || std::getenv(variable) != nullptr)
            return;
        set_ = true;
        ::setenv(variable, resource::utf16_to_utf8(*name).c_str(), 1);
    }
    ~ProgramWindowClass() {
        if (set_)
            ::unsetenv(variable);
    }
    ProgramWindowClass(const ProgramWindowClass &) = delete;
    ProgramWindowClass &operator=(const ProgramWindowClass &) = delete;

  private:
    static constexpr const char *variable = "SDL_VIDEO_X11_WMCLASS";
    bool set_ = false;
};

// Xlib's handler for a lost display connection: it reports and exits, and the exit handlers
// then close SDL, whose teardown waits on the dead connection for ever. Noting the loss first
// lets the close leave SDL alone, so the program ends as it would with its display gone.
using XIOErrorHandler = int (*)(void *display);
using XSetIOErrorHandlerFunction = XIOErrorHandler (*)(XIOErrorHandler);
std::atomic<bool> display_lost{false};
XIOErrorHandler xlib_io_error_handler = nullptr;

int note_display_lost(void *display) {
    display_lost = true;
    return xlib_io_error_handler != nullptr ? xlib_io_error_handler(display) : 0;
}

// libX11 is in the process when SDL drives an X server (SDL links it); nothing to do otherwise.
void watch_for_lost_display() {
    const char *driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr || std::strcmp(driver, "x11") != 0)
        return;
    const auto set_handler =
        reinterpret_cast<XSetIOErrorHandlerFunction>(dlsym(RTLD_DEFAULT, "XSetIOErrorHandler"));
    if (set_handler != nullptr)
        xlib_io_error_handler = set_handler(note_display_lost);
}

bool sdl_open() {
    // SDL would turn SIGINT and SIGTERM into a quit event that no window asked for, and the
    // program would go on running: they end it, as they end any program.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    // Every pixel is drawn by qxwin: the window's surface (on X11 shared memory) shows a finished
    // frame with one copy. Left to itself, or to the environment, SDL would first try OpenGL for
    // that surface and load the whole GPU stack (with Mesa's software rasteriser, tens of MB).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
    {
        const ProgramWindowClass window_class;
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
            return false;
    }
    Sdl &s = self();
    s.scale = choose_scale();
    s.wake_event = SDL_RegisterEvents(2);
    s.flash_end_event = s.wake_event + 1;
    watch_for_lost_display();
    SDL_StartTextInput();
    const SDL_Keymod mods = SDL_GetModState();
    user::input_sync_toggles((mods & KMOD_CAPS) != 0, (mods & KMOD_NUM) != 0);
    return true;
}

void sdl_close() {
    if (display_lost)
        return; // the host is gone, and with it what SDL would release
    if (self().audio != 0)
        SDL_CloseAudioDevice(self().audio);
    SDL_Quit();
}

SIZE sdl_screen_size() {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return SIZE{800, 600};
    return SIZE{bounds.w / self().scale, bounds.h / self().scale};
}

// A window larger than the screen in its scaled pixels keeps its top left, and with it its
// title, on the screen; one that fits is moved onto it whole.
void keep_on_screen(int &x, int &y, int width, int height) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(0, &bounds) != 0)
        return;
    x = std::max(bounds.x, std::min(x, bounds.x + bounds.w - width));
    y = std::max(bounds.y, std::min(y, bounds.y + bounds.h - height));
}

// Puts the client area where qxwin has it, asking the host only for what changed and never
// waiting for its answer: a window manager answers a configure request, even one that changes
// nothing, when it gets to it, and SDL's own calls wait for that (about 100 ms under openbox).
void place(const HostWindow &w) {
    SdlWindow *n = native(w);
    if (n == nullptr || w.minimized || w.size.cx <= 0 || w.size.cy <= 0)
        return;
    const int scale = self().scale;
    const int width = static_cast<int>(w.size.cx) * scale;
    const int height = static_cast<int>(w.size.cy) * scale;
    int x = static_cast<int>(w.origin.x) * scale;
    int y = static_cast<int>(w.origin.y) * scale;
    keep_on_screen(x, y, width, height);
    if (width != n->placed.w || height != n->placed.h) {
        if (!x11_resize_window(n->window, width, height))
            SDL_SetWindowSize(n->window, width, height);
        n->placed.w = width;
        n->placed.h = height;
    }
    if (x != n->placed.x || y != n->placed.y) {
        if (x11_move_window(n->window, x, y))
            n->moves_asked.push_back(SDL_Point{x, y});
        else
            SDL_SetWindowPosition(n->window, x, y);
        n->placed.x = x;
        n->placed.y = y;
    }
}

// The class icon, when it is one of the program's own, for the window manager.
void sdl_window_icon(const HostWindow &w) {
    SdlWindow *n = native(w);
    const resource::IconImage *icon = user::host_window_icon(w.handle);
    if (n == nullptr || icon == nullptr)
        return;
    // SDL only reads the pixels of a surface it is given for the icon.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t *>(icon->color.data()), icon->width, icon->height, 32, icon->width * 4,
        SDL_PIXELFORMAT_ARGB8888);
    if (surface != nullptr) {
        SDL_SetWindowIcon(n->window, surface);
        SDL_FreeSurface(surface);
    }
}

// Dialog boxes and message boxes are dialogs to the window manager too; an owned window stays
// with its owner; the frame offers what the window's style has.
void set_window_hints(const HostWindow &w, const SdlWindow &n) {
    if (!w.captioned)
        return;
    X11WindowHints hints;
    hints.dialog = w.kind == HostWindowKind::dialog;
    hints.close_box = w.close_box;
    hints.minimize_box = w.minimize_box;
    if (const auto owner = self().windows.find(w.owner); owner != self().windows.end())
        hints.owner = owner->second->window; // null while the owner was never shown
    x11_set_window_hints(n.window, hints);
}

// The host window is made when the window is first shown, at its size and place then, so that
// showing it asks nothing more of the window manager: a program sizes its main window between
// creating and showing it, and a host window resized before it is mapped keeps, under a window
// manager, a drawing buffer of its first size for a while, which shows every frame shifted by
// the difference.
void sdl_window_create(const HostWindow &w) {
    auto *n = new SdlWindow;
    w.native = n;
    self().windows[w.handle] = n;
}

bool realise(const HostWindow &w) {
    auto *n = static_cast<SdlWindow *>(w.native);
    if (n == nullptr)
        return false;
    if (n->window != nullptr)
        return true;
    const SIZE size = w.size;
    const std::string title = user::host_window_title_utf8(w.handle);
    Uint32 flags = SDL_WINDOW_HIDDEN;
    if (w.topmost)
        flags |= SDL_WINDOW_ALWAYS_ON_TOP;
    if (!w.captioned)
        flags |= SDL_WINDOW_BORDERLESS;
    const int scale = self().scale;
    int x = static_cast<int>(w.origin.x) * scale;
    int y = static_cast<int>(w.origin.y) * scale;
    const int width = std::max(1, static_cast<int>(size.cx) * scale);
    const int height = std::max(1, static_cast<int>(size.cy) * scale);
    keep_on_screen(x, y, width, height);
    n->window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
    if (n->window == nullptr) {
        std::fprintf(stderr, "qxwin: SDL could not make a window: %s\n", SDL_GetError());
        return false;
    }
    n->placed = SDL_Rect{x, y, width, height};
    SDL_SetWindowData(n->window, "qxwin", w.handle);
    x11_keep_client_in_place(n->window);
    x11_set_legacy_title(n->window, title.c_str());
    set_window_hints(w, *n);
    sdl_window_icon(w);
    return true;
}

void sdl_window_destroy(const HostWindow &w) {
    auto *n = static_cast<SdlWindow *>(w.native);
    if (n == nullptr)
        return;
    if (n->window != nullptr)
        SDL_DestroyWindow(n->window);
    self().windows.erase(w.handle);
    delete n;
    w.native = nullptr;
}

void sdl_window_show(const HostWindow &w, bool raise) {
    if (w.visible && !realise(w))
        return;
    SdlWindow *n = native(w);
    if (n == nullptr)
        return; // hidden, and never shown yet
    if (!w.visible) {
        SDL_HideWindow(n->window);
        return;
    }
    SDL_ShowWindow(n->window);
    if (w.minimized) {
        SDL_MinimizeWindow(n->window);
        return;
    }
    if ((SDL_GetWindowFlags(n->window) & SDL_WINDOW_MINIMIZED) != 0)
        SDL_RestoreWindow(n->window);
    place(w);
    if (raise)
        SDL_RaiseWindow(n->window);
    user::host_window_exposed(w.handle);
}

// Without a window manager nobody gives the keyboard to the window under a dialog that closes,
// and a window manager may give it to another program: a window that this program activates
// while one of its windows has the keyboard takes it over (and asks the window manager too).
void sdl_window_activate(const HostWindow &w) {
    SdlWindow *n = native(w);
    if (n == nullptr || !w.visible || w.minimized)
        return;
    SDL_Window *keyboard = SDL_GetKeyboardFocus();
    if (keyboard == nullptr || keyboard == n->window)
        return;
    SDL_RaiseWindow(n->window);
    SDL_SetWindowInputFocus(n->window);
}

void sdl_window_geometry(const HostWindow &w) {
    place(w);
    user::host_window_exposed(w.handle);
}

void sdl_window_title(const HostWindow &w) {
    if (SdlWindow *n = native(w)) {
        const std::string title = user::host_window_title_utf8(w.handle);
        SDL_SetWindowTitle(n->window, title.c_str());
        x11_set_legacy_title(n->window, title.c_str());
    }
}

void sdl_window_topmost(const HostWindow &w) {
    if (SdlWindow *n = native(w))
        SDL_SetWindowAlwaysOnTop(n->window, w.topmost ? SDL_TRUE : SDL_FALSE);
}

// Whether a surface holds 0x00RRGGBB words, as the client pixels do.
bool holds_xrgb(const SDL_Surface &surface) {
    const SDL_PixelFormat &f = *surface.format;
    return f.BytesPerPixel == 4 && f.Rmask == 0xff0000 && f.Gmask == 0xff00 && f.Bmask == 0xff;
}

// Each client pixel of the area becomes a scale × scale square: a row is widened once and then
// repeated.
void copy_scaled(const HostPixels &px, const SDL_Rect &area, int scale, SDL_Surface &surface) {
    const int right = std::min(area.x + area.w, surface.w / scale);
    const int bottom = std::min(area.y + area.h, surface.h / scale);
    if (right <= area.x)
        return;
    const size_t row_bytes = static_cast<size_t>(right - area.x) * static_cast<size_t>(scale) * 4;
    auto *target = static_cast<uint8_t *>(surface.pixels) +
                   static_cast<ptrdiff_t>(area.y) * scale * surface.pitch +
                   static_cast<ptrdiff_t>(area.x) * scale * 4;
    for (int y = area.y; y < bottom; ++y) {
        const uint32_t *from = px.pixels.data() + static_cast<size_t>(y) * px.width + area.x;
        auto *first = reinterpret_cast<uint32_t *>(target);
        if (scale == 1) {
            std::memcpy(first, from, row_bytes);
        } else {
            for (int x = 0; x < right - area.x; ++x)
                std::fill_n(first + static_cast<ptrdiff_t>(x) * scale, scale, from[x]);
        }
        target += surface.pitch;
        for (int repeat = 1; repeat < scale; ++repeat, target += surface.pitch)
            std::memcpy(target, first, row_bytes);
    }
}

// The parts of a frame that differ from what the surface shows (the frame put there before,
// each pixel a scale × scale square), in client pixels: one rectangle for each run of changed
// rows, as wide as the changes in it. A keystroke in a lesson changes a cell and a hint line,
// and the host then copies those, not the whole window.
std::vector<SDL_Rect> changed_areas(const HostPixels &frame, const SDL_Surface &surface,
                                    int scale) {
    const int width = std::min(frame.width, surface.w / scale);
    const int height = std::min(frame.height, surface.h / scale);
    std::vector<SDL_Rect> areas;
    int band_top = -1, left = width, right = 0;
    auto close_band = [&](int y) {
        if (band_top >= 0)
            areas.push_back(SDL_Rect{left, band_top, right - left, y - band_top});
        band_top = -1;
        left = width;
        right = 0;
    };
    for (int y = 0; y < height; ++y) {
        const auto *was =
            reinterpret_cast<const uint32_t *>(static_cast<const uint8_t *>(surface.pixels) +
                                               static_cast<ptrdiff_t>(y) * scale * surface.pitch);
        const uint32_t *is = frame.pixels.data() + static_cast<size_t>(y) * frame.width;
        const auto same = [&](int x) { return was[static_cast<ptrdiff_t>(x) * scale] == is[x]; };
        bool unchanged = scale != 1 || std::memcmp(was, is, static_cast<size_t>(width) * 4) == 0;
        for (int x = 0; scale != 1 && unchanged && x < width; ++x)
            unchanged = same(x);
        if (unchanged) {
            close_band(y);
            continue;
        }
        int first = 0, last = width - 1;
        while (same(first))
            ++first;
        while (same(last))
            --last;
        if (band_top < 0)
            band_top = y;
        left = std::min(left, first);
        right = std::max(right, last + 1);
    }
    close_band(height);
    return areas;
}

// A surface of another layout (a 16-bit display) gets the frame converted and stretched by SDL.
void convert_scaled(const HostPixels &px, SDL_Surface &surface) {
    SDL_Surface *frame =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t *>(px.pixels.data()), px.width,
                                           px.height, 32, px.width * 4, SDL_PIXELFORMAT_RGB888);
    if (frame == nullptr)
        return;
    SDL_Rect whole{0, 0, px.width * self().scale, px.height * self().scale};
    SDL_BlitScaled(frame, nullptr, &surface, &whole);
    SDL_FreeSurface(frame);
}

void sdl_present(const HostWindow &w) {
    SdlWindow *n = native(w);
    const HostPixels &px = w.pixels;
    if (n == nullptr || px.width <= 0 || px.height <= 0)
        return;
    // A flash shows the frame inverted.
    std::vector<uint32_t> inverted;
    HostPixels shown = px;
    if (n->flashing) {
        inverted.assign(px.pixels.begin(), px.pixels.end());
        for (uint32_t &p : inverted)
            p ^= 0x00FFFFFF;
        shown.pixels = inverted;
    }
    SDL_Surface *surface = SDL_GetWindowSurface(n->window);
    if (surface == nullptr)
        return;
    if (!holds_xrgb(*surface) || SDL_MUSTLOCK(surface) != 0) {
        convert_scaled(shown, *surface);
        SDL_UpdateWindowSurface(n->window);
        n->shown_surface = nullptr;
        return;
    }
    // The surface holds the frame put there last, which the host shows, until the host loses
    // it or makes a new surface.
    const int scale = self().scale;
    const std::vector<SDL_Rect> areas =
        surface == n->shown_surface
            ? changed_areas(shown, *surface, scale)
            : std::vector<SDL_Rect>{SDL_Rect{0, 0, shown.width, shown.height}};
    n->shown_surface = surface;
    if (areas.empty())
        return;
    std::vector<SDL_Rect> host_areas;
    for (const SDL_Rect &a : areas) {
        copy_scaled(shown, a, scale, *surface);
        host_areas.push_back(SDL_Rect{a.x * scale, a.y * scale, a.w * scale, a.h * scale});
    }
    SDL_UpdateWindowSurfaceRects(n->window, host_areas.data(), static_cast<int>(host_areas.size()));
}

UINT virtual_key(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z)
        return static_cast<UINT>('A' + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<UINT>('0' + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12)
        return static_cast<UINT>(VK_F1 + (k - SDLK_F1));
    if (k >= SDLK_KP_1 && k <= SDLK_KP_9)
        return static_cast<UINT>(VK_NUMPAD1 + (k - SDLK_KP_1));
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return VK_RETURN;
    case SDLK_ESCAPE:
        return VK_ESCAPE;
    case SDLK_TAB:
        return VK_TAB;
    case SDLK_BACKSPACE:
        return VK_BACK;
    case SDLK_SPACE:
        return VK_SPACE;
    case SDLK_LEFT:
        return VK_LEFT;
    case SDLK_RIGHT:
        return VK_RIGHT;
    case SDLK_UP:
        return VK_UP;
    case SDLK_DOWN:
        return VK_DOWN;
    case SDLK_HOME:
        return VK_HOME;
    case SDLK_END:
        return VK_END;
    case SDLK_PAGEUP:
        return VK_PRIOR;
    case SDLK_PAGEDOWN:
        return VK_NEXT;
    case SDLK_INSERT:
        return VK_INSERT;
    case SDLK_DELETE:
        return VK_DELETE;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return VK_CONTROL;
    case SDLK_LALT:
    case SDLK_RALT:
        return VK_MENU;
    case SDLK_CAPSLOCK:
        return VK_CAPITAL;
    case SDLK_NUMLOCKCLEAR:
        return VK_NUMLOCK;
    case SDLK_KP_0:
        return VK_NUMPAD0;
    case SDLK_KP_PERIOD:
        return VK_DECIMAL;
    case SDLK_KP_PLUS:
        return VK_ADD;
    case SDLK_KP_MINUS:
        return VK_SUBTRACT;
    case SDLK_KP_MULTIPLY:
        return VK_MULTIPLY;
    case SDLK_KP_DIVIDE:
        return VK_DIVIDE;
    case SDLK_SEMICOLON:
        return VK_OEM_1;
    case SDLK_EQUALS:
        return VK_OEM_PLUS;
    case SDLK_COMMA:
        return VK_OEM_COMMA;
    case SDLK_MINUS:
        return VK_OEM_MINUS;
    case SDLK_PERIOD:
        return VK_OEM_PERIOD;
    case SDLK_SLASH:
        return VK_OEM_2;
    case SDLK_BACKQUOTE:
        return VK_OEM_3;
    case SDLK_LEFTBRACKET:
        return VK_OEM_4;
    case SDLK_BACKSLASH:
        return VK_OEM_5;
    case SDLK_RIGHTBRACKET:
        return VK_OEM_6;
    case SDLK_QUOTE:
        return VK_OEM_7;
    default:
        return 0;
    }
}

// Keys whose text SDL delivers as text input of its own (while text input is on).
bool makes_text(SDL_Keycode k, Uint16 mods) {
    if ((mods & (KMOD_CTRL | KMOD_ALT)) != 0 || SDL_IsTextInputActive() == SDL_FALSE)
        return false;
    return (k >= SDLK_SPACE && k <= SDLK_z) || (k >= SDLK_KP_DIVIDE && k <= SDLK_KP_PERIOD);
}

// The window's handle, or null for a window that is not (or no longer) one of ours.
HWND window_of(Uint32 id) {
    SDL_Window *sw = SDL_GetWindowFromID(id);
    if (sw == nullptr)
        return nullptr;
    return static_cast<HWND>(SDL_GetWindowData(sw, "qxwin"));
}

void handle_key(const SDL_Event &e) {
    user::input_sync_toggles((e.key.keysym.mod & KMOD_CAPS) != 0,
                             (e.key.keysym.mod & KMOD_NUM) != 0);
    const UINT vk = virtual_key(e.key.keysym.sym);
    if (vk != 0)
        user::input_key(vk, e.type == SDL_KEYDOWN, makes_text(e.key.keysym.sym, e.key.keysym.mod),
                        static_cast<UINT>(e.key.keysym.scancode));
}

void handle_window_event(const SDL_WindowEvent &e) {
    const HWND w = window_of(e.windowID);
    if (w == nullptr)
        return;
    const int scale = self().scale;
    const auto known = self().windows.find(w);
    SdlWindow *n = known != self().windows.end() ? known->second : nullptr;
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE:
        user::input_close_request(w);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        if (n != nullptr)
            n->shown_surface = nullptr; // the host lost what it showed: the next frame goes whole
        user::host_window_exposed(w);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        user::host_window_focused(w);
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        user::host_window_minimized(w);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        user::host_window_restored(w);
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (n != nullptr) {
            if (n->overtaken_answer(e.data1, e.data2))
                break;
            n->placed.x = e.data1;
            n->placed.y = e.data2;
        }
        user::host_window_moved(w, POINT{e.data1 / scale, e.data2 / scale});
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // The host has the new size now: its surface is made anew for the next frame.
        if (n != nullptr) {
            n->placed.w = e.data1;
            n->placed.h = e.data2;
            n->shown_surface = nullptr;
        }
        user::host_window_exposed(w);
        break;
    default:
        break;
    }
}

void handle(const SDL_Event &e) {
    Sdl &s = self();
    const int scale = s.scale;
    if (e.type == s.flash_end_event) {
        const HWND top = window_of(e.user.windowID);
        if (const auto n = s.windows.find(top); n != s.windows.end())
            n->second->flashing = false;
        user::host_window_exposed(top);
        return;
    }
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // SDL hands over the keys the input method let through as they come, but what the
        // method commits only after every key that is waiting: a key pressed just after the
        // key that commits (Enter or F5 after the last root and Space) would overtake the
        // committed text. While text is being composed, keys wait until the events at hand
        // have been handled, committed text included.
        if (s.composing || !s.held.empty())
            s.held.push_back(e);
        else
            handle_key(e);
        break;
    case SDL_TEXTEDITING:
        s.composing = e.edit.text[0] != '\0';
        break;
    case SDL_TEXTINPUT:
        s.composing = false;
        user::input_text_utf8(e.text.text);
        break;
    case SDL_MOUSEMOTION:
        if (const HWND w = window_of(e.motion.windowID))
            user::input_mouse_move(w, e.motion.x / scale, e.motion.y / scale);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = e.button.button == SDL_BUTTON_LEFT     ? 0
                           : e.button.button == SDL_BUTTON_RIGHT  ? 1
                           : e.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        if (const HWND w = window_of(e.button.windowID); w != nullptr && button >= 0)
            user::input_mouse_button(w, e.button.x / scale, e.button.y / scale, button,
                                     e.type == SDL_MOUSEBUTTONDOWN);
        break;
    }
    case SDL_WINDOWEVENT:
        handle_window_event(e.window);
        break;
    default:
        break;
    }
}

// Text input follows the window with the keyboard: while it has no input context, the host's
// input method is not asked (SDL then hands over plain keys), and its keys make their own text.
void sync_text_input() {
    const bool wanted = user::input_context_wanted();
    if (wanted == (SDL_IsTextInputActive() == SDL_TRUE))
        return;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void sdl_wait(int timeout_ms) {
    sync_text_input();
    SDL_Event e;
    bool got = false;
    if (timeout_ms == 0)
        got = SDL_PollEvent(&e) != 0;
    else if (timeout_ms < 0)
        got = SDL_WaitEvent(&e) != 0;
    else
        got = SDL_WaitEventTimeout(&e, timeout_ms) != 0;
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e) != 0;
    }
    std::vector<SDL_Event> held;
    held.swap(self().held);
    for (const SDL_Event &k : held)
        handle_key(k);
}

void sdl_wake() {
    SDL_Event e{};
    e.type = self().wake_event;
    SDL_PushEvent(&e);
}

// How long a seen beep shows the window inverted.
constexpr Uint32 flash_ms = 150;

Uint32 post_flash_end(Uint32, void *window_id) {
    SDL_Event e{};
    e.type = self().flash_end_event;
    e.user.windowID = static_cast<Uint32>(reinterpret_cast<uintptr_t>(window_id));
    SDL_PushEvent(&e);
    return 0; // once
}

void sdl_flash(const HostWindow &w) {
    SdlWindow *n = native(w);
    if (n == nullptr || n->flashing)
        return;
    n->flashing = true;
    user::host_window_exposed(w.handle);
    const uintptr_t id = SDL_GetWindowID(n->window);
    SDL_AddTimer(flash_ms, post_flash_end, reinterpret_cast<void *>(id));
}

// ALSA reports a missing sound card on standard error from inside SDL's audio start; a program
// without a sound device says nothing of it (its beeps can be seen instead). SDL loads ALSA
// itself, so it is loaded here first and told to keep its errors to itself.
using SndLibErrorHandler = void (*)(const char *, int, const char *, int, const char *, ...);
void quiet_handler(const char *, int, const char *, int, const char *, ...) {}

void quiet_alsa() {
    void *alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (alsa == nullptr)
        return;
    using SetHandler = int (*)(SndLibErrorHandler);
    if (const auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(quiet_handler);
    // Kept loaded: SDL opens the same library and the handler must stay.
}

bool sdl_beep() {
    Sdl &s = self();
    if (!s.audio_tried) {
        s.audio_tried = true;
        quiet_alsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec want{};
            want.freq = 22050;
            want.format = AUDIO_S16SYS;
            want.channels = 1;
            want.samples = 512;
            s.audio = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        }
    }
    if (s.audio == 0)
        return false; // without a sound device the beep can only be seen
    // 120 ms of a soft 880 Hz square wave.
    std::vector<int16_t> tone(22050 * 12 / 100);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<int16_t>(((i * 880 * 2 / 22050) % 2) != 0 ? 3000 : -3000);
    SDL_QueueAudio(s.audio, tone.data(), static_cast<Uint32>(tone.size() * sizeof(int16_t)));
    SDL_PauseAudioDevice(s.audio, 0);
    return true;
}

// The input method opens its windows under the caret's box (above it when there is no room
// below); SDL places the box in the window that has the keyboard.
void sdl_text_area(const HostWindow &, const RECT *area) {
    const int scale = self().scale;
    SDL_Rect r{0, 0, 0, 0};
    if (area != nullptr)
        r = SDL_Rect{static_cast<int>(area->left) * scale, static_cast<int>(area->top) * scale,
                     static_cast<int>(area->right - area->left) * scale,
                     static_cast<int>(area->bottom - area->top) * scale};
    SDL_SetTextInputRect(&r);
}

// The desktop's clipboard (on X11 the CLIPBOARD selection), which SDL reads and writes as UTF-8.
bool sdl_clipboard_text(std::string &utf8) {
    if (SDL_HasClipboardText() != SDL_TRUE)
        return false;
    char *text = SDL_GetClipboardText();
    if (text == nullptr)
        return false;
    utf8 = text;
    SDL_free(text);
    return !utf8.empty();
}

bool sdl_set_clipboard_text(const std::string &utf8) {
    return SDL_SetClipboardText(utf8.c_str()) == 0;
}

// The pointer asked of the host: a window just shown under a pointer at rest has heard of no
// mouse input yet.
bool sdl_cursor_position(POINT &screen) {
    int x = 0, y = 0;
    SDL_GetGlobalMouseState(&x, &y);
    screen = POINT{x / self().scale, y / self().scale};
    return true;
}

} // namespace

const Backend sdl_backend = {
    "sdl",
    true,
    sdl_open,
    sdl_close,
    sdl_screen_size,
    sdl_window_create,
    sdl_window_destroy,
    sdl_window_show,
    sdl_window_activate,
    sdl_window_geometry,
    sdl_window_title,
    sdl_window_topmost,
    sdl_window_icon,
    sdl_present,
    sdl_wait,
    sdl_wake,
    sdl_beep,
    sdl_text_area,
    sdl_flash,
    sdl_clipboard_text,
    sdl_set_clipboard_text,
    sdl_cursor_position,
};

} // namespace qx::backend
