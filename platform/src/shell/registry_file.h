// registry_file.h - the registry tree in memory and its text form on disk.
//
// The store file is UTF-8 text, one line per entry:
//
//   qxwin registry 1
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Vendor\Program]
//   "DisplayName"=sz:"穹鍵"
//   "Count"=dword:0000002a
//   "Blob"=hex(3):00,ff,5c
//
// A [key] line names a key by its full path; the values after it belong to it. Names and
// strings are Big5 shown as UTF-8; '%', '"', control bytes and every byte that has no exact
// UTF-8 round trip are written %HH, so any name or value comes back byte for byte. "sz" holds a
// REG_SZ value whose data is the text and one terminating NUL; "dword" a 4-byte REG_DWORD;
// every other value is hex(type) with its bytes. Keys with neither values nor subkeys get a
// line of their own; parents of written keys are implied. Blank lines and lines starting with
// ';' are ignored.
#pragma once

#include <windef.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::shell {

// Windows' limits: 255 characters in a key name, 512 levels, 16383 in a value name.
constexpr size_t registry_max_key_name = 255;
constexpr size_t registry_max_depth = 512;
constexpr size_t registry_max_value_name = 16383;

struct RegistryValue {
    std::string name; // Big5, as given when first set
    DWORD type = 0;
    std::vector<unsigned char> data;
};

struct RegistryKey {
    std::string name; // Big5, as given when created
    std::vector<RegistryKey> subkeys;
    std::vector<RegistryValue> values;

    // The subkey or value named name, compared as the registry does (ASCII case folded outside
    // double-byte characters); null when there is none.
    RegistryKey *find_subkey(std::string_view key_name);
    const RegistryKey *find_subkey(std::string_view key_name) const;
    RegistryValue *find_value(std::string_view value_name);
    // The subkey, created when missing.
    RegistryKey &subkey(std::string_view key_name);
    bool erase_subkey(std::string_view key_name);
    bool erase_value(std::string_view value_name);

    bool operator==(const RegistryKey &) const = default;
};

bool operator==(const RegistryValue &a, const RegistryValue &b);

// Registry name comparison: equal when the names differ only in the case of ASCII letters that
// are not the trail byte of a double-byte character.
bool registry_names_equal(std::string_view a, std::string_view b);

struct RegistryParseError {
    size_t line = 0;
    std::string reason;
};

struct RegistryParseResult {
    RegistryKey root; // its subkeys are the roots named in the file (HKEY_LOCAL_MACHINE ...)
    std::optional<RegistryParseError> error;
};

// Reads a store file. Any line that does not follow the format makes the whole file bad: the
// result then carries the error and an empty tree.
RegistryParseResult registry_parse(std::string_view text);

// The store file for a tree; registry_parse gives the same tree back.
std::string registry_serialize(const RegistryKey &root);

} // namespace qx::shell
