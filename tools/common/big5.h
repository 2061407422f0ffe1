// big5.h - Big5 (code page 950) for the tools: the package's character numbering, and strict
// conversions between the UTF-8 of text sources and the Big5 of data files.
#pragma once

#include "tool.h"

#include <string>
#include <string_view>

namespace qxtool {

// The package's dense character numbering: a Big5 character (lead byte, trail byte) to its
// number, 0 for none; and back. 20000 + r is root r's character in the user-defined area.
unsigned ch2no(unsigned lead, unsigned trail);
void no2ch(unsigned number, unsigned &lead, unsigned &trail);
bool is_trail(unsigned byte);

// UTF-8 text (with \xNN escapes as a token's raw form may hold them: each is one Big5 byte as it
// stands) to Big5; a character without a Big5 form is an InputError at file:line.
std::string big5_from_raw(const std::string &file, int line, std::string_view raw);
std::string big5_from_utf8(const std::string &file, int line, std::string_view utf8);

// Big5 to a quoted token that big5_from_raw reads back to the same bytes: characters that
// convert both ways exactly are written in UTF-8, every other byte as \xNN.
std::string quote_big5(std::string_view big5);

// One Big5 double-byte character from a token (written in UTF-8 or as \xNN\xNN): its two bytes.
void big5_char_from_token(const std::string &file, int line, const Token &token, unsigned &lead,
                          unsigned &trail);
// The character as UTF-8 when it converts both ways exactly, else as "\xNN\xNN" in quotes.
std::string char_token(unsigned lead, unsigned trail);

} // namespace qxtool
