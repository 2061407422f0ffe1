// text_files.h - the package's plain Big5 files (Comment, practice texts) from UTF-8 sources and
// back, and small binary files of 16-bit numbers (the drill's position file).
#pragma once

#include "tool.h"

#include <string>

namespace qxtool {

// UTF-8 text to Big5, every character checked; with crlf every line ends in CR LF (the last
// one too), else line ends stay as they are.
std::string big5_text(const std::string &file, const std::string &utf8, bool crlf);
// Big5 text to UTF-8 with LF line ends; a byte sequence that is no Big5 character is an error
// naming the line.
std::string utf8_text(const std::string &file, const std::string &big5);
// Whitespace-separated numbers (decimal or 0x hex, -32768 to 65535) as little-endian 16-bit words.
Bytes words_file(const std::string &file, const std::string &text);
// And back: the words as unsigned numbers, `per_line` a line; an odd length is an error.
std::string words_text(const std::string &file, const Bytes &bytes, size_t per_line);

} // namespace qxtool
