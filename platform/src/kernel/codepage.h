// codepage.h - conversions between code page 950 (Big5), qxwin's API strings, and UTF-8, the
// host's strings. Used at every edge where a string leaves or enters qxwin.
#pragma once

#include <string>
#include <string_view>

namespace qx::kernel {

// True for a Big5 lead byte (0x81-0xFE); the byte after it belongs to the same character.
constexpr bool cp950_is_lead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}

// The length in bytes of the character at text[i]: 2 for a lead byte with a byte after it.
constexpr size_t cp950_char_length(std::string_view text, size_t i) {
    return cp950_is_lead(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

// The length of the longest prefix of text, at most limit bytes, that ends on a character
// boundary: a double-byte character is never cut in half.
constexpr size_t cp950_prefix_length(std::string_view text, size_t limit) {
    size_t end = 0;
    while (end < text.size() && end + cp950_char_length(text, end) <= limit)
        end += cp950_char_length(text, end);
    return end;
}

// Appends one code point (at most U+10FFFF) to out as UTF-8.
void append_utf8(std::string &out, char32_t cp);

// Big5 to UTF-8. The user-defined areas map to the private-use code points Windows gives them;
// a byte sequence with no mapping becomes U+FFFD.
std::string cp950_to_utf8(std::string_view big5);

// UTF-8 to Big5. A code point with no Big5 form becomes '?'; malformed UTF-8 is taken byte by
// byte, each byte becoming '?'.
std::string utf8_to_cp950(std::string_view utf8);

} // namespace qx::kernel
