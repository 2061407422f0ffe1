// character_numbers.cpp - the dense numbering of Big5 characters and root characters.

#include "qxshare.h"

namespace {

constexpr unsigned kTrailsPerLead = 157;
constexpr unsigned kFrequentCount = 5401; // A440-C67E
constexpr unsigned kGapCodes = 408;       // C6A1-C8FE: 94 codes in lead C6, then 2 x 157
constexpr unsigned kRootBase = 20000;     // character number of root r is 20000 + r

// Position of a trail byte among the 157 of a lead byte: 0x40-0x7E then 0xA1-0xFE.
unsigned TrailPosition(unsigned trail) {
    return trail <= 0x7E ? trail - 0x40 : trail - 0x62;
}

} // namespace

WORD WINAPI Ch2No(DWORD ch) {
    const unsigned lead = ch & 0xFF;
    const unsigned trail = (ch >> 8) & 0xFF;
    const unsigned t = TrailPosition(trail);
    if (lead >= 0xFA)
        return static_cast<WORD>(kRootBase + 1 + kTrailsPerLead * (lead - 0xFA) + t);
    // Unsigned arithmetic mod 2^16 is intended: codes below A440 wrap to large numbers.
    const WORD v = static_cast<WORD>(kTrailsPerLead * (lead - 0xA4) + t + 1);
    if (v <= kFrequentCount)
        return v;
    const WORD shifted = static_cast<WORD>(v - kGapCodes);
    return shifted <= kFrequentCount ? 0 : shifted;
}

WORD WINAPI No2Ch(DWORD n) {
    const unsigned number = n & 0xFFFF;
    unsigned c = 0;
    unsigned base = 0;
    if (number <= kRootBase) {
        c = number <= kFrequentCount ? number - 1 : number + kGapCodes - 1;
        base = 0xA4;
    } else {
        c = number - (kRootBase + 1);
        base = 0xFA;
    }
    const unsigned lead = base + c / kTrailsPerLead;
    const unsigned d = c % kTrailsPerLead;
    const unsigned trail = d <= 62 ? d + 0x40 : d + 0x62;
    return static_cast<WORD>(lead | trail << 8);
}
