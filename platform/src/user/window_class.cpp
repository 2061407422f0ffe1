// window_class.cpp - window classes: registration, lookup by name (ASCII case-insensitive, as
// Windows compares class names) or atom; the stock icons and cursors.

#include "user/user_private.h"

#include <cctype>

namespace qx::user {
namespace {

std::string class_key(LPCSTR name) {
    std::string key;
    for (const char *p = name; *p != '\0'; ++p)
        key += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
    return key;
}

} // namespace

std::shared_ptr<const WindowClass> class_find(LPCSTR name) {
    if (name == nullptr)
        return nullptr;
    State &s = state();
    if (is_int_resource(name)) {
        const ATOM atom = static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name));
        for (const auto &[key, cls] : s.classes)
            if (cls->atom == atom)
                return cls;
        return nullptr;
    }
    const auto it = s.classes.find(class_key(name));
    return it == s.classes.end() ? nullptr : it->second;
}

} // namespace qx::user

using namespace qx::user;

ATOM WINAPI RegisterClassA(const WNDCLASSA *wc) {
    if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr ||
        wc->cbClsExtra < 0 || wc->cbWndExtra < 0 || wc->cbWndExtra > 40000) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!is_int_resource(wc->lpszClassName) && wc->lpszClassName[0] == '\0')
        return 0;
    if (is_int_resource(wc->lpszClassName))
        return 0; // a class is registered by name
    State &s = state();
    const std::string key = class_key(wc->lpszClassName);
    if (s.classes.count(key) != 0) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto cls = std::make_shared<WindowClass>();
    cls->name = wc->lpszClassName;
    cls->atom = s.next_atom++;
    cls->style = wc->style;
    cls->proc = wc->lpfnWndProc;
    cls->class_extra = wc->cbClsExtra;
    cls->window_extra = wc->cbWndExtra;
    cls->instance = wc->hInstance;
    cls->icon = wc->hIcon;
    cls->cursor = wc->hCursor;
    cls->background = wc->hbrBackground;
    const ATOM atom = cls->atom;
    s.classes.emplace(key, std::move(cls));
    return atom;
}

BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    const auto cls = class_find(name);
    if (!cls) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    State &s = state();
    for (const auto &[low, window] : s.windows)
        if (window->window_class == cls) {
            SetLastError(ERROR_CLASS_HAS_WINDOWS);
            return FALSE;
        }
    for (auto it = s.classes.begin(); it != s.classes.end(); ++it)
        if (it->second == cls) {
            s.classes.erase(it);
            break;
        }
    return TRUE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR name, LPWNDCLASSA out) {
    const auto cls = class_find(name);
    if (!cls || out == nullptr)
        return FALSE;
    out->style = cls->style;
    out->lpfnWndProc = cls->proc;
    out->cbClsExtra = cls->class_extra;
    out->cbWndExtra = cls->window_extra;
    out->hInstance = cls->instance;
    out->hIcon = cls->icon;
    out->hCursor = cls->cursor;
    out->hbrBackground = cls->background;
    out->lpszMenuName = nullptr;
    out->lpszClassName = name;
    return TRUE;
}
