// tool.cpp - errors, whole-file I/O, tokenised text sources and the command-line frame.

#include "tool.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace qxtool {

std::string InputError::describe() const {
    std::string out;
    if (!file_.empty()) {
        out = file_;
        if (line_ > 0)
            out += ":" + std::to_string(line_);
        out += ": ";
    }
    return out + what();
}

void fail(const std::string &file, int line, const std::string &message) {
    throw InputError(file, line, message);
}

Bytes read_file(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail(path, 0, std::string("cannot open: ") + std::strerror(errno));
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        fail(path, 0, "read error");
    return bytes;
}

std::string read_text(const std::string &path) {
    const Bytes bytes = read_file(path);
    return std::string(bytes.begin(), bytes.end());
}

void write_file(const std::string &path, std::span<const uint8_t> bytes) {
    const std::string temporary = path + ".tmp" + std::to_string(getpid());
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            fail(path, 0, std::string("cannot create: ") + std::strerror(errno));
        out.write(reinterpret_cast<const char *>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            fail(path, 0, "write error");
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        const std::string reason = std::strerror(errno);
        std::remove(temporary.c_str());
        fail(path, 0, "cannot replace: " + reason);
    }
}

void write_text(const std::string &path, std::string_view text) {
    write_file(path, std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::vector<Line> parse_lines(const std::string &file, std::string_view text) {
    std::vector<Line> lines;
    int number = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        Line line{number, {}};
        size_t i = 0;
        while (i < raw.size()) {
            const char c = raw[i];
            if (c == ' ' || c == '\t') {
                ++i;
                continue;
            }
            if (c == '#')
                break;
            Token token;
            if (c == '"') {
                token.quoted = true;
                ++i;
                const size_t content = i;
                bool closed = false;
                while (i < raw.size()) {
                    const char d = raw[i++];
                    if (d == '"') {
                        token.raw = std::string(raw.substr(content, i - 1 - content));
                        closed = true;
                        break;
                    }
                    if (d != '\\') {
                        token.text += d;
                        continue;
                    }
                    if (i >= raw.size())
                        break;
                    const char e = raw[i++];
                    switch (e) {
                    case '"':
                        token.text += '"';
                        break;
                    case '\\':
                        token.text += '\\';
                        break;
                    case 'n':
                        token.text += '\n';
                        break;
                    case 't':
                        token.text += '\t';
                        break;
                    case 'x': {
                        const int hi = i < raw.size() ? hex_digit(raw[i]) : -1;
                        const int lo = i + 1 < raw.size() ? hex_digit(raw[i + 1]) : -1;
                        if (hi < 0 || lo < 0)
                            fail(file, number, "\\x needs two hex digits");
                        token.text += static_cast<char>(hi * 16 + lo);
                        i += 2;
                        break;
                    }
                    default:
                        fail(file, number, std::string("unknown escape \\") + e);
                    }
                }
                if (!closed)
                    fail(file, number, "unterminated quoted text");
                if (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '#')
                    fail(file, number, "a blank must follow quoted text");
            } else {
                while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t' && raw[i] != '#') {
                    if (raw[i] == '"')
                        fail(file, number, "a quote inside a word; put the whole word in quotes");
                    token.text += raw[i++];
                }
                token.raw = token.text;
            }
            line.tokens.push_back(std::move(token));
        }
        if (!line.tokens.empty())
            lines.push_back(std::move(line));
    }
    return lines;
}

std::string quote_token(std::string_view text) {
    bool plain = !text.empty();
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b == 0x7F || c == '"' || c == '#' || c == '\\')
            plain = false;
    }
    if (plain)
        return std::string(text);
    std::string out = "\"";
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (b < 0x20 || b == 0x7F) {
            static const char digits[] = "0123456789abcdef";
            out += "\\x";
            out += digits[b >> 4];
            out += digits[b & 15];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

long parse_number(const std::string &file, int line, std::string_view text, long low, long high) {
    std::string s(text);
    if (s.empty())
        fail(file, line, "a number is missing");
    errno = 0;
    char *end = nullptr;
    const size_t sign = s[0] == '-' ? 1 : 0;
    const bool hex =
        s.size() > 2 + sign && s[sign] == '0' && (s[sign + 1] == 'x' || s[sign + 1] == 'X');
    const long value = std::strtol(s.c_str(), &end, hex ? 16 : 10);
    if (errno != 0 || end == s.c_str() || *end != '\0')
        fail(file, line, "not a number: " + s);
    if (value < low || value > high)
        fail(file, line,
             "number " + s + " outside " + std::to_string(low) + ".." + std::to_string(high));
    return value;
}

std::string ByteReader::c_string(size_t offset) const {
    need(offset, 1);
    std::string out;
    for (size_t i = offset; i < bytes_.size(); ++i) {
        if (bytes_[i] == 0)
            return out;
        out += static_cast<char>(bytes_[i]);
    }
    fail(file_, 0,
         "text at offset " + std::to_string(offset) +
             " has no end mark before the end of the file");
}

void ByteReader::need(size_t offset, size_t length) const {
    if (!contains(offset, length))
        fail(file_, 0,
             "needs " + std::to_string(length) + " bytes at offset " + std::to_string(offset) +
                 ", the file ends at " + std::to_string(bytes_.size()));
}

int run_tool(const char *name, const char *usage, int argc, char **argv,
             const std::function<void(const std::vector<std::string> &)> &body) {
    std::vector<std::string> args(argv + 1, argv + argc);
    for (const auto &arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            return 0;
        }
    }
    if (args.empty()) {
        std::cerr << usage;
        return 1;
    }
    try {
        body(args);
        return 0;
    } catch (const InputError &error) {
        std::cerr << name << ": " << error.describe() << "\n";
    } catch (const std::exception &error) {
        std::cerr << name << ": " << error.what() << "\n";
    }
    return 1;
}

std::string take_option(std::vector<std::string> &args, const std::string &option) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != option)
            continue;
        if (i + 1 >= args.size())
            fail("", 0, option + " needs a value");
        std::string value = args[i + 1];
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        return value;
    }
    return {};
}

bool take_flag(std::vector<std::string> &args, const std::string &flag) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == flag) {
            args.erase(args.begin() + static_cast<long>(i));
            return true;
        }
    }
    return false;
}

} // namespace qxtool
