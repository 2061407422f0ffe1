// text_files.cpp - Big5 text files and files of 16-bit words.

#include "text_files.h"

#include "big5.h"

#include "kernel/codepage.h"

namespace qxtool {

std::string big5_text(const std::string &file, const std::string &utf8, bool crlf) {
    std::string out;
    size_t start = 0;
    int number = 0;
    while (start < utf8.size()) {
        size_t end = utf8.find('\n', start);
        const bool last = end == std::string::npos;
        if (last)
            end = utf8.size();
        std::string line = utf8.substr(start, end - start);
        ++number;
        if (crlf && !line.empty() && line.back() == '\r')
            line.pop_back();
        out += big5_from_utf8(file, number, line);
        if (crlf)
            out += "\r\n";
        else if (!last)
            out += '\n';
        start = end + 1;
    }
    return out;
}

std::string utf8_text(const std::string &file, const std::string &big5) {
    std::string out;
    int line = 1;
    for (size_t i = 0; i < big5.size(); ++i) {
        const auto b = static_cast<unsigned char>(big5[i]);
        if (b == '\r' && i + 1 < big5.size() && big5[i + 1] == '\n')
            continue;
        if (b == '\n')
            ++line;
        if (b < 0x80) {
            out += static_cast<char>(b);
            continue;
        }
        if (b < 0x81 || b == 0xFF || i + 1 >= big5.size() ||
            !is_trail(static_cast<unsigned char>(big5[i + 1])))
            fail(file, line, "a byte that begins no Big5 character");
        const std::string pair = big5.substr(i, 2);
        const std::string utf8 = qx::kernel::cp950_to_utf8(pair);
        if (utf8.find("\xEF\xBF\xBD") != std::string::npos ||
            qx::kernel::utf8_to_cp950(utf8) != pair)
            fail(file, line, "a Big5 pair without a UTF-8 form that converts back");
        out += utf8;
        ++i;
    }
    return out;
}

Bytes words_file(const std::string &file, const std::string &text) {
    ByteWriter out;
    for (const Line &line : parse_lines(file, text))
        for (const Token &token : line.tokens)
            out.u16(
                static_cast<unsigned>(parse_number(file, line.number, token.text, -32768, 65535)) &
                0xFFFF);
    return out.bytes();
}

} // namespace qxtool

namespace qxtool {

std::string words_text(const std::string &file, const Bytes &bytes, size_t per_line) {
    if (bytes.size() % 2 != 0)
        fail(file, 0,
             "holds " + std::to_string(bytes.size()) +
                 " bytes, not a whole number of 16-bit words");
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 2) {
        out += std::to_string(bytes[i] | bytes[i + 1] << 8);
        out += (i / 2 + 1) % per_line == 0 || i + 2 == bytes.size() ? "\n" : " ";
    }
    return out;
}

} // namespace qxtool
