// dialog_manager.cpp - dialogs from templates: creation with the dialog font and dialog units,
// the modal loop with the owner disabled, the default dialog procedure (focus kept and given
// back, the default button, WM_CLOSE as Cancel), and the keyboard interface of
// IsDialogMessageA.

#include "dialog/dialog_private.h"
#include "dialog/modal_answers.h"
#include "kernel/codepage.h"
#include "user/modal_loop.h"
#include "user/user_private.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace qx::dialog {
namespace {

struct Dialog {
    DLGPROC proc = nullptr;
    HFONT font = nullptr;
    bool own_font = false; // created from the template: deleted with the dialog
    SIZE base{8, 16};
    HWND saved_focus = nullptr; // the control that had the focus when the dialog was left
    int default_id = 0;         // DM_SETDEFID; 0 until a default push button or a call sets it
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    user::ModalLoop *loop = nullptr; // while the modal loop runs
};

std::map<HWND, Dialog> &dialogs() {
    static std::map<HWND, Dialog> all;
    return all;
}

std::vector<HWND> &modal_stack() {
    static std::vector<HWND> stack;
    return stack;
}

// The state handed to the window being created (its WM_NCCREATE claims it).
std::optional<Dialog> &pending() {
    static std::optional<Dialog> p;
    return p;
}

Dialog *dialog_of(HWND h) {
    user::Window *w = user::window_get(h);
    if (w == nullptr)
        return nullptr;
    auto it = dialogs().find(w->handle);
    return it == dialogs().end() ? nullptr : &it->second;
}

int mul_div(int a, int b, int c) {
    const long long p = static_cast<long long>(a) * b;
    const long long half = c / 2;
    return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

bool usable(HWND h) {
    const user::Window *w = user::window_get(h);
    return w != nullptr && (w->style & WS_VISIBLE) != 0 && (w->style & WS_DISABLED) == 0;
}

std::vector<HWND> controls_of(HWND dialog) {
    const user::Window *w = user::window_get(dialog);
    return w != nullptr ? w->children : std::vector<HWND>{};
}

// The direct child of dialog that holds window (itself when it is one).
HWND child_of(HWND dialog, HWND window) {
    user::Window *w = user::window_get(window);
    while (w != nullptr && w->parent != nullptr) {
        user::Window *p = user::window_get(w->parent);
        if (p != nullptr && p->handle == user::window_get(dialog)->handle)
            return w->handle;
        w = p;
    }
    return nullptr;
}

UINT dlg_code(HWND control, const MSG *msg) {
    return static_cast<UINT>(
        SendMessageA(control, WM_GETDLGCODE, msg ? msg->wParam : 0, reinterpret_cast<LPARAM>(msg)));
}

bool is_push_button(HWND control) {
    return (dlg_code(control, nullptr) & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

// Focus moved by the keyboard: an edit field's whole text is selected, as it gets the focus.
void focus_by_keyboard(HWND dialog, HWND control) {
    if (control == nullptr)
        return;
    SetFocus(control);
    if ((dlg_code(control, nullptr) & DLGC_HASSETSEL) != 0)
        SendMessageA(control, EM_SETSEL, 0, -1);
    if (Dialog *d = dialog_of(dialog))
        d->saved_focus = control;
}

void restore_focus(HWND dialog, Dialog &d) {
    HWND target = d.saved_focus;
    if (target == nullptr || !IsChild(dialog, target) || !usable(target))
        target = GetNextDlgTabItem(dialog, nullptr, FALSE);
    if (target != nullptr)
        SetFocus(target);
}

HWND button_by_id(HWND dialog, int id) {
    HWND b = GetDlgItem(dialog, id);
    return b;
}

void send_command(HWND dialog, int id, HWND control) {
    SendMessageA(dialog, WM_COMMAND, user::pack_wparam(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(control));
}

// Enter: the focused push button, else the default button, else IDOK.
void press_default(HWND dialog, HWND focus) {
    if (focus != nullptr && IsChild(dialog, focus) && is_push_button(focus)) {
        send_command(dialog, GetDlgCtrlID(focus), focus);
        return;
    }
    const LRESULT def = SendMessageA(dialog, DM_GETDEFID, 0, 0);
    int id = IDOK;
    if (user::high_word(static_cast<uintptr_t>(def)) == DC_HASDEFID)
        id = user::low_word(static_cast<uintptr_t>(def));
    HWND button = button_by_id(dialog, id);
    if (button != nullptr && (control_style(button) & WS_DISABLED) != 0) {
        MessageBeep(0);
        return;
    }
    send_command(dialog, id, button);
}

// The mnemonic of a control's text (the letter after '&'), upper-cased; 0 for none.
char mnemonic_of(HWND control) {
    char text[256] = {};
    GetWindowTextA(control, text, sizeof text);
    for (const char *p = text; p[0] != '\0' && p[1] != '\0'; ++p) {
        if (static_cast<unsigned char>(p[0]) >= 0x81) {
            ++p; // a double-byte character
            continue;
        }
        if (p[0] == '&') {
            if (p[1] == '&') {
                ++p;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(p[1]);
            return c < 0x80 ? static_cast<char>(std::toupper(c)) : 0;
        }
    }
    return 0;
}

bool handle_mnemonic(HWND dialog, char ch) {
    const char wanted = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (wanted == 0)
        return false;
    for (HWND c : controls_of(dialog)) {
        if (!usable(c) || mnemonic_of(c) != wanted)
            continue;
        const UINT code = dlg_code(c, nullptr);
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0) {
            SetFocus(c);
            SendMessageA(c, BM_CLICK, 0, 0);
        } else if ((code & DLGC_BUTTON) != 0) {
            SetFocus(c);
            SendMessageA(c, BM_CLICK, 0, 0);
        } else if ((code & DLGC_STATIC) != 0) {
            focus_by_keyboard(dialog, GetNextDlgTabItem(dialog, c, FALSE));
        } else {
            focus_by_keyboard(dialog, c);
        }
        return true;
    }
    return false;
}

// Default processing of dialog windows.
LRESULT dialog_default(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Dialog *d = dialog_of(h);
    switch (m) {
    case WM_ERASEBKGND: {
        RECT r{};
        GetClientRect(h, &r);
        HDC dc = reinterpret_cast<HDC>(wp);
        HBRUSH brush = control_colors(h, dc, WM_CTLCOLORDLG);
        FillRect(dc, &r, brush);
        return 1;
    }
    case WM_CLOSE:
        send_command(h, IDCANCEL, GetDlgItem(h, IDCANCEL));
        return 0;
    case WM_ACTIVATE:
        if (d == nullptr)
            break;
        if (user::low_word(wp) == WA_INACTIVE) {
            HWND f = GetFocus();
            if (f != nullptr && IsChild(h, f))
                d->saved_focus = child_of(h, f);
        } else if (user::high_word(wp) == 0) {
            restore_focus(h, *d);
        }
        return 0;
    case WM_SETFOCUS:
        if (d != nullptr)
            restore_focus(h, *d);
        return 0;
    case WM_SETFONT:
        if (d != nullptr)
            d->font = reinterpret_cast<HFONT>(wp);
        return 0;
    case WM_GETFONT:
        return d != nullptr ? reinterpret_cast<LRESULT>(d->font) : 0;
    case DM_GETDEFID:
        if (d != nullptr && d->default_id != 0)
            return static_cast<LRESULT>(user::pack_lparam(d->default_id, DC_HASDEFID));
        return 0;
    case DM_SETDEFID:
        if (d != nullptr) {
            d->default_id = static_cast<int>(wp);
            dialog_note_focus(GetFocus());
        }
        return TRUE;
    case WM_NEXTDLGCTL: {
        HWND target = nullptr;
        if (user::low_word(static_cast<uintptr_t>(lp)) != 0)
            target = reinterpret_cast<HWND>(wp);
        else
            target = GetNextDlgTabItem(h, child_of(h, GetFocus()), wp != 0);
        focus_by_keyboard(h, target);
        return 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wp);
        const bool field = m == WM_CTLCOLOREDIT || m == WM_CTLCOLORLISTBOX;
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(field ? COLOR_WINDOW : COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(field ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    case WM_NCDESTROY:
        if (d != nullptr) {
            if (d->own_font && d->font != nullptr)
                DeleteObject(d->font);
            user::Window *w = user::window_get(h);
            dialogs().erase(w->handle);
        }
        break;
    default:
        break;
    }
    return DefWindowProcA(h, m, wp, lp);
}

// Messages whose result a dialog procedure returns directly rather than in DWL_MSGRESULT.
bool returns_directly(UINT m) {
    switch (m) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return true;
    default:
        return false;
    }
}

LRESULT CALLBACK dialog_window_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_NCCREATE && pending()) {
        user::Window *w = user::window_get(h);
        dialogs()[w->handle] = std::move(*pending());
        pending().reset();
    }
    return DefDlgProcA(h, m, wp, lp);
}

HFONT template_font(const resource::DialogTemplate &t, bool &own) {
    own = false;
    if (!t.has_font)
        return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    LOGFONTA lf{};
    lf.lfHeight = -mul_div(t.point_size, 96, 72);
    lf.lfWeight = t.weight;
    lf.lfItalic = t.italic ? 1 : 0;
    lf.lfCharSet = t.charset;
    std::strncpy(lf.lfFaceName, t.face.cp950.c_str(), sizeof lf.lfFaceName - 1);
    HFONT f = CreateFontIndirectA(&lf);
    if (f == nullptr)
        return static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
    own = true;
    return f;
}

LPCSTR stock_cursor(uintptr_t id) {
    return reinterpret_cast<LPCSTR>(id);
}

const bool classes_registered = [] {
    WNDCLASSA wc{};
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = dialog_window_proc;
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, stock_cursor(32512));
    wc.lpszClassName = dialog_class_name;
    RegisterClassA(&wc);
    struct Predefined {
        const char *name;
        WNDPROC proc;
        UINT style;
        uintptr_t cursor;
    };
    const Predefined predefined[] = {
        {"Button", button_proc, CS_DBLCLKS | CS_PARENTDC, 32512},
        {"Static", static_proc, CS_DBLCLKS | CS_PARENTDC, 32512},
        {"Edit", edit_proc, CS_DBLCLKS | CS_PARENTDC, 32513},
        {"ListBox", list_box_proc, CS_DBLCLKS | CS_PARENTDC, 32512},
        {"ScrollBar", scroll_bar_proc, CS_DBLCLKS | CS_PARENTDC, 32512},
    };
    for (const Predefined &p : predefined) {
        WNDCLASSA c{};
        c.style = p.style | CS_GLOBALCLASS;
        c.lpfnWndProc = p.proc;
        c.hCursor = LoadCursorA(nullptr, stock_cursor(p.cursor));
        c.lpszClassName = p.name;
        RegisterClassA(&c);
    }
    return true;
}();

} // namespace

bool dialog_is_dialog(HWND window) {
    return dialog_of(window) != nullptr;
}

SIZE dialog_base_units(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font);
    static constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE s{};
    GetTextExtentPointA(dc, alphabet, 52, &s);
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average character width, rounded, as Windows measures it for dialog units.
    SIZE base{(s.cx / 26 + 1) / 2, s.cy};
    if (base.cx <= 0 || base.cy <= 0)
        base = SIZE{8, 16};
    return base;
}

HWND dialog_create(const resource::DialogTemplate &t, HINSTANCE instance, HWND owner, DLGPROC proc,
                   LPARAM param) {
    (void)classes_registered;
    Dialog d;
    d.proc = proc;
    d.font = template_font(t, d.own_font);
    d.base = dialog_base_units(d.font);
    auto px = [&](int v, bool horizontal) {
        return mul_div(v, horizontal ? d.base.cx : d.base.cy, horizontal ? 4 : 8);
    };

    DWORD style = t.style & ~static_cast<DWORD>(WS_VISIBLE);
    DWORD ex = t.exstyle;
    if ((t.style & DS_MODALFRAME) != 0)
        ex |= WS_EX_DLGMODALFRAME;
    if ((style & WS_CHILD) == 0)
        style |= WS_POPUP;
    if ((t.style & DS_SYSMODAL) != 0)
        ex |= WS_EX_TOPMOST;
    RECT r{0, 0, px(t.cx, true), px(t.cy, false)};
    AdjustWindowRectEx(&r, style, FALSE, ex);
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // The template places the client area (relative to the owner's client area, unless
    // DS_ABSALIGN makes it the screen's): the frame sits outside it, r's left and top.
    POINT at{r.left + px(t.x, true), r.top + px(t.y, false)};
    HWND top_owner = owner;
    if (user::Window *o = user::window_top_level(user::window_get(owner)))
        top_owner = o->handle;
    if ((t.style & DS_ABSALIGN) == 0 && owner != nullptr && IsWindow(owner))
        ClientToScreen(owner, &at);
    const int screen_w = GetSystemMetrics(SM_CXSCREEN);
    const int screen_h = GetSystemMetrics(SM_CYSCREEN);
    if ((t.style & DS_CENTER) != 0) {
        at.x = (screen_w - width) / 2;
        at.y = (screen_h - height) / 2;
    }
    // A dialog is kept on the screen.
    at.x = std::max<LONG>(0, std::min<LONG>(at.x, screen_w - width));
    at.y = std::max<LONG>(0, std::min<LONG>(at.y, screen_h - height));

    std::string class_name = dialog_class_name;
    if (!t.window_class.is_ordinal && !t.window_class.name.empty())
        class_name = kernel::utf8_to_cp950(resource::utf16_to_utf8(t.window_class.name));
    const DLGPROC kept_proc = proc;
    pending() = std::move(d);
    HWND h = CreateWindowExA(ex, class_name.c_str(), t.caption.cp950.c_str(), style, at.x, at.y,
                             width, height, top_owner, nullptr, instance, nullptr);
    pending().reset();
    Dialog *dd = dialog_of(h);
    if (h == nullptr || dd == nullptr) {
        if (h != nullptr)
            DestroyWindow(h);
        return nullptr;
    }
    dd->proc = kept_proc;
    const HFONT font = dd->font;
    const SIZE base = dd->base;
    auto to_px = [&](int v, bool horizontal) {
        return mul_div(v, horizontal ? base.cx : base.cy, horizontal ? 4 : 8);
    };
    if (t.has_font)
        SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

    for (const resource::DialogItemTemplate &item : t.items) {
        const std::string cls = resource::dialog_item_class_name(item);
        std::string text;
        if (item.text_ordinal) {
            text = "#" + std::to_string(*item.text_ordinal);
        } else {
            text = item.text.cp950;
        }
        std::vector<uint8_t> data;
        LPVOID create_param = nullptr;
        if (!item.creation_data.empty()) {
            data.resize(item.creation_data.size() + 2);
            data[0] = static_cast<uint8_t>(item.creation_data.size() & 0xFF);
            data[1] = static_cast<uint8_t>(item.creation_data.size() >> 8);
            std::memcpy(data.data() + 2, item.creation_data.data(), item.creation_data.size());
            create_param = data.data();
        }
        const DWORD item_style = (item.style | WS_CHILD) & ~static_cast<DWORD>(WS_POPUP);
        HWND c = CreateWindowExA(item.exstyle | WS_EX_NOPARENTNOTIFY, cls.c_str(), text.c_str(),
                                 item_style, to_px(item.x, true), to_px(item.y, false),
                                 to_px(item.cx, true), to_px(item.cy, false), h,
                                 reinterpret_cast<HMENU>(static_cast<uintptr_t>(item.id & 0xFFFF)),
                                 instance, create_param);
        if (c == nullptr) {
            if ((t.style & DS_NOFAILCREATE) != 0)
                continue;
            DestroyWindow(h);
            return nullptr;
        }
        SendMessageA(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (dialog_of(h) != nullptr && dialog_of(h)->default_id == 0 &&
            (dlg_code(c, nullptr) & DLGC_DEFPUSHBUTTON) != 0)
            dialog_of(h)->default_id = static_cast<int>(item.id & 0xFFFF);
    }

    HWND first = GetNextDlgTabItem(h, nullptr, FALSE);
    const LRESULT focus_default =
        SendMessageA(h, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    if (!IsWindow(h))
        return nullptr;
    if (focus_default != 0 && first != nullptr && IsWindow(first)) {
        focus_by_keyboard(h, first);
    }
    return h;
}

INT_PTR dialog_run_modal(HWND h, HWND owner, INT_PTR quit_result) {
    Dialog *d = dialog_of(h);
    if (d == nullptr)
        return -1;
    HWND top_owner = nullptr;
    if (user::Window *o = user::window_top_level(user::window_get(owner)))
        top_owner = o->handle;
    std::optional<user::ModalLoop> loop;
    loop.emplace(top_owner);
    d->modal = true;
    d->loop = &*loop;
    modal_stack().push_back(h);
    INT_PTR result = quit_result;
    if (!d->ended) {
        ShowWindow(h, SW_SHOWNORMAL);
        if (Dialog *again = dialog_of(h)) {
            HWND f = GetFocus();
            if (f == nullptr || !IsChild(h, f))
                restore_focus(h, *again);
        }
        UpdateWindow(h);
        modal_answers_dialog_started();
        loop->run([h](MSG &msg) { return IsWindow(h) && IsDialogMessageA(h, &msg) != FALSE; }, 0);
    }
    if (Dialog *after = dialog_of(h)) {
        after->loop = nullptr;
        if (after->ended)
            result = after->result;
    }
    modal_stack().erase(std::remove(modal_stack().begin(), modal_stack().end(), h),
                        modal_stack().end());
    // The owner comes back (enabled and active) before the dialog goes, as EndDialog does.
    loop.reset();
    if (IsWindow(h))
        DestroyWindow(h);
    return result;
}

HWND dialog_innermost_modal() {
    return modal_stack().empty() ? nullptr : modal_stack().back();
}

std::vector<HWND> dialog_modal_stack() {
    return modal_stack();
}

void dialog_note_focus(HWND control) {
    user::Window *w = user::window_get(control);
    if (w == nullptr || w->parent == nullptr)
        return;
    HWND dialog = w->parent;
    Dialog *d = dialog_of(dialog);
    if (d == nullptr)
        return;
    // The control the focus goes back to when the dialog is active again.
    d->saved_focus = w->handle;
    const bool focus_is_push = is_push_button(control);
    for (HWND c : controls_of(dialog)) {
        if (!is_push_button(c))
            continue;
        const bool def = focus_is_push ? c == w->handle : GetDlgCtrlID(c) == d->default_id;
        SendMessageA(c, BM_SETSTYLE, def ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
    }
}

} // namespace qx::dialog

using namespace qx::dialog;
namespace user = qx::user;

LRESULT WINAPI DefDlgProcA(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    Dialog *d = nullptr;
    {
        user::Window *w = user::window_get(h);
        if (w != nullptr) {
            auto it = dialogs().find(w->handle);
            if (it != dialogs().end())
                d = &it->second;
        }
    }
    if (d != nullptr && d->proc != nullptr) {
        const DLGPROC proc = d->proc;
        SetWindowLongA(h, DWL_MSGRESULT, 0);
        const INT_PTR handled = proc(h, m, wp, lp);
        if (m == WM_INITDIALOG)
            return handled;
        if (handled != 0) {
            if (returns_directly(m))
                return handled;
            return IsWindow(h) ? GetWindowLongA(h, DWL_MSGRESULT) : 0;
        }
        if (!IsWindow(h))
            return 0;
    }
    if (m == WM_INITDIALOG)
        return TRUE;
    return dialog_default(h, m, wp, lp);
}

INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND owner, DLGPROC proc,
                               LPARAM param) {
    if (owner != nullptr && !IsWindow(owner))
        return 0;
    const auto t = qx::resource::dialog_template_find(instance, name);
    if (!t)
        return -1;
    HWND h = dialog_create(*t, instance, owner, proc, param);
    if (h == nullptr)
        return -1;
    return dialog_run_modal(h, owner, 0);
}

INT_PTR WINAPI DialogBoxIndirectParamA(HINSTANCE instance, LPCDLGTEMPLATEA dialog, HWND owner,
                                       DLGPROC proc, LPARAM param) {
    if (dialog == nullptr)
        return -1;
    if (owner != nullptr && !IsWindow(owner))
        return 0;
    // The template's extent is not given: it is read up to the end of its last item, within a
    // generous bound.
    const auto *bytes = reinterpret_cast<const uint8_t *>(dialog);
    const auto t = qx::resource::dialog_template_parse(std::span<const uint8_t>(bytes, 65536));
    if (!t)
        return -1;
    HWND h = dialog_create(*t, instance, owner, proc, param);
    if (h == nullptr)
        return -1;
    return dialog_run_modal(h, owner, 0);
}

BOOL WINAPI EndDialog(HWND h, INT_PTR result) {
    Dialog *d = dialog_of(h);
    if (d == nullptr)
        return FALSE;
    d->ended = true;
    d->result = result;
    if (d->loop != nullptr)
        d->loop->end(0);
    return TRUE;
}

HWND WINAPI GetDlgItem(HWND dialog, int id) {
    for (HWND c : controls_of(dialog)) {
        const user::Window *w = user::window_get(c);
        if (w != nullptr && static_cast<int>(w->id & 0xFFFF) == (id & 0xFFFF))
            return w->handle;
    }
    return nullptr;
}

int WINAPI GetDlgCtrlID(HWND control) {
    const user::Window *w = user::window_get(control);
    if (w == nullptr || w->parent == nullptr)
        return 0;
    return static_cast<int>(w->id);
}

UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    buffer[0] = '\0';
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    return static_cast<UINT>(GetWindowTextA(c, buffer, size));
}

BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return FALSE;
    return SetWindowTextA(c, text);
}

UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL is_signed) {
    if (translated != nullptr)
        *translated = FALSE;
    char text[64] = {};
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    GetWindowTextA(c, text, sizeof text);
    const char *p = text;
    while (*p == ' ' || *p == '\t')
        ++p;
    bool negative = false;
    if (is_signed && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    unsigned long long v = 0;
    while (*p >= '0' && *p <= '9') {
        v = v * 10 + static_cast<unsigned>(*p - '0');
        if (v > (is_signed ? (negative ? 2147483648ULL : 2147483647ULL) : 4294967295ULL))
            return 0;
        ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '\0')
        return 0;
    if (translated != nullptr)
        *translated = TRUE;
    if (negative)
        return static_cast<UINT>(-static_cast<long long>(v));
    return static_cast<UINT>(v);
}

BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    const std::string text =
        is_signed ? std::to_string(static_cast<int>(value)) : std::to_string(value);
    return SetDlgItemTextA(dialog, id, text.c_str());
}

BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return FALSE;
    SendMessageA(c, BM_SETCHECK, check, 0);
    return TRUE;
}

BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    bool found = false;
    for (HWND c : controls_of(dialog)) {
        const int id = GetDlgCtrlID(c);
        if (id < first || id > last)
            continue;
        SendMessageA(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
        found = found || id == check;
    }
    return found ? TRUE : FALSE;
}

UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    return static_cast<UINT>(SendMessageA(c, BM_GETCHECK, 0, 0));
}

LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT m, WPARAM wp, LPARAM lp) {
    HWND c = GetDlgItem(dialog, id);
    if (c == nullptr)
        return 0;
    return SendMessageA(c, m, wp, lp);
}

HWND WINAPI GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = controls_of(dialog);
    if (all.empty())
        return nullptr;
    const HWND start = control != nullptr ? child_of(dialog, control) : nullptr;
    const auto n = static_cast<long>(all.size());
    long at = -1;
    for (long i = 0; i < n; ++i)
        if (all[static_cast<size_t>(i)] == start)
            at = i;
    for (long step = 1; step <= n; ++step) {
        long i;
        if (at < 0)
            i = previous ? n - step : step - 1;
        else
            i = ((previous ? at - step : at + step) % n + n) % n;
        HWND c = all[static_cast<size_t>(i)];
        if (usable(c) && (control_style(c) & WS_TABSTOP) != 0)
            return c;
    }
    return start;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    const std::vector<HWND> all = controls_of(dialog);
    const HWND start = child_of(dialog, control);
    auto it = std::find(all.begin(), all.end(), start);
    if (it == all.end())
        return GetNextDlgTabItem(dialog, nullptr, FALSE);
    const auto at = static_cast<size_t>(it - all.begin());
    // The group: from the control with WS_GROUP at or before this one to the next WS_GROUP.
    size_t first = at;
    while (first > 0 && (control_style(all[first]) & WS_GROUP) == 0)
        --first;
    size_t last = at + 1;
    while (last < all.size() && (control_style(all[last]) & WS_GROUP) == 0)
        ++last;
    const size_t count = last - first;
    for (size_t step = 1; step < count; ++step) {
        const size_t offset = at - first;
        const size_t i =
            first + (previous ? (offset + count - step) % count : (offset + step) % count);
        if (usable(all[i]))
            return all[i];
    }
    return start;
}

BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (msg == nullptr || dialog == nullptr)
        return FALSE;
    if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd))
        return FALSE;
    const HWND target = msg->hwnd;
    if (msg->message == WM_KEYDOWN) {
        const UINT code = dlg_code(target, msg);
        if ((code & DLGC_WANTMESSAGE) == 0) {
            const bool shift = GetKeyState(VK_SHIFT) < 0;
            switch (msg->wParam) {
            case VK_TAB:
                if ((code & DLGC_WANTTAB) == 0) {
                    focus_by_keyboard(dialog,
                                      GetNextDlgTabItem(dialog, child_of(dialog, GetFocus()),
                                                        shift ? TRUE : FALSE));
                    return TRUE;
                }
                break;
            case VK_LEFT:
            case VK_UP:
            case VK_RIGHT:
            case VK_DOWN:
                if ((code & DLGC_WANTARROWS) == 0) {
                    const bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
                    HWND from = child_of(dialog, GetFocus());
                    HWND next = GetNextDlgGroupItem(dialog, from, back ? TRUE : FALSE);
                    if (next != nullptr && next != from) {
                        focus_by_keyboard(dialog, next);
                        if ((dlg_code(next, nullptr) & DLGC_RADIOBUTTON) != 0 &&
                            (control_style(next) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                            SendMessageA(next, BM_CLICK, 0, 0);
                    }
                    return TRUE;
                }
                break;
            case VK_RETURN:
                press_default(dialog, GetFocus());
                return TRUE;
            case VK_ESCAPE:
                send_command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL));
                return TRUE;
            default:
                break;
            }
        }
    } else if (msg->message == WM_CHAR || msg->message == WM_SYSCHAR) {
        const UINT code = dlg_code(target, msg);
        const auto ch = static_cast<unsigned char>(msg->wParam);
        const bool wants = (code & (DLGC_WANTCHARS | DLGC_WANTMESSAGE)) != 0;
        if ((msg->message == WM_SYSCHAR || !wants) && ch >= 0x21 && ch < 0x80 &&
            handle_mnemonic(dialog, static_cast<char>(ch)))
            return TRUE;
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    Dialog *d = dialog_of(dialog);
    if (d == nullptr || rect == nullptr)
        return FALSE;
    rect->left = mul_div(rect->left, d->base.cx, 4);
    rect->right = mul_div(rect->right, d->base.cx, 4);
    rect->top = mul_div(rect->top, d->base.cy, 8);
    rect->bottom = mul_div(rect->bottom, d->base.cy, 8);
    return TRUE;
}

LONG WINAPI GetDialogBaseUnits(void) {
    const SIZE s = dialog_base_units(static_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    return static_cast<LONG>(user::pack_lparam(s.cx, s.cy));
}
