// window.cpp - creating and destroying windows, the default window procedure, window text and
// data, window and client rectangles, and the system metrics.

#include "user/user_private.h"
#include "user/window_class.h"
#include "user/painting.h"
#include "backend/backend.h"
#include "ipc/handle_registry.h"
#include "ipc/peer.h"
#include "kernel/codepage.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace qx::user {

State &state() {
    static State instance;
    return instance;
}

namespace {

// Handles carry 1 in their upper 16 bits; lookups use the low 16 bits alone, so a handle
// written with or without its upper bits names the same window.
constexpr uintptr_t handle_upper = 0x10000;

} // namespace

HWND make_handle(uint16_t number) {
    return reinterpret_cast<HWND>(handle_upper | number);
}

namespace {

uint16_t local_number() {
    // Used only when the runtime folder cannot be had: unique within this process.
    static uint16_t next = 2;
    State &s = state();
    for (int tries = 0; tries < 0xFFFC; ++tries) {
        const uint16_t n = next;
        next = static_cast<uint16_t>(next >= 0xFFFD ? 2 : next + 1);
        if (s.windows.count(n) == 0)
            return n;
    }
    return 0;
}

void link_window(Window &w) {
    State &s = state();
    if (w.parent != nullptr) {
        if (Window *p = window_get(w.parent))
            p->children.push_back(w.handle);
    } else {
        // A new window enters above the others, below the topmost band unless it is topmost.
        auto it = s.top_levels.end();
        if ((w.ex_style & WS_EX_TOPMOST) == 0)
            it = std::find_if(s.top_levels.begin(), s.top_levels.end(), [](HWND h) {
                const Window *o = window_get(h);
                return o != nullptr && (o->ex_style & WS_EX_TOPMOST) != 0;
            });
        s.top_levels.insert(it, w.handle);
    }
}

void unlink_window(const Window &w) {
    State &s = state();
    auto drop = [&](std::vector<HWND> &list) {
        list.erase(std::remove(list.begin(), list.end(), w.handle), list.end());
    };
    if (w.parent != nullptr) {
        if (Window *p = window_get(w.parent))
            drop(p->children);
    } else {
        drop(s.top_levels);
    }
}

bool in_subtree(HWND root, HWND h) {
    for (Window *w = window_get(h); w != nullptr; w = window_get(w->parent))
        if (w->handle == root)
            return true;
    return false;
}

void send_destroy(HWND h) {
    window_send(h, WM_DESTROY, 0, 0);
    Window *w = window_get(h);
    if (w == nullptr)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children)
        if (window_get(c) != nullptr)
            send_destroy(c);
}

void free_window(HWND h) {
    Window *w = window_get(h);
    if (w == nullptr)
        return;
    const std::vector<HWND> children = w->children;
    for (HWND c : children)
        free_window(c);
    window_send(h, WM_NCDESTROY, 0, 0);
    w = window_get(h);
    if (w == nullptr)
        return;
    timer_kill_window(h);
    caret_forget_window(h);
    candidate_forget_window(h);
    queue_purge_window(h);
    paint_release_window_dcs(h);
    State &s = state();
    if (s.focus == h)
        s.focus = nullptr;
    if (s.active == h)
        s.active = nullptr;
    if (s.capture == h)
        s.capture = nullptr;
    host_tell(&backend::Backend::window_destroy, *w);
    unlink_window(*w);
    const uint16_t number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(h) & 0xFFFF);
    s.windows.erase(number);
    ipc::handle_release(number);
}

RECT default_rect(int x, int y, int width, int height) {
    const SIZE screen = backend::backend_current().screen_size();
    State &s = state();
    if (x == cw_usedefault) {
        const int step = 26 * (s.default_position_step++ % 8);
        x = step;
        y = step;
    }
    if (width == cw_usedefault) {
        width = screen.cx * 3 / 4;
        height = screen.cy * 3 / 4;
    }
    return RECT{x, y, x + width, y + height};
}

} // namespace

Window *window_get(HWND handle) {
    const auto number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handle) & 0xFFFF);
    if (number == 0)
        return nullptr;
    State &s = state();
    const auto it = s.windows.find(number);
    return it == s.windows.end() ? nullptr : it->second.get();
}

Window *window_top_level(Window *w) {
    while (w != nullptr && w->parent != nullptr)
        w = window_get(w->parent);
    return w;
}

// The frame of the classic metrics: a 3-pixel dialog frame around captioned windows without a
// sizing border, a 4-pixel sizing frame, a 1-pixel border, and a 19-pixel caption (18 plus the
// line under it).
Insets window_insets(DWORD style, DWORD ex_style) {
    Insets in;
    int frame = 0;
    if ((style & WS_THICKFRAME) != 0)
        frame = GetSystemMetrics(SM_CXFRAME);
    else if ((style & WS_DLGFRAME) != 0 || (ex_style & WS_EX_DLGMODALFRAME) != 0)
        frame = GetSystemMetrics(SM_CXDLGFRAME);
    else if ((style & WS_BORDER) != 0)
        frame = GetSystemMetrics(SM_CXBORDER);
    if ((ex_style & WS_EX_CLIENTEDGE) != 0)
        frame += 2;
    in.left = in.right = in.top = in.bottom = frame;
    if ((style & WS_CAPTION) == WS_CAPTION)
        in.top += GetSystemMetrics(SM_CYCAPTION);
    return in;
}

SIZE window_client_size(const Window &w) {
    if (w.minimized)
        return SIZE{0, 0};
    const Insets in = window_insets(w.style, w.ex_style);
    const LONG cx = std::max<LONG>(0, w.rect.right - w.rect.left - in.left - in.right);
    const LONG cy = std::max<LONG>(0, w.rect.bottom - w.rect.top - in.top - in.bottom);
    return SIZE{cx, cy};
}

POINT window_client_origin(const Window &w) {
    const Insets in = window_insets(w.style, w.ex_style);
    POINT p{w.rect.left + in.left, w.rect.top + in.top};
    if (w.parent != nullptr)
        if (const Window *parent = window_get(w.parent)) {
            const POINT po = window_client_origin(*parent);
            p.x += po.x;
            p.y += po.y;
        }
    return p;
}

bool window_is_visible(const Window &w) {
    for (const Window *p = &w; p != nullptr; p = window_get(p->parent))
        if ((p->style & WS_VISIBLE) == 0)
            return false;
    return true;
}

LRESULT window_send(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = window_get(handle);
    if (w == nullptr || w->proc == nullptr)
        return 0;
    return w->proc(w->handle, message, wParam, lParam);
}

void window_resize_pixels(Window &w) {
    if (w.parent != nullptr || !w.pixels || w.open_dcs > 0)
        return;
    const SIZE size = window_client_size(w);
    gdi::WindowPixels &px = *w.pixels;
    if (px.width == size.cx && px.height == size.cy)
        return;
    // Keep the overlapping picture; the rest starts black until painted.
    std::vector<uint32_t> fresh(static_cast<size_t>(size.cx) * static_cast<size_t>(size.cy), 0);
    const int rows = std::min(px.height, static_cast<int>(size.cy));
    const int cols = std::min(px.width, static_cast<int>(size.cx));
    for (int y = 0; y < rows; ++y)
        std::memcpy(&fresh[static_cast<size_t>(y) * static_cast<size_t>(size.cx)],
                    &px.pixels[static_cast<size_t>(y) * static_cast<size_t>(px.width)],
                    static_cast<size_t>(cols) * sizeof(uint32_t));
    px.width = size.cx;
    px.height = size.cy;
    px.pixels.swap(fresh);
}

std::string window_title_utf8(const Window &w) {
    return kernel::cp950_to_utf8(w.text);
}

bool rects_equal(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool foreign_styles(HWND handle, DWORD &style, DWORD &ex_style) {
    const auto number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handle) & 0xFFFF);
    if (number == 0 || ipc::runtime_folder().empty())
        return false;
    const pid_t pid = ipc::handle_owner(number);
    return pid != 0 && pid != getpid() && ipc::peer_window_styles(pid, number, style, ex_style);
}

} // namespace qx::user

using namespace qx::user;
namespace backend = qx::backend;
namespace ipc = qx::ipc;

HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x,
                            int y, int width, int height, HWND parent, HMENU menu,
                            HINSTANCE instance, LPVOID param) {
    const auto cls = class_find(className);
    if (!cls) {
        SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    const bool child = (style & WS_CHILD) != 0;
    if ((child || parent != nullptr) && window_get(parent) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    State &s = state();

    uint16_t number = ipc::runtime_folder().empty() ? 0 : ipc::handle_allocate();
    if (number == 0 || s.windows.count(number) != 0)
        number = local_number();
    if (number == 0)
        return nullptr;
    ipc::peer_start();
    // Windows still there when the process exits give their numbers back.
    static const bool release_at_exit = [] {
        std::atexit([] {
            for (const auto &[n, window] : state().windows)
                ipc::handle_release(n);
        });
        return true;
    }();
    (void)release_at_exit;

    auto owned = std::make_unique<Window>();
    Window &w = *owned;
    w.handle = make_handle(number);
    w.window_class = cls;
    w.proc = cls->proc;
    // Overlapped windows always have a caption; the visible bit is set by showing below.
    if (!child && (style & WS_POPUP) == 0)
        style |= WS_CAPTION | WS_CLIPSIBLINGS;
    w.style = style & ~static_cast<DWORD>(WS_VISIBLE);
    w.ex_style = exStyle;
    w.instance = instance;
    if (child) {
        w.parent = window_get(parent)->handle;
        w.id = reinterpret_cast<LONG_PTR>(menu);
    } else if (Window *owner = window_top_level(window_get(parent))) {
        w.owner = owner->handle;
    }
    w.extra.assign(static_cast<size_t>(cls->window_extra), 0);
    if (windowName != nullptr && !is_int_resource(windowName))
        w.text = windowName;
    if (child) {
        if (x == cw_usedefault)
            x = y = 0;
        if (width == cw_usedefault)
            width = height = 0;
        w.rect = RECT{x, y, x + std::max(0, width), y + std::max(0, height)};
    } else {
        w.rect = default_rect(x, y, width, height);
    }
    w.restore_rect = w.rect;
    w.pixels = std::make_shared<qx::gdi::WindowPixels>();
    s.windows.emplace(number, std::move(owned));
    link_window(w);
    if (!child) {
        window_resize_pixels(w);
        host_tell(&backend::Backend::window_create, w);
    }
    HWND h = w.handle;

    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parent;
    cs.cy = static_cast<int>(w.rect.bottom - w.rect.top);
    cs.cx = static_cast<int>(w.rect.right - w.rect.left);
    cs.y = static_cast<int>(w.rect.top);
    cs.x = static_cast<int>(w.rect.left);
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = exStyle;

    if (window_send(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) == 0) {
        DestroyWindow(h);
        return nullptr;
    }
    if (window_get(h) == nullptr)
        return nullptr;
    if (window_send(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    Window *made = window_get(h);
    if (made == nullptr)
        return nullptr;
    const SIZE client = window_client_size(*made);
    const Insets in = window_insets(made->style, made->ex_style);
    window_send(h, WM_SIZE, SIZE_RESTORED, pack_lparam(client.cx, client.cy));
    made = window_get(h);
    if (made == nullptr)
        return nullptr;
    window_send(h, WM_MOVE, 0, pack_lparam(made->rect.left + in.left, made->rect.top + in.top));
    made = window_get(h);
    if (made == nullptr)
        return nullptr;
    if (child && (exStyle & WS_EX_NOPARENTNOTIFY) == 0)
        window_send(made->parent, WM_PARENTNOTIFY, pack_wparam(WM_CREATE, made->id),
                    reinterpret_cast<LPARAM>(h));
    if ((style & WS_VISIBLE) != 0 && window_get(h) != nullptr) {
        const int command = (style & WS_MINIMIZE) != 0   ? SW_SHOWMINIMIZED
                            : (style & WS_MAXIMIZE) != 0 ? SW_SHOWMAXIMIZED
                                                         : SW_SHOW;
        ShowWindow(h, command);
    }
    return window_get(h) != nullptr ? h : nullptr;
}

BOOL WINAPI DestroyWindow(HWND handle) {
    Window *w = window_get(handle);
    if (w == nullptr) {
        // Another process's window cannot be destroyed from here, as on Windows.
        SetLastError(IsWindow(handle) ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (w->destroying)
        return TRUE;
    HWND h = w->handle;
    State &s = state();

    // Owned windows go first, then the window and its children.
    std::vector<HWND> owned;
    for (HWND top : s.top_levels)
        if (const Window *o = window_get(top); o != nullptr && o->owner == h)
            owned.push_back(top);
    for (HWND o : owned)
        DestroyWindow(o);
    w = window_get(h);
    if (w == nullptr)
        return TRUE;
    w->destroying = true;

    if (w->parent != nullptr && (w->ex_style & WS_EX_NOPARENTNOTIFY) == 0)
        window_send(w->parent, WM_PARENTNOTIFY, pack_wparam(WM_DESTROY, w->id),
                    reinterpret_cast<LPARAM>(h));
    w = window_get(h);
    if (w == nullptr)
        return TRUE;
    if ((w->style & WS_VISIBLE) != 0)
        SetWindowPos(h, nullptr, 0, 0, 0, 0,
                     SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (s.active == h)
        window_deactivate_all();
    if (s.focus != nullptr && in_subtree(h, s.focus))
        s.focus = nullptr;
    if (s.capture != nullptr && in_subtree(h, s.capture))
        s.capture = nullptr;
    send_destroy(h);
    free_window(h);
    return TRUE;
}

LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND window, UINT message, WPARAM wParam,
                               LPARAM lParam) {
    return proc != nullptr ? proc(window, message, wParam, lParam) : 0;
}

LRESULT WINAPI DefWindowProcA(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    Window *w = window_get(handle);
    if (w == nullptr)
        return 0;
    switch (message) {
    case WM_NCCREATE: {
        const auto *cs = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        if (cs != nullptr && cs->lpszName != nullptr && !is_int_resource(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_CLOSE:
        DestroyWindow(handle);
        return 0;
    case WM_PAINT:
        paint_default(handle);
        return 0;
    case WM_ERASEBKGND:
        return paint_erase_background(handle, reinterpret_cast<HDC>(wParam));
    case WM_SETTEXT: {
        w->text = lParam != 0 ? reinterpret_cast<const char *>(lParam) : "";
        host_tell(&backend::Backend::window_title, *w);
        return TRUE;
    }
    case WM_GETTEXT: {
        if (wParam == 0 || lParam == 0)
            return 0;
        const size_t n = std::min(static_cast<size_t>(wParam) - 1, w->text.size());
        std::memcpy(reinterpret_cast<char *>(lParam), w->text.data(), n);
        reinterpret_cast<char *>(lParam)[n] = '\0';
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the top-level window, unless its class has no close command.
        if (wParam == VK_F4 && (high_word(lParam) & 0x2000) != 0) {
            Window *top = window_top_level(w);
            if (top != nullptr && (top->window_class->style & CS_NOCLOSE) == 0)
                PostMessageA(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_CLOSE:
            return window_send(handle, WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            ShowWindow(handle, SW_MINIMIZE);
            return 0;
        case SC_MAXIMIZE:
            ShowWindow(handle, SW_MAXIMIZE);
            return 0;
        case SC_RESTORE:
            ShowWindow(handle, SW_RESTORE);
            return 0;
        default:
            return 0;
        }
    case WM_ACTIVATE:
        if (low_word(wParam) != WA_INACTIVE && high_word(wParam) == 0)
            SetFocus(handle);
        return 0;
    case WM_MOUSEACTIVATE:
        return 1; // MA_ACTIVATE
    default:
        return 0;
    }
}

BOOL WINAPI IsWindow(HWND handle) {
    if (window_get(handle) != nullptr)
        return TRUE;
    const auto number = static_cast<uint16_t>(reinterpret_cast<uintptr_t>(handle) & 0xFFFF);
    return number != 0 && ipc::handle_owner(number) != 0;
}

BOOL WINAPI IsWindowVisible(HWND handle) {
    if (const Window *w = window_get(handle))
        return window_is_visible(*w);
    DWORD style = 0;
    DWORD ex_style = 0;
    return foreign_styles(handle, style, ex_style) && (style & WS_VISIBLE) != 0;
}

BOOL WINAPI IsIconic(HWND handle) {
    if (const Window *w = window_get(handle))
        return w->minimized;
    DWORD style = 0;
    DWORD ex_style = 0;
    return foreign_styles(handle, style, ex_style) && (style & WS_MINIMIZE) != 0;
}

BOOL WINAPI IsChild(HWND parent, HWND handle) {
    const Window *w = window_get(handle);
    const Window *p = window_get(parent);
    if (w == nullptr || p == nullptr)
        return FALSE;
    for (const Window *up = window_get(w->parent); up != nullptr; up = window_get(up->parent))
        if (up == p)
            return TRUE;
    return FALSE;
}

HWND WINAPI GetParent(HWND handle) {
    const Window *w = window_get(handle);
    if (w == nullptr)
        return nullptr;
    return w->parent != nullptr ? w->parent : w->owner;
}

BOOL WINAPI EnableWindow(HWND handle, BOOL enable) {
    Window *w = window_get(handle);
    if (w == nullptr)
        return FALSE;
    const BOOL was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable != FALSE && was_disabled) {
        w->style &= ~static_cast<DWORD>(WS_DISABLED);
        window_send(handle, WM_ENABLE, TRUE, 0);
    } else if (enable == FALSE && !was_disabled) {
        w->style |= WS_DISABLED;
        State &s = state();
        if (s.focus != nullptr && (s.focus == handle || IsChild(handle, s.focus)))
            SetFocus(nullptr);
        if (s.capture == w->handle)
            s.capture = nullptr;
        window_send(handle, WM_ENABLE, FALSE, 0);
    }
    return was_disabled;
}

BOOL WINAPI IsWindowEnabled(HWND handle) {
    const Window *w = window_get(handle);
    return w != nullptr && (w->style & WS_DISABLED) == 0;
}

BOOL WINAPI SetWindowTextA(HWND handle, LPCSTR text) {
    if (window_get(handle) == nullptr)
        return FALSE;
    return window_send(handle, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int WINAPI GetWindowTextA(HWND handle, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    if (window_get(handle) == nullptr)
        return 0;
    return static_cast<int>(window_send(handle, WM_GETTEXT, static_cast<WPARAM>(size),
                                        reinterpret_cast<LPARAM>(buffer)));
}

int WINAPI GetWindowTextLengthA(HWND handle) {
    if (window_get(handle) == nullptr)
        return 0;
    return static_cast<int>(window_send(handle, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND handle, int index) {
    const Window *w = window_get(handle);
    if (w == nullptr)
        return 0;
    switch (index) {
    case GWL_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWL_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWL_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>(w->parent != nullptr ? w->parent : w->owner);
    case GWL_ID:
        return w->id;
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(w->ex_style);
    case GWL_USERDATA:
        return w->user_data;
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            LONG_PTR value = 0;
            std::memcpy(&value, &w->extra[static_cast<size_t>(index)], sizeof value);
            return value;
        }
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND handle, int index, LONG_PTR value) {
    Window *w = window_get(handle);
    if (w == nullptr)
        return 0;
    const LONG_PTR previous = GetWindowLongPtrA(handle, index);
    switch (index) {
    case GWL_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWL_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWL_ID:
        w->id = value;
        break;
    case GWL_STYLE:
        w->style =
            (static_cast<DWORD>(value) & ~static_cast<DWORD>(WS_VISIBLE)) | (w->style & WS_VISIBLE);
        break;
    case GWL_EXSTYLE:
        w->ex_style = static_cast<DWORD>(value);
        break;
    case GWL_USERDATA:
        w->user_data = value;
        break;
    default:
        if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
            std::memcpy(&w->extra[static_cast<size_t>(index)], &value, sizeof value);
            break;
        }
        return 0;
    }
    return previous;
}

// The 32-bit forms: extra bytes are read as 32-bit values; handles and pointers are cut to
// their low 32 bits, which hold all of an instance handle.
LONG WINAPI GetWindowLongA(HWND handle, int index) {
    if ((index == GWL_STYLE || index == GWL_EXSTYLE) && window_get(handle) == nullptr) {
        // Another process's window: its styles can be read, as on Windows.
        DWORD style = 0;
        DWORD ex_style = 0;
        if (!foreign_styles(handle, style, ex_style)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        return static_cast<LONG>(index == GWL_STYLE ? style : ex_style);
    }
    if (index >= 0) {
        const Window *w = window_get(handle);
        if (w == nullptr || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_INDEX);
            return 0;
        }
        LONG value = 0;
        std::memcpy(&value, &w->extra[static_cast<size_t>(index)], sizeof value);
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrA(handle, index));
}

LONG WINAPI SetWindowLongA(HWND handle, int index, LONG value) {
    if (index >= 0) {
        Window *w = window_get(handle);
        if (w == nullptr || static_cast<size_t>(index) + sizeof(LONG) > w->extra.size()) {
            SetLastError(w == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_INVALID_INDEX);
            return 0;
        }
        LONG previous = 0;
        std::memcpy(&previous, &w->extra[static_cast<size_t>(index)], sizeof previous);
        std::memcpy(&w->extra[static_cast<size_t>(index)], &value, sizeof value);
        return previous;
    }
    if (index == GWL_WNDPROC || index == GWL_HINSTANCE)
        return 0; // a pointer does not fit: GWLP forms only
    return static_cast<LONG>(SetWindowLongPtrA(handle, index, value));
}

int WINAPI GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
        return static_cast<int>(backend::backend_current().screen_size().cx);
    case SM_CYSCREEN:
        return static_cast<int>(backend::backend_current().screen_size().cy);
    case SM_CYFULLSCREEN:
        return static_cast<int>(backend::backend_current().screen_size().cy) - 19;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 16;
    case SM_CYCAPTION:
    case SM_CYMENU:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSIZE:
    case SM_CYSIZE:
        return 18;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return 27;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    default:
        return 0;
    }
}

UINT WINAPI GetDoubleClickTime(void) {
    return 500;
}

BOOL WINAPI AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle) {
    if (rect == nullptr)
        return FALSE;
    const Insets in = window_insets(style, exStyle);
    rect->left -= in.left;
    rect->top -= in.top + (menu != FALSE ? GetSystemMetrics(SM_CYMENU) : 0);
    rect->right += in.right;
    rect->bottom += in.bottom;
    return TRUE;
}
