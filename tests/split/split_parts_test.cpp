// split_parts_test.cpp - the part a slot's root comes from, as the default pack's rules file
// takes the character apart: what a wrong key's hint names.

#include "rules_file.h"
#include "split_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

WORD Char(const char *big5) {
    return static_cast<WORD>(static_cast<BYTE>(big5[0]) | static_cast<BYTE>(big5[1]) << 8);
}

TEST(SplitParts, ASlotNamesThePartItsRootComesFrom) {
    qxrules::RulesFile rules;
    ASSERT_TRUE(ReadRulesFile(QX_PACKAGE_DIR "/RULES.DAT", &rules));
    const struct {
        const char *ch;
        int slot;
        const char *part;
    } cases[] = {
        {"明", 0, "日"}, {"明", 1, "月"},
        {"語", 1, "言"}, // the head 訁, named by its stand-in, gives Y and R
        {"語", 2, "五"}, {"碗", 3, "夕"},
        {"碗", 4, "巳"}, // 㔾 by its stand-in
        {"碗", 5, ""},   {"明", -1, ""},
        {"的", 0, ""}, // no such code, no slot, no example
    };
    for (const auto &c : cases)
        EXPECT_EQ(PartOfSlot(rules, Char(c.ch), c.slot), c.part) << c.ch << " " << c.slot;
    EXPECT_EQ(PartOfSlot(qxrules::RulesFile{}, Char("明"), 0), "");
}

} // namespace
