// rc_compile.h - resource scripts to resources: DIALOG and DIALOGEX templates, ICON and CURSOR
// groups from .ico/.cur files, STRINGTABLE blocks; and the .res file and C++ source that carry
// them into a program.
#pragma once

#include "rc_source.h"

#include <cstdint>
#include <string>
#include <vector>

namespace qxrc {

// A resource type or name, or a template's class or text: an ordinal or a UTF-16 string.
struct NameOrOrdinal {
    bool is_ordinal = false;
    uint16_t ordinal = 0;
    std::u16string name;

    static NameOrOrdinal of(uint16_t id) { return {true, id, {}}; }
    static NameOrOrdinal of(std::u16string text) { return {false, 0, std::move(text)}; }
    bool operator==(const NameOrOrdinal &) const = default;
};

// Memory flags as the .res header stores them.
constexpr uint16_t mem_moveable = 0x0010;
constexpr uint16_t mem_pure = 0x0020;
constexpr uint16_t mem_preload = 0x0040;
constexpr uint16_t mem_discardable = 0x1000;

struct Resource {
    NameOrOrdinal type;
    NameOrOrdinal name;
    uint16_t memory_flags = 0;
    uint16_t language = 0;
    uint32_t version = 0;
    uint32_t characteristics = 0;
    std::vector<uint8_t> data;
};

struct Compiled {
    std::vector<Resource> resources;
    std::vector<std::string> files; // the script, its includes and the icon and cursor files
};

// Compiles a script; throws RcError ("file:line: message") at the first fault.
Compiled compile_script(const std::string &path, const SourceOptions &options);

// The Win32 .res layout: an empty leading entry, then one RESOURCEHEADER and the DWORD-padded
// data per resource.
std::vector<uint8_t> write_res(const std::vector<Resource> &resources);

// C++ source that embeds res and registers it with qxwin for the program's module when the
// program loads.
std::string write_registration_source(const std::vector<uint8_t> &res, const std::string &script);

} // namespace qxrc
