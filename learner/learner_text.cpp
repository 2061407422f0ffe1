// learner_text.cpp - Big5 and UTF-8 conversions through the system's UTF-16 calls, with a
// quick path for ASCII, which most fields are.

#include "learner_text.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string Convert(std::string_view text, UINT from, UINT to) {
    if (text.empty() || IsAscii(text))
        return std::string(text);
    const int length = static_cast<int>(text.size());
    const int units = MultiByteToWideChar(from, 0, text.data(), length, nullptr, 0);
    if (units <= 0)
        return {};
    std::vector<WCHAR> wide(static_cast<size_t>(units));
    MultiByteToWideChar(from, 0, text.data(), length, wide.data(), units);
    const int bytes = WideCharToMultiByte(to, 0, wide.data(), units, nullptr, 0, nullptr, nullptr);
    if (bytes <= 0)
        return {};
    std::string out(static_cast<size_t>(bytes), '\0');
    WideCharToMultiByte(to, 0, wide.data(), units, out.data(), bytes, nullptr, nullptr);
    return out;
}

} // namespace

std::string LearnerBig5ToUtf8(std::string_view big5) {
    return Convert(big5, 950, CP_UTF8);
}

std::string LearnerUtf8ToBig5(std::string_view utf8) {
    // A history repeats the same few characters over and over: short fields are converted once
    // and kept in a table indexed by a hash of their bytes, a later field of the same hash
    // taking the slot. One pass over a short field gives its hash and whether it is ASCII.
    constexpr size_t kShort = 12;
    constexpr size_t kSlots = 4096;
    if (utf8.size() > kShort)
        return IsAscii(utf8) ? std::string(utf8) : Convert(utf8, CP_UTF8, 950);
    unsigned char bits = 0;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const char c : utf8) {
        bits |= static_cast<unsigned char>(c);
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    if (bits < 0x80)
        return std::string(utf8);
    struct Slot {
        char key[kShort] = {};
        size_t length = 0; // 0: empty (an ASCII field never comes here)
        std::string big5;
    };
    thread_local std::vector<Slot> slots(kSlots);
    Slot &slot = slots[hash % kSlots];
    // A few bytes compared in a loop: a library call would cost more than the comparison.
    bool same = slot.length == utf8.size();
    for (size_t i = 0; same && i < utf8.size(); ++i)
        same = slot.key[i] == utf8[i];
    if (!same) {
        std::copy(utf8.begin(), utf8.end(), slot.key);
        slot.length = utf8.size();
        slot.big5 = Convert(utf8, CP_UTF8, 950);
    }
    return slot.big5;
}
