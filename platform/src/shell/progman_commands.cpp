// progman_commands.cpp - parsing the program manager's execute strings.

#include "shell/progman_commands.h"
#include "kernel/codepage.h"

#include <cctype>

namespace qx::shell {
namespace {

bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

class Scanner {
  public:
    explicit Scanner(std::string_view text) : text_(text) {}

    bool at_end() const { return at_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[at_]; }
    void skip_blanks() {
        while (!at_end() && blank(text_[at_]))
            ++at_;
    }
    bool take(char c) {
        if (peek() != c)
            return false;
        ++at_;
        return true;
    }

    // A command name: ASCII letters and digits.
    std::string name() {
        const size_t start = at_;
        while (!at_end() && (std::isalnum(static_cast<unsigned char>(text_[at_])) != 0))
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

    // One argument, with the separator after it left in place.
    std::optional<std::string> argument() {
        skip_blanks();
        std::string value;
        if (take('"')) {
            while (true) {
                if (at_end())
                    return std::nullopt;
                if (text_[at_] == '"') {
                    if (at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
                        value += '"';
                        at_ += 2;
                        continue;
                    }
                    ++at_;
                    break;
                }
                append_character(value);
            }
            skip_blanks();
            return value;
        }
        while (!at_end() && text_[at_] != ',' && text_[at_] != ')')
            append_character(value);
        while (!value.empty() && blank(value.back()))
            value.pop_back();
        return value;
    }

  private:
    void append_character(std::string &out) {
        const size_t length = kernel::cp950_char_length(text_, at_);
        out.append(text_.substr(at_, length));
        at_ += length;
    }

    std::string_view text_;
    size_t at_ = 0;
};

} // namespace

std::optional<std::vector<ProgmanCommand>> progman_parse(std::string_view text) {
    if (const size_t nul = text.find('\0'); nul != std::string_view::npos)
        text = text.substr(0, nul);
    Scanner scan(text);
    std::vector<ProgmanCommand> commands;
    scan.skip_blanks();
    while (!scan.at_end()) {
        if (!scan.take('['))
            return std::nullopt;
        scan.skip_blanks();
        ProgmanCommand command{scan.name(), {}};
        if (command.name.empty())
            return std::nullopt;
        scan.skip_blanks();
        if (scan.take('(')) {
            while (true) {
                auto argument = scan.argument();
                if (!argument)
                    return std::nullopt;
                command.arguments.push_back(std::move(*argument));
                if (scan.take(')'))
                    break;
                if (!scan.take(','))
                    return std::nullopt;
            }
            scan.skip_blanks();
        }
        if (!scan.take(']'))
            return std::nullopt;
        commands.push_back(std::move(command));
        scan.skip_blanks();
    }
    if (commands.empty())
        return std::nullopt;
    return commands;
}

} // namespace qx::shell
