// character_numbering.h - the package's dense numbering of Big5 characters, once for the
// library and the authoring tools: 1-5401 for the frequently used block (A440-C67E), 5402-13094
// for the less frequently used block and its extension (C940-F9FE), none for the block between
// them (C6A1-C8FE), and 20000 + r for root r, whose character lies in the user-defined area
// (lead byte 0xFA and up). The symbols before the first block (A140-A3FD: punctuation and the
// like) wrap to 64658-65127. Header only, no Windows headers.
#pragma once

#include <cstdint>

namespace qxnumbering {

constexpr unsigned kTrailsPerLead = 157;
constexpr unsigned kFrequentCount = 5401;      // A440-C67E
constexpr unsigned kGapCodes = 408;            // C6A1-C8FE: 94 codes in lead C6, then 2 x 157
constexpr unsigned kRootBase = 20000;          // character number of root r is 20000 + r
constexpr unsigned kFirstLead = 0xA4;          // the frequently used block's first lead byte
constexpr unsigned kRootLead = 0xFA;           // the root characters' first lead byte
constexpr unsigned kSymbolLead = 0xA1;         // the symbols' first lead byte
constexpr unsigned kLastCharacter = 13094;     // F9FE, the last character of the two blocks
constexpr unsigned kFirstSymbolNumber = 64658; // A140, wrapped past 65535
constexpr unsigned kLastSymbolNumber = 65127;  // A3FD; A3FE wraps to 0 and has no number

// A Big5 lead byte: 0x81-0xFE, as code page 950 has them. Scans over Big5 text step over the
// byte after one, which may be the byte of '\\' (0x5C).
constexpr bool IsLeadByte(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// A Big5 trail byte: 0x40-0x7E or 0xA1-0xFE.
constexpr bool IsTrailByte(unsigned byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// Position of a trail byte among the 157 of a lead byte: 0x40-0x7E then 0xA1-0xFE.
constexpr unsigned TrailPosition(unsigned trail) {
    return trail <= 0x7E ? trail - 0x40 : trail - 0x62;
}

// The number of the character (lead, trail), 0 for none. Bytes outside the two blocks and the
// user-defined area give whatever the 16-bit arithmetic gives: codes below A440 wrap to large
// numbers, and no upper bound applies to the root characters.
constexpr uint16_t CharacterNumber(unsigned lead, unsigned trail) {
    const unsigned t = TrailPosition(trail);
    if (lead >= kRootLead)
        return static_cast<uint16_t>(kRootBase + 1 + kTrailsPerLead * (lead - kRootLead) + t);
    const auto v = static_cast<uint16_t>(kTrailsPerLead * (lead - kFirstLead) + t + 1);
    if (v <= kFrequentCount)
        return v;
    const auto shifted = static_cast<uint16_t>(v - kGapCodes);
    return shifted <= kFrequentCount ? 0 : shifted;
}

// Whether a number is a symbol's.
constexpr bool IsSymbolNumber(unsigned number) {
    return number >= kFirstSymbolNumber && number <= kLastSymbolNumber;
}

// The character of a number (its low 16 bits), defined for 1-13094, 20001-20942 and the
// symbols' 64658-65127.
constexpr void NumberedCharacter(unsigned number, unsigned &lead, unsigned &trail) {
    number &= 0xFFFF;
    unsigned c = 0;
    unsigned base = kFirstLead;
    if (IsSymbolNumber(number)) {
        c = number - kFirstSymbolNumber;
        base = kSymbolLead;
    } else if (number <= kRootBase) {
        c = number <= kFrequentCount ? number - 1 : number + kGapCodes - 1;
    } else {
        c = number - (kRootBase + 1);
        base = kRootLead;
    }
    lead = base + c / kTrailsPerLead;
    const unsigned d = c % kTrailsPerLead;
    trail = d <= 62 ? d + 0x40 : d + 0x62;
}

static_assert(CharacterNumber(0xA1, 0x40) == kFirstSymbolNumber);
static_assert(CharacterNumber(0xA3, 0xFD) == kLastSymbolNumber);
static_assert(CharacterNumber(0xA3, 0xFE) == 0);
static_assert(CharacterNumber(0xF9, 0xFE) == kLastCharacter);

} // namespace qxnumbering
