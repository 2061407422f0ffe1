// qxtab_layout.h - the root table qx.tab, once for every reader and writer: the header's fields,
// the key tables after it and the entry table. Header only, no Windows headers: the library's
// lookups, the lesson library's key tables and the authoring tool use it.
//
//   offset 0   N  u16  root slots per character entry (1 to 5)
//          2   R  u16  number of roots (1 to 511); its high byte + 1 is a root number's width
//          4   C  u16  number of character entries
//          6   E  u16  offset of the entry table
//          8      u8   key character of root 0 (unused), then R key characters (root r at 8 + r)
//     9 + R       u16  key name of root 0 (unused, two blanks), then R key names of two bytes
//                      (root r at 9 + R + 2r, lead byte first)
//          E           C entries of N root numbers each (1 or 2 bytes, little-endian), an entry
//                      per character number from 1; 0 ends a character's roots
#pragma once

#include <cstddef>
#include <cstdint>

namespace qxtab {

constexpr size_t kSlotsAt = 0;      // N
constexpr size_t kRootsAt = 2;      // R
constexpr size_t kEntriesAt = 4;    // C
constexpr size_t kEntryTableAt = 6; // E
constexpr size_t kHeaderBytes = 8;

constexpr unsigned kMaxSlots = 5;
constexpr unsigned kMaxRoots = 511; // one-byte root numbers reach 255, two-byte ones 511
constexpr uint16_t kBlankKeyName = 0x2020;

// Where root r's key character lies (r from 0; root 0's byte is unused).
constexpr size_t KeyCharAt(unsigned root) {
    return kHeaderBytes + root;
}

// Where root r's two-byte key name lies in a table of `roots` roots (r from 0).
constexpr size_t KeyNameAt(unsigned roots, unsigned root) {
    return kHeaderBytes + 1 + roots + 2 * size_t{root};
}

// The end of the key tables of a table of `roots` roots: the earliest the entry table can start.
constexpr size_t KeyTablesEnd(unsigned roots) {
    return KeyNameAt(roots, roots + 1);
}

// Bytes per root number in an entry: 1 up to 255 roots, 2 above.
constexpr unsigned RootNumberWidth(unsigned roots) {
    return (roots >> 8) + 1;
}

// Where the entry of character number n (from 1) starts.
constexpr size_t EntryAt(size_t entryTable, unsigned slots, unsigned roots, unsigned number) {
    return entryTable + size_t{number - 1} * slots * RootNumberWidth(roots);
}

static_assert(KeyTablesEnd(1) == 14 && KeyNameAt(3, 1) == 14 && RootNumberWidth(255) == 1 &&
              RootNumberWidth(256) == 2);

} // namespace qxtab
