// tool.h - what every authoring tool shares: errors that name a file and line, whole-file I/O,
// line-oriented text sources with quoted tokens, and the command-line frame.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace qxtool {

using Bytes = std::vector<uint8_t>;

// A fault in an input or an argument. line 0 means the fault concerns the file as a whole.
class InputError : public std::runtime_error {
  public:
    InputError(std::string file, int line, const std::string &message)
        : std::runtime_error(message), file_(std::move(file)), line_(line) {}
    const std::string &file() const { return file_; }
    int line() const { return line_; }
    // "file:line: message", "file: message" or just the message.
    std::string describe() const;

  private:
    std::string file_;
    int line_;
};

[[noreturn]] void fail(const std::string &file, int line, const std::string &message);

// Whole files. Writing goes to a temporary name that is renamed over the target, so a failed
// run never leaves half a file.
Bytes read_file(const std::string &path);
std::string read_text(const std::string &path);
void write_file(const std::string &path, std::span<const uint8_t> bytes);
void write_text(const std::string &path, std::string_view text);

// One line of a text source: its number (from 1) and its tokens. Tokens are separated by blanks;
// a token in double quotes may hold blanks and the escapes \" \\ \n \t \xNN (NN hex, one byte).
// '#' outside quotes starts a comment. A token's `quoted` flag tells "x" from x.
struct Token {
    std::string text; // escapes resolved
    std::string raw;  // as written, without the quotes (escapes kept), for Big5 conversion
    bool quoted = false;
};
struct Line {
    int number = 0;
    std::vector<Token> tokens;
};

// Splits a whole text source into its non-empty lines; a malformed quote is an InputError.
std::vector<Line> parse_lines(const std::string &file, std::string_view text);

// Writes a token so that parse_lines reads it back unchanged: plain when it has no blank, quote,
// '#', backslash or control byte and is not empty, quoted with escapes otherwise.
std::string quote_token(std::string_view text);

// The value of a hex digit, -1 for any other character.
int hex_digit(char c);

// Number tokens: decimal or 0x-prefixed hex, within [low, high]; an InputError otherwise.
long parse_number(const std::string &file, int line, std::string_view text, long low, long high);

// Little-endian byte building.
class ByteWriter {
  public:
    void u8(unsigned value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void u16(unsigned value) {
        u8(value & 0xFF);
        u8((value >> 8) & 0xFF);
    }
    void s16(int value) { u16(static_cast<unsigned>(value) & 0xFFFF); }
    void u32(uint32_t value) {
        u16(value & 0xFFFF);
        u16(value >> 16);
    }
    void append(std::span<const uint8_t> more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    void append(std::string_view more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void put_u16(size_t offset, unsigned value) {
        bytes_.at(offset) = static_cast<uint8_t>(value & 0xFF);
        bytes_.at(offset + 1) = static_cast<uint8_t>((value >> 8) & 0xFF);
    }
    size_t size() const { return bytes_.size(); }
    Bytes &bytes() { return bytes_; }

  private:
    Bytes bytes_;
};

// Bounds-checked little-endian reads; a read outside the data is an InputError naming the file
// and the offset.
class ByteReader {
  public:
    ByteReader(std::string file, std::span<const uint8_t> bytes)
        : file_(std::move(file)), bytes_(bytes) {}
    size_t size() const { return bytes_.size(); }
    bool contains(size_t offset, size_t length) const {
        return offset <= bytes_.size() && length <= bytes_.size() - offset;
    }
    unsigned u8(size_t offset) const {
        need(offset, 1);
        return bytes_[offset];
    }
    unsigned u16(size_t offset) const {
        need(offset, 2);
        return bytes_[offset] | static_cast<unsigned>(bytes_[offset + 1]) << 8;
    }
    int s16(size_t offset) const { return static_cast<int16_t>(u16(offset)); }
    uint32_t u32(size_t offset) const {
        return u16(offset) | static_cast<uint32_t>(u16(offset + 2)) << 16;
    }
    std::span<const uint8_t> span(size_t offset, size_t length) const {
        need(offset, length);
        return bytes_.subspan(offset, length);
    }
    // The bytes from offset up to (not including) the next 0; an error when no 0 follows.
    std::string c_string(size_t offset) const;
    [[noreturn]] void error(const std::string &message) const { fail(file_, 0, message); }
    const std::string &file() const { return file_; }

  private:
    void need(size_t offset, size_t length) const;
    std::string file_;
    std::span<const uint8_t> bytes_;
};

// The command-line frame of a tool: prints `usage` for --help (exit 0) and for no arguments
// (exit 1); runs `body` with the arguments; prints an InputError as "qxname: file:line: message"
// and returns 1.
int run_tool(const char *name, const char *usage, int argc, char **argv,
             const std::function<void(const std::vector<std::string> &)> &body);

// Takes "--option value" out of args; empty when absent, an error when the value is missing.
std::string take_option(std::vector<std::string> &args, const std::string &option);
bool take_flag(std::vector<std::string> &args, const std::string &flag);

} // namespace qxtool
