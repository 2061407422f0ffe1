// The program manager's execute syntax: commands, optional arguments, quoting, blanks, Big5
// trail bytes that look like brackets, and strings that must not run at all.

#include "shell/progman_commands.h"

#include <gtest/gtest.h>

namespace {

using qx::shell::progman_parse;

struct Command {
    std::string name;
    std::vector<std::string> arguments;
};

TEST(ProgmanParse, CommandsAndArguments) {
    struct Case {
        std::string text;
        std::vector<Command> expected;
    } cases[] = {
        {"[CreateGroup(穹鍵教學)]", {{"CreateGroup", {"穹鍵教學"}}}},
        {"[AddItem(/opt/q/uninstall.sh,移除穹鍵,,,,,,,1,)]",
         {{"AddItem", {"/opt/q/uninstall.sh", "移除穹鍵", "", "", "", "", "", "", "1", ""}}}},
        {"[DeleteGroup(A)][CreateGroup(A)][ShowGroup(A,1)]",
         {{"DeleteGroup", {"A"}}, {"CreateGroup", {"A"}}, {"ShowGroup", {"A", "1"}}}},
        {"  [ CreateGroup ( A b ) ]\r\n [Reload] [X()]",
         {{"CreateGroup", {"A b"}}, {"Reload", {}}, {"X", {""}}}},
        {"[AddItem( /bin/x , name with blanks )]", {{"AddItem", {"/bin/x", "name with blanks"}}}},
        {"[AddItem(\"/a b/c,d\",\"x (y) [z]\")]", {{"AddItem", {"/a b/c,d", "x (y) [z]"}}}},
        {"[CreateGroup(\"say \"\"hi\"\"\")]", {{"CreateGroup", {"say \"hi\""}}}},
        {"[CreateGroup( \"padded\" )]", {{"CreateGroup", {"padded"}}}},
        // 也 is A4 5D and 久 A4 5B: their trail bytes are ']' and '['; 許 ends in '\'.
        {"[CreateGroup(也久許)]", {{"CreateGroup", {"也久許"}}}},
        {"[CreateGroup(\"也\")]", {{"CreateGroup", {"也"}}}},
        {std::string("[CreateGroup(A)]\0[broken", 24), {{"CreateGroup", {"A"}}}},
    };
    for (const auto &c : cases) {
        const auto parsed = progman_parse(c.text);
        ASSERT_TRUE(parsed.has_value()) << c.text;
        ASSERT_EQ(parsed->size(), c.expected.size()) << c.text;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_EQ((*parsed)[i].name, c.expected[i].name) << c.text;
            EXPECT_EQ((*parsed)[i].arguments, c.expected[i].arguments) << c.text;
        }
    }
}

TEST(ProgmanParse, MalformedStringsRunNothing) {
    const std::string cases[] = {
        "",
        "   ",
        "CreateGroup(A)",
        "[CreateGroup(A)",
        "[CreateGroup(A]",
        "[CreateGroup(A)] trailing",
        "[(A)]",
        "[CreateGroup(\"A)]",
        "[CreateGroup(\"A\"B)]",
        "[A(b)c]",
        "[CreateGroup(A)][Broken(",
        "[CreateGroup(\xA4)]", // a lead byte swallows the ')'
    };
    for (const auto &text : cases)
        EXPECT_FALSE(progman_parse(text).has_value()) << text;
}

} // namespace
