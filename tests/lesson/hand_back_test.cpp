// The hand-back tail as the starters write it and the started programs read it back: every
// form a starter writes names the same window to ReturnMainWindow.

#include "hand_back.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(HandBack, TheHandleTextFollowsTheTailsFirstThreeCharacters) {
    const struct {
        const char *line;
        const char *text; // null: no hand-back
    } cases[] = {
        {"/M:1234", "1234"},
        {"/M:-5 W2000.TXT", "-5 W2000.TXT"}, // what follows is the caller's (the drill's text)
        {"/M:", ""},
        {"/M", nullptr},
        {"", nullptr},
        {"W2000.TXT /M:12", nullptr},
        {" /M:12", nullptr},
    };
    for (const auto &c : cases) {
        const LPCSTR text = HandBackText(c.line);
        if (c.text == nullptr)
            EXPECT_EQ(text, nullptr) << c.line;
        else
            EXPECT_STREQ(text, c.text) << c.line;
    }
}

TEST(HandBack, TailsAreTheWholeHandleSignedOrTheMenusLow16BitsUnsigned) {
    const struct {
        LONG_PTR handle;
        const char *tail;
        const char *menuTail;
    } cases[] = {
        {68140, " /M:68140", " /M:2604"},
        {5, " /M:5", " /M:5"},
        {-2, " /M:-2", " /M:65534"},
        {0x7FFFFFFF, " /M:2147483647", " /M:65535"},
    };
    for (const auto &c : cases) {
        const auto window = reinterpret_cast<HWND>(c.handle);
        EXPECT_EQ(HandBackTail(window), c.tail);
        EXPECT_EQ(MenuLessonTail(window), c.menuTail);
    }
}

TEST(HandBack, AHelpCommandGetsTheTailWhenItFitsAndIsNeverLeftCutShort) {
    const auto window = reinterpret_cast<HWND>(static_cast<LONG_PTR>(68140));
    const struct {
        std::string command;
        size_t size;
        BOOL fits;
        std::string after;
    } cases[] = {
        {"guide", 32, TRUE, "guide /M:68140"},
        {"", 32, TRUE, ""},                    // no help command: no tail
        {"guide", 15, TRUE, "guide /M:68140"}, // the NUL is the last byte
        {"guide", 14, FALSE, ""},              // one byte short
        {std::string(254, 'h'), 255 + 32, TRUE, std::string(254, 'h') + " /M:68140"},
    };
    for (const auto &c : cases) {
        std::string buffer = c.command;
        buffer.resize(c.size, '\0');
        EXPECT_EQ(AppendHelpTail(buffer.data(), c.size, window), c.fits) << c.command;
        EXPECT_EQ(std::string(buffer.c_str()), c.after) << c.command;
    }
}

} // namespace
