// registry.cpp - the registry functions: key handles over the per-user store.
//
// A handle names its key by path (the names as stored), so it stays valid across the reloads of
// the store; a key deleted meanwhile gives ERROR_KEY_DELETED, as on Windows.

#include "kernel/codepage.h"
#include "shell/registry_store.h"

#include "shell/shell_guard.h"

#include <windows.h>
#include <winreg.h>

#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

namespace qx::shell {
namespace {

using KeyPath = std::vector<std::string>;

struct OpenKey {
    KeyPath path;
    REGSAM access;
};

std::mutex handles_mutex;
std::map<uintptr_t, OpenKey> handles;
uintptr_t next_handle = 0x1000;

// Keys every registry has and no program may create or delete beside them.
bool protected_path(const KeyPath &path) {
    if (path.size() <= 1)
        return true;
    if (!registry_names_equal(path[0], "HKEY_LOCAL_MACHINE"))
        return path.size() == 2 && registry_names_equal(path[1], "Software");
    if (path.size() == 2)
        return true;
    return path.size() == 3 && registry_names_equal(path[1], "SOFTWARE") &&
           registry_names_equal(path[2], "Classes");
}

std::optional<OpenKey> predefined(HKEY key) {
    if (key == HKEY_LOCAL_MACHINE)
        return OpenKey{{"HKEY_LOCAL_MACHINE"}, KEY_ALL_ACCESS};
    if (key == HKEY_CURRENT_USER)
        return OpenKey{{"HKEY_CURRENT_USER"}, KEY_ALL_ACCESS};
    if (key == HKEY_CLASSES_ROOT)
        return OpenKey{{"HKEY_LOCAL_MACHINE", "SOFTWARE", "Classes"}, KEY_ALL_ACCESS};
    return std::nullopt;
}

bool is_predefined(HKEY key) {
    return predefined(key).has_value();
}

std::optional<OpenKey> lookup(HKEY key) {
    if (auto root = predefined(key))
        return root;
    std::lock_guard guard(handles_mutex);
    const auto found = handles.find(reinterpret_cast<uintptr_t>(key));
    if (found == handles.end())
        return std::nullopt;
    return found->second;
}

HKEY add_handle(KeyPath path, REGSAM access) {
    std::lock_guard guard(handles_mutex);
    const uintptr_t id = next_handle;
    next_handle += 4;
    handles.emplace(id, OpenKey{std::move(path), access});
    return reinterpret_cast<HKEY>(id);
}

RegistryKey *walk(RegistryKey &root, const KeyPath &path) {
    RegistryKey *key = &root;
    for (const auto &name : path)
        if ((key = key->find_subkey(name)) == nullptr)
            return nullptr;
    return key;
}

size_t character_count(std::string_view big5) {
    size_t count = 0;
    for (size_t i = 0; i < big5.size(); i += kernel::cp950_char_length(big5, i))
        ++count;
    return count;
}

struct SplitName {
    KeyPath parts;
    LONG error = ERROR_SUCCESS;
};

// A subkey path split at '\' (never at a trail byte 0x5C). Creating rejects a leading or a
// doubled separator, as Windows does; opening passes over empty parts. A trailing one is fine.
SplitName split_subkey(const char *subkey, bool creating) {
    SplitName split;
    if (subkey == nullptr)
        return split;
    const std::string_view text(subkey);
    std::string part;
    for (size_t i = 0; i <= text.size();) {
        if (i == text.size() || text[i] == '\\') {
            if (!part.empty())
                split.parts.push_back(std::move(part));
            else if (creating && i < text.size())
                split.error = ERROR_BAD_PATHNAME;
            part.clear();
            ++i;
            continue;
        }
        const size_t length = kernel::cp950_char_length(text, i);
        part.append(text.substr(i, length));
        i += length;
    }
    for (const auto &name : split.parts)
        if (character_count(name) > registry_max_key_name && split.error == ERROR_SUCCESS)
            split.error = ERROR_INVALID_PARAMETER;
    return split;
}

LONG open_or_create(HKEY parent, const char *subkey, bool creating, REGSAM access, HKEY *result,
                    DWORD *disposition) {
    if (result == nullptr)
        return ERROR_INVALID_PARAMETER;
    *result = nullptr;
    const auto base = lookup(parent);
    if (!base)
        return ERROR_INVALID_HANDLE;
    SplitName split = split_subkey(subkey, creating);
    if (split.error != ERROR_SUCCESS)
        return split.error;
    if (base->path.size() + split.parts.size() > registry_max_depth)
        return ERROR_INVALID_PARAMETER;

    KeyPath path;
    bool created = false;
    const LONG status = registry_store_run([&](RegistryKey &root, bool &changed) -> LONG {
        RegistryKey *key = walk(root, base->path);
        if (key == nullptr)
            return ERROR_KEY_DELETED;
        path = base->path;
        for (const auto &name : split.parts) {
            RegistryKey *next = key->find_subkey(name);
            path.push_back(next != nullptr ? next->name : name);
            if (next == nullptr) {
                if (!creating)
                    return ERROR_FILE_NOT_FOUND;
                if (protected_path(path))
                    return ERROR_ACCESS_DENIED;
                next = &key->subkey(name);
                changed = created = true;
            }
            key = next;
        }
        return ERROR_SUCCESS;
    });
    if (status != ERROR_SUCCESS)
        return status;
    if (disposition != nullptr)
        *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
    *result = add_handle(std::move(path), access);
    return ERROR_SUCCESS;
}

std::string value_name(const char *name) {
    return name == nullptr ? std::string() : name;
}

} // namespace
} // namespace qx::shell

using namespace qx::shell;

LSTATUS WINAPI RegCreateKeyExA(HKEY hKey, LPCSTR subKey, DWORD, LPSTR, DWORD options, REGSAM access,
                               const LPSECURITY_ATTRIBUTES, PHKEY result, LPDWORD disposition) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        if ((options &
             (REG_OPTION_VOLATILE | REG_OPTION_BACKUP_RESTORE | REG_OPTION_CREATE_LINK)) != 0) {
            if (result != nullptr)
                *result = nullptr;
            return ERROR_INVALID_PARAMETER;
        }
        return open_or_create(hKey, subKey, true, access, result, disposition);
    });
}

LSTATUS WINAPI RegCreateKeyA(HKEY hKey, LPCSTR subKey, PHKEY result) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        if ((subKey == nullptr || subKey[0] == '\0') && is_predefined(hKey) && result != nullptr) {
            *result = hKey;
            return ERROR_SUCCESS;
        }
        return open_or_create(hKey, subKey, true, KEY_ALL_ACCESS, result, nullptr);
    });
}

LSTATUS WINAPI RegOpenKeyExA(HKEY hKey, LPCSTR subKey, DWORD, REGSAM access, PHKEY result) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        return open_or_create(hKey, subKey, false, access, result, nullptr);
    });
}

LSTATUS WINAPI RegOpenKeyA(HKEY hKey, LPCSTR subKey, PHKEY result) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        if (result == nullptr)
            return ERROR_INVALID_PARAMETER;
        if (subKey == nullptr || subKey[0] == '\0') {
            if (!lookup(hKey)) {
                *result = nullptr;
                return ERROR_INVALID_HANDLE;
            }
            *result = hKey;
            return ERROR_SUCCESS;
        }
        return open_or_create(hKey, subKey, false, KEY_ALL_ACCESS, result, nullptr);
    });
}

LSTATUS WINAPI RegCloseKey(HKEY hKey) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        if (is_predefined(hKey))
            return ERROR_SUCCESS;
        std::lock_guard guard(handles_mutex);
        return handles.erase(reinterpret_cast<uintptr_t>(hKey)) == 1 ? ERROR_SUCCESS
                                                                     : ERROR_INVALID_HANDLE;
    });
}

LSTATUS WINAPI RegSetValueExA(HKEY hKey, LPCSTR valueName, DWORD, DWORD type, const BYTE *data,
                              DWORD size) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        const auto key = lookup(hKey);
        if (!key)
            return ERROR_INVALID_HANDLE;
        if ((key->access & KEY_SET_VALUE) == 0)
            return ERROR_ACCESS_DENIED;
        if (data == nullptr && size > 0)
            return ERROR_NOACCESS;
        const std::string name = value_name(valueName);
        if (character_count(name) > registry_max_value_name)
            return ERROR_INVALID_PARAMETER;
        return registry_store_run([&](RegistryKey &root, bool &changed) -> LONG {
            RegistryKey *target = walk(root, key->path);
            if (target == nullptr)
                return ERROR_KEY_DELETED;
            RegistryValue value{name, type, std::vector<unsigned char>(data, data + size)};
            if (RegistryValue *existing = target->find_value(name)) {
                value.name = existing->name;
                *existing = std::move(value);
            } else {
                target->values.push_back(std::move(value));
            }
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS WINAPI RegQueryValueExA(HKEY hKey, LPCSTR valueName, LPDWORD reserved, LPDWORD type,
                                LPBYTE data, LPDWORD size) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        const auto key = lookup(hKey);
        if (!key)
            return ERROR_INVALID_HANDLE;
        if (reserved != nullptr || (data != nullptr && size == nullptr))
            return ERROR_INVALID_PARAMETER;
        if ((key->access & KEY_QUERY_VALUE) == 0)
            return ERROR_ACCESS_DENIED;
        const std::string name = value_name(valueName);
        return registry_store_run([&](RegistryKey &root, bool &) -> LONG {
            RegistryKey *target = walk(root, key->path);
            if (target == nullptr)
                return ERROR_KEY_DELETED;
            const RegistryValue *value = target->find_value(name);
            if (value == nullptr)
                return ERROR_FILE_NOT_FOUND;
            if (type != nullptr)
                *type = value->type;
            if (size == nullptr)
                return ERROR_SUCCESS;
            const auto stored = static_cast<DWORD>(value->data.size());
            if (data == nullptr) {
                *size = stored;
                return ERROR_SUCCESS;
            }
            if (*size < stored) {
                *size = stored;
                return ERROR_MORE_DATA;
            }
            if (stored > 0)
                std::memcpy(data, value->data.data(), stored);
            const bool string = value->type == REG_SZ || value->type == REG_EXPAND_SZ ||
                                value->type == REG_MULTI_SZ;
            if (string && *size > stored && (stored == 0 || value->data.back() != 0))
                data[stored] = 0;
            *size = stored;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS WINAPI RegDeleteKeyA(HKEY hKey, LPCSTR subKey) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        const auto base = lookup(hKey);
        if (!base)
            return ERROR_INVALID_HANDLE;
        if (subKey == nullptr)
            return ERROR_INVALID_PARAMETER;
        const SplitName split = split_subkey(subKey, false);
        if (split.error != ERROR_SUCCESS)
            return split.error;
        return registry_store_run([&](RegistryKey &root, bool &changed) -> LONG {
            RegistryKey *parent = walk(root, base->path);
            if (parent == nullptr)
                return ERROR_KEY_DELETED;
            KeyPath path = base->path;
            if (split.parts.empty()) {
                // The handle's own key.
                if (protected_path(path))
                    return ERROR_ACCESS_DENIED;
                path.pop_back();
                parent = walk(root, path);
                path.push_back(base->path.back());
            } else {
                for (size_t i = 0; i + 1 < split.parts.size(); ++i) {
                    parent = parent->find_subkey(split.parts[i]);
                    if (parent == nullptr)
                        return ERROR_FILE_NOT_FOUND;
                    path.push_back(parent->name);
                }
                path.push_back(split.parts.back());
            }
            const RegistryKey *victim = parent->find_subkey(path.back());
            if (victim == nullptr)
                return ERROR_FILE_NOT_FOUND;
            if (!victim->subkeys.empty() || protected_path(path))
                return ERROR_ACCESS_DENIED;
            parent->erase_subkey(path.back());
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}

LSTATUS WINAPI RegDeleteValueA(HKEY hKey, LPCSTR valueName) {
    return shell_guard<LSTATUS>(ERROR_OUTOFMEMORY, [&]() -> LSTATUS {
        const auto key = lookup(hKey);
        if (!key)
            return ERROR_INVALID_HANDLE;
        if ((key->access & KEY_SET_VALUE) == 0)
            return ERROR_ACCESS_DENIED;
        const std::string name = value_name(valueName);
        return registry_store_run([&](RegistryKey &root, bool &changed) -> LONG {
            RegistryKey *target = walk(root, key->path);
            if (target == nullptr)
                return ERROR_KEY_DELETED;
            if (!target->erase_value(name))
                return ERROR_FILE_NOT_FOUND;
            changed = true;
            return ERROR_SUCCESS;
        });
    });
}
