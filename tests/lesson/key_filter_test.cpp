// A lesson that reads plain key presses: input-method text is taken apart from answers, its
// trail byte included even when it looks like a letter or a backslash.

#include "key_filter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(KeyFilter, InputMethodTextIsNeverAnAnswer) {
    using K = LessonByte;
    const struct {
        const char *what;
        std::string bytes;
        std::vector<LessonByte> kinds;
    } cases[] = {
        {"letters and digits", "aZ1", {K::key, K::key, K::key}},
        {"punctuation keys", ";,./", {K::key, K::key, K::key, K::key}},
        {"Enter", "\r", {K::enter}},
        {"blank, Tab, Backspace, Esc, DEL",
         " \t\b\x1b\x7f",
         {K::none, K::none, K::none, K::none, K::none}},
        {"日, then a letter", "日a", {K::inputMethod, K::none, K::key}},
        {"許: a trail byte that is a backslash", "許", {K::inputMethod, K::none}},
        {"a trail byte that is a letter", "\xA4\x41q", {K::inputMethod, K::none, K::key}},
        {"an Enter after a lead byte is its trail",
         "\x81\r\r",
         {K::inputMethod, K::none, K::enter}},
        {"0x80 and 0xFF lead nothing",
         "\x80\xFF"
         "a",
         {K::none, K::none, K::key}},
    };
    for (const auto &c : cases) {
        BYTE pending = 0;
        std::vector<LessonByte> kinds;
        for (const char b : c.bytes)
            kinds.push_back(FilterLessonByte(&pending, static_cast<BYTE>(b)));
        EXPECT_EQ(kinds, c.kinds) << c.what;
        EXPECT_EQ(pending, 0) << c.what;
    }
}

} // namespace
