// edit.cpp - the "Edit" class, single line: left, centred or right-aligned text, horizontal
// scrolling that keeps the caret in view (ES_AUTOHSCROLL; without it the text stops at the
// field's width), a blinking caret, a selection made with the mouse or Shift and the arrows,
// Home and End, Backspace and Delete, and Big5 text: the caret, the selection, deletion and
// the text limit never split a double-byte character, and an input method's lead and trail
// bytes (two WM_CHAR) are put in as one character. EN_CHANGE follows every change of the
// text, EN_SETFOCUS and EN_KILLFOCUS every change of the focus.

#include "dialog/control_skeleton.h"
#include "dialog/dialog_private.h"
#include "kernel/codepage.h"
#include "user/user_private.h"

#include <algorithm>

namespace qx::dialog {
namespace {

constexpr UINT_PTR caret_timer = 0x7E17;
constexpr int edge = 2;  // the sunken edge of a bordered field
constexpr int inner = 1; // space between the edge and the text
constexpr size_t default_limit = 30000;

struct Edit {
    std::string text;  // Big5
    size_t anchor = 0; // the fixed end of the selection
    size_t caret = 0;  // the moving end, where the caret is
    int scroll = 0;    // pixels of text scrolled out on the left
    size_t limit = default_limit;
    bool modified = false;
    bool focused = false;
    bool caret_on = false;
    bool selecting = false; // mouse captured for a selection
    bool bordered = false;
    int pending_lead = -1; // a lead byte waiting for its trail byte
    HFONT font = nullptr;
};

UINT &blink_ms() {
    static UINT ms = 530;
    return ms;
}

ControlStates<Edit> &edits() {
    static ControlStates<Edit> all;
    return all;
}

bool is_trail(unsigned char b) {
    return (b >= 0x40 && b <= 0x7E) || (b >= 0xA1 && b <= 0xFE);
}

// Character boundaries of Big5 text, from the start (a trail byte may look like a lead byte).
size_t previous_boundary(const std::string &t, size_t at) {
    size_t i = 0, last = 0;
    while (i < at && i < t.size()) {
        last = i;
        i += kernel::cp950_char_length(t, i);
    }
    return last;
}

size_t next_boundary(const std::string &t, size_t at) {
    if (at >= t.size())
        return t.size();
    return at + kernel::cp950_char_length(t, at);
}

size_t snap(const std::string &t, size_t at) {
    at = std::min(at, t.size());
    size_t i = 0;
    while (i < at) {
        const size_t n = i + kernel::cp950_char_length(t, i);
        if (n > at)
            return i;
        i = n;
    }
    return i;
}

RECT text_area(HWND h, const Edit &e) {
    RECT r{};
    GetClientRect(h, &r);
    const int in = (e.bordered ? edge : 0) + inner;
    r.left += in;
    r.right -= in;
    r.top += e.bordered ? edge : 0;
    r.bottom -= e.bordered ? edge : 0;
    if (r.right < r.left)
        r.right = r.left;
    return r;
}

// Width of text[from, to) with the field's font.
int width_of(HWND, const Edit &e, size_t from, size_t to) {
    if (to <= from)
        return 0;
    return control_text_extent(e.font, std::string_view(e.text).substr(from, to - from)).cx;
}

int font_height(HWND, const Edit &e) {
    return control_text_extent(e.font, "X").cy;
}

// Where the text starts, in client pixels: alignment when it fits, scrolling when it does not.
int text_origin(HWND h, const Edit &e) {
    const RECT area = text_area(h, e);
    const int room = area.right - area.left;
    const int total = width_of(h, e, 0, e.text.size());
    if (total <= room) {
        const DWORD align = control_style(h) & (ES_CENTER | ES_RIGHT);
        // Right-aligned text leaves the last column for the caret after it.
        if (align == ES_RIGHT)
            return area.left + room - total - 1;
        if (align == ES_CENTER)
            return area.left + (room - total) / 2;
        return area.left;
    }
    return area.left - e.scroll;
}

void scroll_to_caret(HWND h, Edit &e) {
    const RECT area = text_area(h, e);
    const int room = std::max<int>(1, area.right - area.left);
    const int total = width_of(h, e, 0, e.text.size());
    if (total <= room) {
        e.scroll = 0;
        return;
    }
    const int caret_x = width_of(h, e, 0, e.caret);
    if (caret_x < e.scroll)
        e.scroll = std::max(0, caret_x - room / 4);
    else if (caret_x > e.scroll + room - 1)
        e.scroll = caret_x - room + 1;
    e.scroll = std::clamp(e.scroll, 0, std::max(0, total - room + 1));
}

size_t sel_start(const Edit &e) {
    return std::min(e.anchor, e.caret);
}
size_t sel_end(const Edit &e) {
    return std::max(e.anchor, e.caret);
}

void show_caret_now(HWND h, Edit &e) {
    if (!e.focused)
        return;
    e.caret_on = true;
    if (blink_ms() == INFINITE)
        KillTimer(h, caret_timer);
    else
        SetTimer(h, caret_timer, blink_ms(), nullptr);
}

void changed(HWND h, Edit &e, bool notify) {
    scroll_to_caret(h, e);
    // The window text follows the field's, so GetWindowTextA and WM_GETTEXT read it.
    DefWindowProcA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(e.text.c_str()));
    show_caret_now(h, e);
    InvalidateRect(h, nullptr, FALSE);
    if (notify) {
        control_notify(h, EN_UPDATE);
        control_notify(h, EN_CHANGE);
    }
}

void moved(HWND h, Edit &e) {
    scroll_to_caret(h, e);
    show_caret_now(h, e);
    InvalidateRect(h, nullptr, FALSE);
}

// Replaces the selection with text (Big5, whole characters); false when the limit or the
// field's width (without ES_AUTOHSCROLL) leaves no room for it.
bool replace_selection(HWND h, Edit &e, std::string insert, bool by_user) {
    const size_t a = sel_start(e), b = sel_end(e);
    const size_t room = e.limit > e.text.size() - (b - a) ? e.limit - (e.text.size() - (b - a)) : 0;
    bool cut = false;
    if (insert.size() > room) {
        insert.resize(kernel::cp950_prefix_length(insert, room));
        cut = true;
    }
    std::string next = e.text.substr(0, a) + insert + e.text.substr(b);
    if ((control_style(h) & ES_AUTOHSCROLL) == 0 && by_user) {
        Edit probe = e;
        probe.text = next;
        const RECT area = text_area(h, e);
        while (!insert.empty() &&
               width_of(h, probe, 0, probe.text.size()) > area.right - area.left) {
            insert.resize(previous_boundary(insert, insert.size()));
            probe.text = e.text.substr(0, a) + insert + e.text.substr(b);
            cut = true;
        }
        next = probe.text;
    }
    if (cut && by_user) {
        control_notify(h, EN_MAXTEXT);
        if (insert.empty() && a == b)
            return false;
    }
    e.text = std::move(next);
    e.caret = e.anchor = a + insert.size();
    if (by_user)
        e.modified = true;
    changed(h, e, true);
    return !cut;
}

void type_bytes(HWND h, Edit &e, std::string bytes) {
    if ((control_style(h) & ES_UPPERCASE) != 0 || (control_style(h) & ES_LOWERCASE) != 0) {
        for (char &c : bytes)
            if (static_cast<unsigned char>(c) < 0x80)
                c = static_cast<char>((control_style(h) & ES_UPPERCASE) != 0 ? std::toupper(c)
                                                                             : std::tolower(c));
    }
    if ((control_style(h) & ES_NUMBER) != 0 &&
        (bytes.size() != 1 || bytes[0] < '0' || bytes[0] > '9')) {
        MessageBeep(0);
        return;
    }
    if (!replace_selection(h, e, bytes, true))
        MessageBeep(0);
}

// Ctrl+A's character: the whole text is selected, the caret at its end.
constexpr unsigned char select_all_char = 0x01;

void on_char(HWND h, Edit &e, unsigned char c) {
    if (c == select_all_char && e.pending_lead < 0) {
        e.anchor = 0;
        e.caret = e.text.size();
        moved(h, e);
        return;
    }
    if ((control_style(h) & ES_READONLY) != 0)
        return;
    if (e.pending_lead >= 0) {
        const auto lead = static_cast<char>(e.pending_lead);
        e.pending_lead = -1;
        if (is_trail(c)) {
            type_bytes(h, e, std::string{lead, static_cast<char>(c)});
            return;
        }
        // A lead byte without its trail byte is dropped; this byte counts by itself.
    }
    if (kernel::cp950_is_lead(c)) {
        e.pending_lead = c;
        return;
    }
    if (c == VK_BACK) {
        if (sel_start(e) == sel_end(e)) {
            if (e.caret == 0)
                return;
            e.anchor = previous_boundary(e.text, e.caret);
        }
        e.modified = true;
        replace_selection(h, e, {}, false);
        return;
    }
    if (c < 0x20 || c == 0x7F)
        return;
    type_bytes(h, e, std::string(1, static_cast<char>(c)));
}

void on_key(HWND h, Edit &e, WPARAM vk) {
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    size_t to = 0;
    switch (vk) {
    case VK_LEFT:
        if (!shift && sel_start(e) != sel_end(e))
            to = sel_start(e);
        else
            to = e.caret > 0 ? previous_boundary(e.text, e.caret) : 0;
        break;
    case VK_RIGHT:
        if (!shift && sel_start(e) != sel_end(e))
            to = sel_end(e);
        else
            to = next_boundary(e.text, e.caret);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = e.text.size();
        break;
    case VK_DELETE:
        if ((control_style(h) & ES_READONLY) != 0)
            return;
        if (sel_start(e) == sel_end(e)) {
            if (e.caret >= e.text.size())
                return;
            e.anchor = next_boundary(e.text, e.caret);
        }
        e.modified = true;
        replace_selection(h, e, {}, false);
        return;
    default:
        return;
    }
    e.caret = to;
    if (!shift)
        e.anchor = to;
    e.pending_lead = -1;
    moved(h, e);
}

// The character boundary nearest to a client x coordinate.
size_t boundary_at(HWND h, const Edit &e, int x) {
    const int origin = text_origin(h, e);
    size_t best = 0;
    int best_distance = std::abs(x - origin);
    for (size_t i = 0; i < e.text.size();) {
        i = next_boundary(e.text, i);
        const int d = std::abs(x - (origin + width_of(h, e, 0, i)));
        if (d < best_distance) {
            best = i;
            best_distance = d;
        }
    }
    return best;
}

void paint(HWND h, HDC dc) {
    const Edit *found = edits().find(h);
    if (found == nullptr)
        return;
    const Edit &e = *found;
    const bool disabled = (control_style(h) & WS_DISABLED) != 0;
    const bool read_only = (control_style(h) & ES_READONLY) != 0;
    RECT client{};
    GetClientRect(h, &client);
    HBRUSH brush =
        control_colors(h, dc, disabled || read_only ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
    const COLORREF ink = disabled ? GetSysColor(COLOR_GRAYTEXT) : GetTextColor(dc);
    const COLORREF paper = GetBkColor(dc);
    const RECT area = text_area(h, e);
    const int width = std::max<int>(1, area.right - area.left);
    const int height = std::max<int>(1, client.bottom - client.top - (e.bordered ? 2 * edge : 0));
    const int fh = font_height(h, e);

    // The line is drawn off-screen and copied, so that scrolled-out text never reaches the
    // edge.
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old_bitmap = SelectObject(mem, bitmap);
    HGDIOBJ old_font = SelectObject(mem, control_font_or_system(e.font));
    RECT all{0, 0, width, height};
    FillRect(mem, &all, brush);
    const int origin = text_origin(h, e) - area.left;
    const int y = std::max(0, (height - fh) / 2);
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, ink);
    TextOutA(mem, origin, y, e.text.data(), static_cast<int>(e.text.size()));
    const size_t a = sel_start(e), b = sel_end(e);
    if (e.focused && a != b) {
        const int x0 = origin + width_of(h, e, 0, a);
        const int x1 = origin + width_of(h, e, 0, b);
        RECT sel{x0, y, x1, y + fh};
        FillRect(mem, &sel, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(mem, GetSysColor(COLOR_HIGHLIGHTTEXT));
        TextOutA(mem, x0, y, e.text.data() + a, static_cast<int>(b - a));
    }
    if (e.focused && e.caret_on) {
        const int cx = origin + width_of(h, e, 0, e.caret);
        RECT caret{cx, y, cx + 1, y + fh};
        // The caret inverts what is under it, as Windows' caret does.
        for (LONG py = caret.top; py < caret.bottom; ++py) {
            const COLORREF c = GetPixel(mem, cx, py);
            if (c != CLR_INVALID)
                SetPixel(mem, cx, py, c ^ 0xFFFFFF);
        }
    }
    (void)paper;
    // The space left and right of the text area in the field's colour, then the line.
    RECT left_pad{client.left + (e.bordered ? edge : 0), area.top, area.left, area.bottom};
    RECT right_pad{area.right, area.top, client.right - (e.bordered ? edge : 0), area.bottom};
    FillRect(dc, &left_pad, brush);
    FillRect(dc, &right_pad, brush);
    BitBlt(dc, area.left, area.top, width, std::min<int>(height, area.bottom - area.top), mem, 0, 0,
           SRCCOPY);
    SelectObject(mem, old_font);
    SelectObject(mem, old_bitmap);
    DeleteObject(bitmap);
    DeleteDC(mem);
    if (e.bordered)
        draw95::sunken(dc, client);
}

Edit created(HWND h, const CREATESTRUCTA *cs) {
    Edit e;
    e.bordered = control_take_border(h, cs);
    if (cs != nullptr && cs->lpszName != nullptr && !user::is_int_resource(cs->lpszName))
        e.text = cs->lpszName;
    return e;
}

LRESULT set_font(HWND h, Edit &e, WPARAM wp, LPARAM lp) {
    e.font = reinterpret_cast<HFONT>(wp);
    scroll_to_caret(h, e);
    if (lp != 0)
        InvalidateRect(h, nullptr, TRUE);
    return 0;
}

LRESULT set_text(HWND h, Edit &e, LPARAM lp) {
    std::string t = lp != 0 ? reinterpret_cast<const char *>(lp) : "";
    // A text longer than the limit is cut at a character boundary.
    if (t.size() > e.limit)
        t.resize(kernel::cp950_prefix_length(t, e.limit));
    e.text = std::move(t);
    e.anchor = e.caret = 0;
    e.scroll = 0;
    e.modified = false;
    e.pending_lead = -1;
    changed(h, e, true);
    return TRUE;
}

LRESULT focus_gained(HWND h, Edit &e) {
    e.focused = true;
    show_caret_now(h, e);
    InvalidateRect(h, nullptr, FALSE);
    dialog_note_focus(h);
    control_notify(h, EN_SETFOCUS);
    return 0;
}

LRESULT focus_lost(HWND h, Edit &e) {
    e.focused = false;
    e.caret_on = false;
    e.pending_lead = -1;
    KillTimer(h, caret_timer);
    InvalidateRect(h, nullptr, FALSE);
    control_notify(h, EN_KILLFOCUS);
    return 0;
}

LRESULT blink(HWND h, Edit &e, WPARAM wp, LPARAM lp) {
    if (wp != caret_timer)
        return DefWindowProcA(h, WM_TIMER, wp, lp);
    e.caret_on = !e.caret_on;
    InvalidateRect(h, nullptr, FALSE);
    return 0;
}

int pointer_x(LPARAM lp) {
    return static_cast<short>(user::low_word(static_cast<uintptr_t>(lp)));
}

// The mouse places the caret (Shift: extends the selection), drags a selection, and a double
// click selects everything.
LRESULT mouse(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_LBUTTONDOWN)
        SetFocus(h);
    Edit *found = edits().find(h); // taking the focus may have ended it
    if (found == nullptr)
        return 0;
    Edit &e = *found;
    switch (m) {
    case WM_LBUTTONDOWN: {
        const size_t at = boundary_at(h, e, pointer_x(lp));
        e.caret = at;
        if ((wp & MK_SHIFT) == 0)
            e.anchor = at;
        e.selecting = true;
        SetCapture(h);
        moved(h, e);
        break;
    }
    case WM_LBUTTONDBLCLK:
        e.anchor = 0;
        e.caret = e.text.size();
        moved(h, e);
        break;
    case WM_MOUSEMOVE:
        if (e.selecting) {
            e.caret = boundary_at(h, e, pointer_x(lp));
            moved(h, e);
        }
        break;
    default: // WM_LBUTTONUP
        if (e.selecting) {
            e.selecting = false;
            ReleaseCapture();
        }
        break;
    }
    return 0;
}

LRESULT get_selection(const Edit &e, WPARAM wp, LPARAM lp) {
    if (wp != 0)
        *reinterpret_cast<DWORD *>(wp) = static_cast<DWORD>(sel_start(e));
    if (lp != 0)
        *reinterpret_cast<DWORD *>(lp) = static_cast<DWORD>(sel_end(e));
    return static_cast<LRESULT>(
        user::pack_lparam(static_cast<long>(sel_start(e)), static_cast<long>(sel_end(e))));
}

LRESULT set_selection(HWND h, Edit &e, WPARAM wp, LPARAM lp) {
    const auto start = static_cast<long>(static_cast<intptr_t>(wp));
    const auto end = static_cast<long>(lp);
    if (start < 0) {
        e.anchor = e.caret; // no selection
    } else {
        const size_t s = snap(e.text, static_cast<size_t>(start));
        const size_t f = end < 0 ? e.text.size() : snap(e.text, static_cast<size_t>(end));
        e.anchor = s;
        e.caret = f;
    }
    moved(h, e);
    return 0;
}

LRESULT position_of_char(HWND h, const Edit &e, WPARAM wp) {
    const size_t at = std::min(static_cast<size_t>(wp), e.text.size());
    const int x = text_origin(h, e) + width_of(h, e, 0, at);
    const RECT area = text_area(h, e);
    const int fh = font_height(h, e);
    const int y = area.top + std::max<int>(0, (area.bottom - area.top - fh) / 2);
    return static_cast<LRESULT>(user::pack_lparam(x, y));
}

// EM_*: the selection, replacing it, the limit, the modified flag, a character's position.
LRESULT edit_message(HWND h, Edit &e, UINT m, WPARAM wp, LPARAM lp) {
    switch (m) {
    case EM_GETSEL:
        return get_selection(e, wp, lp);
    case EM_SETSEL:
        return set_selection(h, e, wp, lp);
    case EM_REPLACESEL:
        replace_selection(h, e, lp != 0 ? reinterpret_cast<const char *>(lp) : "", false);
        return 0;
    case EM_LIMITTEXT:
        e.limit = wp == 0 ? 0x7FFFFFFE : static_cast<size_t>(wp);
        return 0;
    case EM_GETLIMITTEXT:
        return static_cast<LRESULT>(e.limit);
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e.modified = wp != 0;
        return 0;
    case EM_POSFROMCHAR:
        return position_of_char(h, e, wp);
    default:
        return DefWindowProcA(h, m, wp, lp);
    }
}

LRESULT clear(HWND h, Edit &e) {
    if (sel_start(e) != sel_end(e) && (control_style(h) & ES_READONLY) == 0) {
        e.modified = true;
        replace_selection(h, e, {}, false);
    }
    return 0;
}

} // namespace

LRESULT CALLBACK edit_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE)
        return control_created(edits(), h, created(h, reinterpret_cast<const CREATESTRUCTA *>(lp)),
                               wp, lp);
    Edit *e = edits().find(h);
    if (e == nullptr)
        return DefWindowProcA(h, m, wp, lp);
    switch (m) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_PAINT:
        return control_paint(h, paint);
    case WM_SETFONT:
        return set_font(h, *e, wp, lp);
    case WM_SETTEXT:
        return set_text(h, *e, lp);
    case WM_SETFOCUS:
        return focus_gained(h, *e);
    case WM_KILLFOCUS:
        return focus_lost(h, *e);
    case WM_TIMER:
        return blink(h, *e, wp, lp);
    case WM_CHAR:
        on_char(h, *e, static_cast<unsigned char>(wp));
        return 0;
    case WM_KEYDOWN:
        on_key(h, *e, wp);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        return mouse(h, m, wp, lp);
    case EM_GETSEL:
    case EM_SETSEL:
    case EM_REPLACESEL:
    case EM_LIMITTEXT:
    case EM_GETLIMITTEXT:
    case EM_GETMODIFY:
    case EM_SETMODIFY:
    case EM_POSFROMCHAR:
        return edit_message(h, *e, m, wp, lp);
    case WM_CLEAR:
        return clear(h, *e);
    default:
        return control_default(edits(), *e, h, m, wp, lp, ControlTraits{.shows_text = true});
    }
}

} // namespace qx::dialog

UINT WINAPI GetCaretBlinkTime(void) {
    return qx::dialog::blink_ms();
}

BOOL WINAPI SetCaretBlinkTime(UINT milliseconds) {
    if (milliseconds == 0)
        return FALSE;
    qx::dialog::blink_ms() = milliseconds;
    return TRUE;
}
