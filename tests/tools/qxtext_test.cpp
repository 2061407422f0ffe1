// qxtext_test.cpp - Big5 text files and files of 16-bit words.

#include "text_files.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

TEST(TextFiles, Big5WithCrLfAndBack) {
    const std::string big5 = big5_text("t.txt", "一乙\n快 A\r\n", true);
    EXPECT_EQ(big5, "\xA4\x40\xA4\x41\r\n\xA7\xD6 A\r\n");
    EXPECT_EQ(big5_text("again", utf8_text("t.big5", big5), true), big5);
    EXPECT_EQ(big5_text("t.txt", "一\n乙", false), "\xA4\x40\n\xA4\x41");
}

TEST(TextFiles, ErrorsNameTheLine) {
    EXPECT_EQ(error_of([] { big5_text("t.txt", "一\n\xF0\x9F\x98\x80\n", true); }),
              "t.txt:2: '\xF0\x9F\x98\x80' has no Big5 form");
    EXPECT_EQ(error_of([] { utf8_text("t.big5", "\xA4\x40\r\n\xA4"); }),
              "t.big5:2: a byte that begins no Big5 character");
    EXPECT_EQ(error_of([] { utf8_text("t.big5", "\xA4\x7F"); }),
              "t.big5:1: a byte that begins no Big5 character");
}

TEST(TextFiles, WordsAreLittleEndian) {
    EXPECT_EQ(words_file("w", "1 0x0203 # note\n-1 65535\n"),
              (Bytes{1, 0, 3, 2, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_NE(error_of([] { words_file("w", "1\n70000\n"); }).find("w:2: number 70000 outside"),
              std::string::npos);
}

} // namespace
