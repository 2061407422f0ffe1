// Windows command-line splitting (CommandLineToArgvW's rules) and its inverse, over Big5 text.

#include "kernel/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using qx::kernel::command_line_join;
using qx::kernel::command_line_program;
using qx::kernel::command_line_split;

namespace {

using Args = std::vector<std::string>;

TEST(CommandLine, SplitsTheTailAsWindowsDoes) {
    const struct {
        const char *tail;
        Args arguments;
    } cases[] = {
        {"a b  c", {"a", "b", "c"}},
        {"a\tb", {"a", "b"}},
        {"\"a b\" c", {"a b", "c"}},
        {"x\"a b\"y", {"xa by"}},
        {"a\\\"b", {"a\"b"}},
        {"\"a\\\\\" b", {"a\\", "b"}},
        {"a\\\\\\\"b", {"a\\\"b"}},
        {"a\\b\\\\c", {"a\\b\\\\c"}},
        {"\"a\"\"b c\"", {"a\"b", "c"}},
        {"\"\"", {""}},
        {"\"unclosed blank", {"unclosed blank"}},
        {"  ", {}},
        {"/M:1234", {"/M:1234"}},
        // The trail byte 0x5C of 許 is not a backslash: the quote after it opens quoting.
        {"\xB3\x5C\" x\"", {"\xB3\x5C x"}},
        {"快 \"手 訓\"", {"快", "手 訓"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(command_line_split(c.tail), c.arguments) << c.tail;
}

TEST(CommandLine, JoinedArgumentsSplitBackTheSame) {
    const Args sets[] = {
        {"plain", "/M:1234"},
        {"a b", "", "q\"uote", "back\\", "back\\\"q", "\t"},
        {"x\\\\", "\\\\server\\share\\", "\"", "\\\""},
        {"許", "許\"", "許 x", "快 手 訓 練"},
    };
    for (const Args &arguments : sets)
        EXPECT_EQ(command_line_split(command_line_join(arguments)), arguments);
    EXPECT_EQ(command_line_join(Args{"drill", "/M:1234"}), "drill /M:1234");
    EXPECT_EQ(command_line_join(Args{"a b", "c"}), "\"a b\" c");
    EXPECT_EQ(command_line_join(Args{}), "");
}

TEST(CommandLine, SeparatesTheProgramName) {
    const struct {
        const char *line;
        const char *program;
        const char *tail;
    } cases[] = {
        {"drill.exe /M:1234", "drill.exe", "/M:1234"},
        {"  drill   a  b ", "drill", "a  b "},
        {"\"my prog.exe\" x", "my prog.exe", "x"},
        {"\"my prog\"x", "my prog", "x"},
        {"\xB3\x5C.exe x", "\xB3\x5C.exe", "x"},
        {"prog", "prog", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        const auto parts = command_line_program(c.line);
        EXPECT_EQ(parts.program, c.program) << c.line;
        EXPECT_EQ(parts.tail, c.tail) << c.line;
    }
}

} // namespace
