// Character numbering: the worked values, the gap block, the two functions as inverses, and the
// Big5 lead and trail bytes every byte scan steps by.

#include "character_numbering.h"
#include "qxshare.h"

#include <gtest/gtest.h>

namespace {

struct Numbered {
    DWORD code; // lead byte high in this table for readability: 0xA440 is lead A4, trail 40
    WORD number;
};

DWORD MemoryOrder(DWORD readable) {
    return (readable >> 8) | (readable & 0xFF) << 8;
}

TEST(CharacterNumbers, WorkedValues) {
    const Numbered cases[] = {
        {0xA440, 1},
        {0xA47E, 63},
        {0xA4A1, 64},
        {0xA540, 158},
        {0xC67E, 5401},
        {0xC6A1, 0},
        {0xC8FE, 0},
        {0xC940, 5402},
        {0xF9D5, 13053},
        {0xF9FE, 13094},
        {0xFA40, 20001},
        {0xFA7E, 20063},
        {0xFAA1, 20064},
        {0xFB40, 20158},
        // The symbols before the first block wrap past 65535; A3FE wraps to none.
        {0xA140, 64658},
        {0xA141, 64659},
        {0xA3FD, 65127},
        {0xA3FE, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const DWORD ch = MemoryOrder(c.code);
        EXPECT_EQ(Ch2No(ch), c.number);
        if (c.number != 0) {
            EXPECT_EQ(No2Ch(c.number), ch);
        }
    }
}

TEST(CharacterNumbers, RootCharacters) {
    const Numbered roots[] = {
        {0xFA40, 1}, {0xFA7E, 63}, {0xFAA1, 64}, {0xFAFE, 157}, {0xFB40, 158}};
    for (const auto &r : roots)
        EXPECT_EQ(No2Ch(20000 + r.number), MemoryOrder(r.code)) << r.number;
}

TEST(CharacterNumbers, UpperBitsIgnored) {
    EXPECT_EQ(Ch2No(0xABCD0000 | MemoryOrder(0xA440)), 1);
    EXPECT_EQ(No2Ch(0x12340000 | 1), MemoryOrder(0xA440));
}

TEST(CharacterNumbers, InverseOverEveryNumber) {
    for (DWORD n = 1; n <= 13094; ++n)
        ASSERT_EQ(Ch2No(No2Ch(n)), n);
    for (DWORD n = 20001; n <= 20942; ++n)
        ASSERT_EQ(Ch2No(No2Ch(n)), n);
    for (DWORD n = 64658; n <= 65127; ++n)
        ASSERT_EQ(Ch2No(No2Ch(n)), n);
}

TEST(CharacterNumbers, GapBlockHasNoNumberAndValidCodesRoundTrip) {
    for (DWORD lead = 0xA4; lead <= 0xF9; ++lead) {
        for (DWORD trail = 0x40; trail <= 0xFE; ++trail) {
            if (trail > 0x7E && trail < 0xA1)
                continue;
            const DWORD ch = lead | trail << 8;
            const WORD n = Ch2No(ch);
            const bool inGap = (lead == 0xC6 && trail >= 0xA1) || lead == 0xC7 || lead == 0xC8;
            if (inGap)
                ASSERT_EQ(n, 0) << std::hex << ch;
            else
                ASSERT_EQ(No2Ch(n), ch) << std::hex << ch;
        }
    }
}

// The one lead-byte test of the package agrees with qxwin's code page 950 on every byte, and a
// trail byte may be '\\' (0x5C) or a letter.
TEST(CharacterNumbers, LeadAndTrailBytesOfBig5) {
    for (unsigned b = 0; b < 256; ++b)
        EXPECT_EQ(qxnumbering::IsLeadByte(static_cast<unsigned char>(b)),
                  IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE)
            << b;
    const struct {
        unsigned byte;
        bool lead, trail;
    } cases[] = {
        {0x40, false, true},  {0x5C, false, true},  {0x7E, false, true},  {0x7F, false, false},
        {0x80, false, false}, {0x81, true, false},  {0xA0, true, false},  {0xA1, true, true},
        {0xFE, true, true},   {0xFF, false, false}, {0x20, false, false},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(qxnumbering::IsLeadByte(static_cast<unsigned char>(c.byte)), c.lead) << c.byte;
        EXPECT_EQ(qxnumbering::IsTrailByte(c.byte), c.trail) << c.byte;
    }
}

} // namespace
