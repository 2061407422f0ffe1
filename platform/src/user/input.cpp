// input.cpp - keyboard and mouse input from the backends (and the test API) into the queue.
// Keys go to the focus window (to the active window as system keys when nothing has the
// focus), mouse messages to the window under the pointer or the capture. The key state that
// GetKeyState reports changes as the key messages are retrieved, as on Windows, so a program
// reading it while handling WM_CHAR sees the state of that moment. Input-method text arrives as
// UTF-8 and is delivered as Big5, one WM_CHAR per byte, lead byte first. The pointer is where
// the host says it is, else where the last mouse input put it.

#include "user/user_private.h"
#include "kernel/codepage.h"

#include <cstring>

namespace qx::user {
namespace {

std::array<BYTE, 256> &async_keys() {
    static std::array<BYTE, 256> keys{};
    return keys;
}

bool key_message(UINT m) {
    return m == WM_KEYDOWN || m == WM_KEYUP || m == WM_SYSKEYDOWN || m == WM_SYSKEYUP;
}

// The generic code a left or right modifier key also counts as.
int generic_of(int vk) {
    switch (vk) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        return VK_SHIFT;
    case VK_LCONTROL:
    case VK_RCONTROL:
        return VK_CONTROL;
    case VK_LMENU:
    case VK_RMENU:
        return VK_MENU;
    default:
        return vk;
    }
}

void press(std::array<BYTE, 256> &keys, int vk, bool down) {
    const auto i = static_cast<size_t>(vk & 0xFF);
    if (down) {
        if ((keys[i] & 0x80) == 0)
            keys[i] ^= 0x01;
        keys[i] |= 0x80;
    } else {
        keys[i] &= static_cast<BYTE>(~0x80);
    }
}

WPARAM mouse_flags() {
    const auto &k = async_keys();
    WPARAM f = 0;
    if ((k[VK_LBUTTON] & 0x80) != 0)
        f |= MK_LBUTTON;
    if ((k[VK_RBUTTON] & 0x80) != 0)
        f |= MK_RBUTTON;
    if ((k[VK_MBUTTON] & 0x80) != 0)
        f |= MK_MBUTTON;
    if ((k[VK_SHIFT] & 0x80) != 0)
        f |= MK_SHIFT;
    if ((k[VK_CONTROL] & 0x80) != 0)
        f |= MK_CONTROL;
    return f;
}

bool enabled_chain(const Window &w) {
    for (const Window *p = &w; p != nullptr; p = window_get(p->parent))
        if ((p->style & WS_DISABLED) != 0)
            return false;
    return true;
}

// The deepest visible child under a point given in w's client coordinates.
Window *hit(Window &w, POINT &p) {
    for (auto it = w.children.rbegin(); it != w.children.rend(); ++it) {
        Window *c = window_get(*it);
        if (c == nullptr || (c->style & WS_VISIBLE) == 0)
            continue;
        if (p.x >= c->rect.left && p.x < c->rect.right && p.y >= c->rect.top &&
            p.y < c->rect.bottom) {
            const Insets in = window_insets(c->style, c->ex_style);
            POINT inner{p.x - c->rect.left - in.left, p.y - c->rect.top - in.top};
            const SIZE cs = window_client_size(*c);
            if (inner.x < 0 || inner.y < 0 || inner.x >= cs.cx || inner.y >= cs.cy)
                return c; // on the child's frame: it gets no client message here
            p = inner;
            return hit(*c, p);
        }
    }
    return &w;
}

// Target of a mouse event at a point of a top-level window's client area; p becomes the
// point in the target's client coordinates.
Window *mouse_target(HWND top, POINT &p) {
    State &s = state();
    Window *t = window_get(top);
    if (t == nullptr)
        return nullptr;
    const POINT origin = window_client_origin(*t);
    s.cursor = POINT{origin.x + p.x, origin.y + p.y};
    if ((t->style & WS_VISIBLE) == 0)
        return nullptr; // the pointer is over what lies under a hidden window
    if (Window *c = window_get(s.capture)) {
        const POINT co = window_client_origin(*c);
        p = POINT{s.cursor.x - co.x, s.cursor.y - co.y};
        return c;
    }
    Window *target = hit(*t, p);
    return target != nullptr && enabled_chain(*target) ? target : nullptr;
}

void post_input(HWND h, UINT message, WPARAM wParam, LPARAM lParam, bool separate = false) {
    queue_post_input(make_msg(h, message, wParam, lParam), separate);
}

// Characters of the US layout for a key, by Shift state.
char layout_char(UINT vk, bool shift, bool caps) {
    if (vk >= 'A' && vk <= 'Z')
        return static_cast<char>((shift != caps) ? vk : vk + ('a' - 'A'));
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : static_cast<char>(vk);
    switch (vk) {
    case VK_SPACE:
        return ' ';
    case VK_OEM_1:
        return shift ? ':' : ';';
    case VK_OEM_PLUS:
        return shift ? '+' : '=';
    case VK_OEM_COMMA:
        return shift ? '<' : ',';
    case VK_OEM_MINUS:
        return shift ? '_' : '-';
    case VK_OEM_PERIOD:
        return shift ? '>' : '.';
    case VK_OEM_2:
        return shift ? '?' : '/';
    case VK_OEM_3:
        return shift ? '~' : '`';
    case VK_OEM_4:
        return shift ? '{' : '[';
    case VK_OEM_5:
        return shift ? '|' : '\\';
    case VK_OEM_6:
        return shift ? '}' : ']';
    case VK_OEM_7:
        return shift ? '"' : '\'';
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DIVIDE:
        return '/';
    default:
        return 0;
    }
}

} // namespace

void input_key(UINT vk, bool down, bool chars_arrive_separately, UINT scan_code) {
    State &s = state();
    auto &k = async_keys();
    const bool was_down = (k[vk & 0xFF] & 0x80) != 0;
    press(k, static_cast<int>(vk), down);
    if (generic_of(static_cast<int>(vk)) != static_cast<int>(vk))
        press(k, generic_of(static_cast<int>(vk)), down);
    const bool alt = (k[VK_MENU] & 0x80) != 0;
    HWND target = s.focus;
    // Alt makes a system key; without a focus window, keys go to the active window as system keys.
    bool system = alt;
    if (target == nullptr) {
        target = s.active;
        system = true;
    }
    if (vk == VK_F10)
        system = true;
    if (target == nullptr)
        return;
    // Control keys never come as text of their own: Ctrl or Alt with a key makes no text.
    const bool ctrl = (k[VK_CONTROL] & 0x80) != 0;
    if (ctrl || alt)
        chars_arrive_separately = false;
    LPARAM lp = 1 | (static_cast<LPARAM>(scan_code & 0xFF) << 16);
    if (alt)
        lp |= 1L << 29;
    if (was_down)
        lp |= 1L << 30;
    if (!down)
        lp |= static_cast<LPARAM>(1u << 31) | (1L << 30);
    const UINT message =
        down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    post_input(target, message, vk, static_cast<LPARAM>(static_cast<DWORD>(lp)),
               chars_arrive_separately);
}

void input_chars_big5(std::string_view big5) {
    State &s = state();
    const HWND target = s.focus != nullptr ? s.focus : s.active;
    if (target == nullptr)
        return;
    for (const char c : big5)
        post_input(target, WM_CHAR, static_cast<unsigned char>(c), 1);
}

void input_text_utf8(std::string_view utf8) {
    size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const size_t n = kernel::decode_utf8(utf8, i, cp);
        if (n == 0) {
            MessageBeep(MB_OK);
            ++i;
            continue;
        }
        const std::string_view one = utf8.substr(i, n);
        i += n;
        const std::string big5 = kernel::utf8_to_cp950(one);
        if (big5 == "?" && one != "?") {
            MessageBeep(MB_OK); // no Big5 form: the character cannot be typed here
            continue;
        }
        input_chars_big5(big5);
    }
}

void input_mouse_move(HWND top, int x, int y) {
    POINT p{x, y};
    Window *target = mouse_target(top, p);
    if (target == nullptr)
        return;
    post_input(target->handle, WM_MOUSEMOVE, mouse_flags(), pack_lparam(p.x, p.y));
}

void input_mouse_button(HWND top, int x, int y, int button, bool down) {
    static constexpr UINT downs[] = {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN};
    static constexpr UINT vks[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON};
    if (button < 0 || button > 2)
        return;
    press(async_keys(), static_cast<int>(vks[button]), down);
    POINT p{x, y};
    Window *target = mouse_target(top, p);
    if (target == nullptr)
        return;
    const HWND h = target->handle;
    if (down) {
        if (Window *t = window_top_level(target); t != nullptr && state().active != t->handle)
            window_activate(t->handle, true);
        target = window_get(h);
        if (target == nullptr)
            return;
    }
    UINT message = down ? downs[button] : downs[button] + 1;
    if (down && (target->window_class->style & CS_DBLCLKS) != 0) {
        const DWORD now = message_time();
        const int dx = GetSystemMetrics(SM_CXDOUBLECLK) / 2;
        const int dy = GetSystemMetrics(SM_CYDOUBLECLK) / 2;
        const bool again = target->last_click_message == downs[button] &&
                           now - target->last_click_time <= GetDoubleClickTime() &&
                           std::abs(p.x - target->last_click_pos.x) <= dx &&
                           std::abs(p.y - target->last_click_pos.y) <= dy;
        if (again) {
            message = downs[button] + 2; // WM_xBUTTONDBLCLK
            target->last_click_message = 0;
        } else {
            target->last_click_message = downs[button];
            target->last_click_time = now;
            target->last_click_pos = p;
        }
    }
    post_input(h, message, mouse_flags(), pack_lparam(p.x, p.y));
}

void input_close_request(HWND top) {
    if (Window *t = window_get(top))
        post_input(t->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void input_sync_toggles(bool caps_lock, bool num_lock) {
    for (auto *keys : {&state().keys, &async_keys()}) {
        (*keys)[VK_CAPITAL] = static_cast<BYTE>(((*keys)[VK_CAPITAL] & 0x80) | (caps_lock ? 1 : 0));
        (*keys)[VK_NUMLOCK] = static_cast<BYTE>(((*keys)[VK_NUMLOCK] & 0x80) | (num_lock ? 1 : 0));
    }
}

void input_note_retrieved(const QueuedMessage &q) {
    State &s = state();
    const UINT m = q.msg.message;
    if (!key_message(m))
        return;
    const bool down = m == WM_KEYDOWN || m == WM_SYSKEYDOWN;
    const int vk = static_cast<int>(q.msg.wParam & 0xFF);
    press(s.keys, vk, down);
    if (generic_of(vk) != vk)
        press(s.keys, generic_of(vk), down);
    if (down) {
        s.last_key.msg = q.msg;
        s.last_key.chars_arrive_separately = q.chars_arrive_separately;
    }
}

std::string input_translate_chars(const MSG &msg) {
    const State &s = state();
    const MSG &last = s.last_key.msg;
    if (last.hwnd == msg.hwnd && last.message == msg.message && last.wParam == msg.wParam &&
        last.lParam == msg.lParam && last.time == msg.time && s.last_key.chars_arrive_separately)
        return {};
    const UINT vk = static_cast<UINT>(msg.wParam);
    const bool shift = (s.keys[VK_SHIFT] & 0x80) != 0;
    const bool caps = (s.keys[VK_CAPITAL] & 0x01) != 0;
    const bool ctrl = (s.keys[VK_CONTROL] & 0x80) != 0;
    switch (vk) {
    case VK_BACK:
        return std::string(1, '\b');
    case VK_TAB:
        return ctrl ? std::string() : std::string(1, '\t');
    case VK_RETURN:
        return std::string(1, ctrl ? '\n' : '\r');
    case VK_ESCAPE:
        return std::string(1, '\x1b');
    default:
        break;
    }
    if (ctrl) {
        if (vk >= 'A' && vk <= 'Z')
            return std::string(1, static_cast<char>(vk - 'A' + 1));
        return {};
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return (s.keys[VK_NUMLOCK] & 0x01) != 0
                   ? std::string(1, static_cast<char>('0' + vk - VK_NUMPAD0))
                   : std::string();
    if (vk == VK_DECIMAL)
        return (s.keys[VK_NUMLOCK] & 0x01) != 0 ? std::string(1, '.') : std::string();
    const char c = layout_char(vk, shift, caps);
    return c != 0 ? std::string(1, c) : std::string();
}

} // namespace qx::user

using namespace qx::user;

SHORT WINAPI GetKeyState(int vk) {
    const BYTE k = state().keys[static_cast<size_t>(generic_of(vk) & 0xFF)];
    const BYTE own = state().keys[static_cast<size_t>(vk & 0xFF)];
    const BYTE v = static_cast<BYTE>((k & 0x80) | (own & 0x80) | (own & 0x01));
    return static_cast<SHORT>(((v & 0x80) != 0 ? 0xFF80 : 0) | (v & 0x01));
}

SHORT WINAPI GetAsyncKeyState(int vk) {
    const BYTE k = async_keys()[static_cast<size_t>(vk & 0xFF)];
    return static_cast<SHORT>((k & 0x80) != 0 ? 0x8000 : 0);
}

BOOL WINAPI GetCursorPos(LPPOINT point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const auto ask_host = qx::backend::backend_current().cursor_position;
    POINT host{};
    *point = ask_host != nullptr && ask_host(host) ? host : state().cursor;
    return TRUE;
}
