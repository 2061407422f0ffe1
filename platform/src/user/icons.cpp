// icons.cpp - LoadIconA and LoadCursorA: the stock icons and cursors for a null instance, and
// the icon and cursor resources of a module, decoded once and shared by every load, as
// Windows shares the handles of loaded resources.

#include "user/icons.h"
#include "user/user_private.h"
#include "resource/resource_text.h"

#include <map>
#include <memory>
#include <tuple>

namespace qx::user {
namespace {

constexpr uintptr_t stock_icon_base = 0x7E000000;
constexpr uintptr_t stock_cursor_base = 0x7F000000;
constexpr uintptr_t loaded_base = 0x7D000000;

bool stock_icon(uintptr_t id) {
    return id >= 32512 && id <= 32518;
}
bool stock_cursor(uintptr_t id) {
    return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651);
}

struct Loaded {
    std::vector<std::unique_ptr<resource::IconImage>> images; // index + 1 is the handle's low part
    std::map<std::tuple<HINSTANCE, bool, uint16_t, std::u16string>, uintptr_t> by_name;
};

Loaded &loaded() {
    static Loaded l;
    return l;
}

HICON load(HINSTANCE instance, LPCSTR name, bool cursor) {
    if (name == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (instance == nullptr) {
        // A null instance names the system's own icons and cursors only.
        if (is_int_resource(name)) {
            const auto id = reinterpret_cast<uintptr_t>(name);
            if (!cursor && stock_icon(id))
                return reinterpret_cast<HICON>(stock_icon_base + id);
            if (cursor && stock_cursor(id))
                return reinterpret_cast<HICON>(stock_cursor_base + id);
        }
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const resource::NameOrOrdinal key = resource::resource_name_from_api(name);
    Loaded &l = loaded();
    const auto cache_key = std::make_tuple(
        instance, cursor, key.is_ordinal ? key.ordinal : uint16_t{0xFFFF}, key.name);
    if (const auto it = l.by_name.find(cache_key); it != l.by_name.end())
        return reinterpret_cast<HICON>(it->second);
    std::optional<resource::IconImage> image = resource::icon_load(instance, key, cursor, 0, 0);
    if (!image) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    l.images.push_back(std::make_unique<resource::IconImage>(std::move(*image)));
    const uintptr_t handle = loaded_base + l.images.size();
    l.by_name.emplace(cache_key, handle);
    return reinterpret_cast<HICON>(handle);
}

} // namespace

const resource::IconImage *icon_image(HICON icon) {
    const auto value = reinterpret_cast<uintptr_t>(icon);
    const Loaded &l = loaded();
    if (value <= loaded_base || value > loaded_base + l.images.size())
        return nullptr;
    return l.images[value - loaded_base - 1].get();
}

} // namespace qx::user

using namespace qx::user;

HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    return load(instance, name, false);
}

HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    return load(instance, name, true);
}

HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    State &s = state();
    HCURSOR previous = s.current_cursor;
    s.current_cursor = cursor;
    return previous;
}
