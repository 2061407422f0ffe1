// command_line.cpp - CommandLineToArgvW's splitting rules and their inverse, Big5-aware.

#include "kernel/command_line.h"
#include "kernel/codepage.h"

namespace qx::kernel {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

ProgramAndTail command_line_program(std::string_view line) {
    size_t i = 0;
    while (i < line.size() && is_blank(line[i]))
        ++i;
    ProgramAndTail result;
    if (i < line.size() && line[i] == '"') {
        ++i;
        while (i < line.size() && line[i] != '"') {
            const size_t length = cp950_char_length(line, i);
            result.program.append(line.substr(i, length));
            i += length;
        }
        if (i < line.size())
            ++i; // the closing quote
    } else {
        while (i < line.size() && !is_blank(line[i])) {
            const size_t length = cp950_char_length(line, i);
            result.program.append(line.substr(i, length));
            i += length;
        }
    }
    while (i < line.size() && is_blank(line[i]))
        ++i;
    result.tail = std::string(line.substr(i));
    return result;
}

std::vector<std::string> command_line_split(std::string_view tail) {
    std::vector<std::string> arguments;
    size_t i = 0;
    while (true) {
        while (i < tail.size() && is_blank(tail[i]))
            ++i;
        if (i >= tail.size())
            break;
        std::string argument;
        bool quoted = false;
        while (i < tail.size() && (quoted || !is_blank(tail[i]))) {
            if (tail[i] == '\\') {
                size_t slashes = 0;
                while (i < tail.size() && tail[i] == '\\') {
                    ++slashes;
                    ++i;
                }
                if (i < tail.size() && tail[i] == '"') {
                    argument.append(slashes / 2, '\\');
                    if (slashes % 2 == 1) {
                        argument += '"';
                        ++i;
                    }
                    // An even count leaves the quote to the toggle below.
                } else {
                    argument.append(slashes, '\\');
                }
                continue;
            }
            if (tail[i] == '"') {
                if (quoted && i + 1 < tail.size() && tail[i + 1] == '"') {
                    argument += '"';
                    i += 2;
                    quoted = false;
                } else {
                    quoted = !quoted;
                    ++i;
                }
                continue;
            }
            const size_t length = cp950_char_length(tail, i);
            argument.append(tail.substr(i, length));
            i += length;
        }
        arguments.push_back(std::move(argument));
    }
    return arguments;
}

std::string command_line_join(std::span<const std::string> arguments) {
    std::string tail;
    bool first = true;
    for (const std::string &argument : arguments) {
        if (!first)
            tail += ' ';
        first = false;
        const bool plain =
            !argument.empty() && argument.find_first_of(" \t\"") == std::string::npos;
        if (plain) {
            tail += argument;
            continue;
        }
        tail += '"';
        size_t slashes = 0;
        for (size_t i = 0; i < argument.size();) {
            const char c = argument[i];
            if (c == '\\') {
                ++slashes;
                ++i;
                continue;
            }
            if (c == '"') {
                // Backslashes before a quote are doubled, and the quote itself escaped.
                tail.append(slashes * 2 + 1, '\\');
                tail += '"';
                ++i;
            } else {
                tail.append(slashes, '\\');
                const size_t length = cp950_char_length(argument, i);
                tail.append(argument, i, length);
                i += length;
            }
            slashes = 0;
        }
        // Backslashes before the closing quote are doubled so that it stays a quote.
        tail.append(slashes * 2, '\\');
        tail += '"';
    }
    return tail;
}

} // namespace qx::kernel
