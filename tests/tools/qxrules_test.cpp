// qxrules_test.cpp - the rules of taking a character apart, applied to parts; the compiler's
// checks against the root table; the compiled file read back and checked.

#include "rules_format.h"
#include "rules_text.h"

#include "big5.h"
#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

std::vector<qxrules::Part> PartsOf(std::initializer_list<const char *> sequences) {
    std::vector<qxrules::Part> parts;
    for (const char *s : sequences)
        parts.push_back(qxrules::Part{"x", s, false, qxrules::Role::whole, ""});
    return parts;
}

TEST(TakeCodes, FollowsTheRulesOfConnectedShapesHeadsAndBodies) {
    const struct {
        std::initializer_list<const char *> parts;
        const char *code;
        const char *from; // the part of each code
        bool enclosure;
    } cases[] = {
        {{"LBK"}, "LBK", "000", false},                // connected, all of three
        {{"ABCDEF"}, "ABCF", "0000", false},           // connected: first, second, third, last
        {{"YMMR", "HMY"}, "YRHMY", "00111", false},    // head first and last, body all three
        {{"G", "MLWK"}, "GMLK", "0111", false},        // body first, second, last
        {{"MG", "YK", "MG"}, "MGYKG", "00112", false}, // body head of two: its ends, rest's last
        {{"R", "O", "DI"}, "RODI", "0122", false},     // body head of one: rest's first and last
        {{"MR", "J", "NI", "SU"}, "MRJNU", "00123", false},
        {{"D", "GRT", "DI"}, "DGTI", "0112", false}, // a body head of three gives its ends
        {{"N{I}N{I}", "PR"}, "NNPR", "0011", true},  // a head ending in an enclosure
        {{"MLB{Y}", "R", "R", "MOO"}, "MBRRO", "00123", true},
        {{"HD", "N{I}", "N{I}"}, "HDNIN", "00112", true}, // the rest's last is the enclosing N
        {{"E", "T", "LB{OO}"}, "ETLB", "0122", true},
        {{"A{B}"}, "AB", "00", false},             // a part that fits keeps what it encloses
        {{"GR", "MBUC"}, "GRMBC", "00111", false}, // never more than five
    };
    for (const auto &c : cases) {
        const qxrules::Taking taking = qxrules::TakeCodes(PartsOf(c.parts));
        std::string from;
        for (const int f : taking.from)
            from += static_cast<char>('0' + f);
        EXPECT_EQ(taking.code, c.code) << c.code;
        EXPECT_EQ(from, c.from) << c.code;
        EXPECT_EQ(taking.enclosureUsed, c.enclosure) << c.code;
    }
    EXPECT_EQ(qxrules::TakeCodes(PartsOf({"N{I}N{I}", "PR"}), false).code, "NIPR");
    EXPECT_EQ(qxrules::QuickCode("OHCE"), "OE");
    EXPECT_EQ(qxrules::QuickCode("A"), "A");
}

// A small table: 茅 TNIH, 明 AB, 國 WIRM; keys A to Y and X for the hard root.
std::map<unsigned, std::string> SmallTable() {
    std::map<unsigned, std::string> codes;
    for (const auto &[utf8, code] : {std::pair{"茅", "TNIH"}, {"明", "AB"}, {"兒", "HXHU"}}) {
        const std::string big5 = big5_from_utf8("t", 0, utf8);
        codes[ch2no(static_cast<unsigned char>(big5[0]), static_cast<unsigned char>(big5[1]))] =
            code;
    }
    return codes;
}
const std::string kKeys = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const char *const kSource = "standin 艹 艸\n"
                            "shapes T 艹\n"
                            "rule headbody \"字首與字身\"\n"
                            "title 字首兩碼\n"
                            "page 第一行\n"
                            "page\n"
                            "example 茅 *艹:T 矛:NIIH\n"
                            "example 明 日:A 月:B\n"
                            "rule exception 例外\n"
                            "example 兒 臼:HX 儿:HU\n";

TEST(RulesBuild, CompilesAndCountsWhatTheTableConfirms) {
    const RulesBuild build = build_rules("r.txt", kSource, SmallTable(), kKeys, 'X');
    EXPECT_EQ(build.examples, 3u);
    EXPECT_EQ(build.exceptions, 1u);
    EXPECT_EQ(build.order, (std::vector<std::string>{"headbody", "exception"}));
    EXPECT_EQ(build.counts.at("headbody"), 2u);
    qxrules::RulesFile file;
    std::string error;
    ASSERT_TRUE(qxrules::ParseRules(build.file, &file, &error)) << error;
    ASSERT_EQ(file.rules.size(), 2u);
    const qxrules::Rule &first = file.rules[0];
    EXPECT_EQ(first.page, (std::vector<std::string>{big5_from_utf8("t", 0, "第一行"), ""}));
    const qxrules::Example &mao = first.examples[0];
    EXPECT_EQ(mao.code, "TNIH");
    ASSERT_EQ(mao.parts.size(), 2u);
    EXPECT_EQ(mao.parts[0].label, big5_from_utf8("t", 0, "艸")); // the stand-in
    EXPECT_TRUE(mao.parts[0].shape);
    EXPECT_EQ(mao.parts[0].role, qxrules::Role::head);
    EXPECT_EQ(mao.parts[1].taken, "NIH");
    EXPECT_TRUE(file.rules[1].examples[0].Has(qxrules::kFlagHard));
    ASSERT_EQ(file.shapes.size(), 1u);
    EXPECT_EQ(file.shapes[0].key, 'T');
    EXPECT_TRUE(check_rules_against(file, SmallTable()).empty());
}

TEST(RulesBuild, RefusesAnExampleTheTableContradicts) {
    const struct {
        std::string source;
        const char *error;
    } cases[] = {
        {"rule a A\nexample 茅 艹:T 矛:NIIN\n",
         "r.txt:2: 茅: its parts give TNIN, the root table has TNIH"},
        {"rule a A\nexample 明 月:B 日:A\n",
         "r.txt:2: 明: its parts give BA, the root table has AB"},
        {"rule a A\nexample 茅 艹:T 矛:NI1H\n",
         "r.txt:2: '1' in the sequence of 矛 is no root's key character"},
        {"rule a A\nexample 茅 艹:T 矛:N{IIH\n",
         "r.txt:2: the sequence of 矛 is not key characters with paired braces"},
        {"rule a A\nexample 茅 *艹矛:TNIIH\n",
         "r.txt:2: the auxiliary shape 艹矛 stands for one root"},
        {"rule a A\nexample 茅 艹:T 矛:NIIH\n", "r.txt:2: '艹' has no Big5 form"},
        {"rule a A\nexample 明 日:A 月:B\nexample 明 日:A 月:B\n",
         "r.txt:3: 明 is an example of this rule twice"},
        {"rule a A\nexample 森 木:D 林:DD\n", "r.txt:2: 森 is not in the root table"},
        {"shapes T 艸\nrule a A\nexample 明 日:A 月:B\n",
         "r.txt:1: the shape 艸 of T has no example that marks it"},
        {"rule a A\nrule b B\nexample 明 日:A 月:B\n", "r.txt: rule a has no example"},
        {"example 明 日:A 月:B\n", "r.txt:1: an example before the first rule"},
        {"rule a A\nexample 明 日:A 月:B !odd\n", "r.txt:2: unknown mark !odd (!overlap, !glyph)"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(error_of([&] { build_rules("r.txt", c.source, SmallTable(), kKeys, 'X'); }),
                  c.error);
}

TEST(RulesFile, ReadingRefusesWhatTheRulesDoNotGive) {
    const std::string good = build_rules("r.txt", kSource, SmallTable(), kKeys, 'X').file;
    qxrules::RulesFile file;
    std::string error;
    ASSERT_TRUE(qxrules::ParseRules(good, &file, &error));
    // An example whose stored code, taken codes or flags are not what its parts give.
    qxrules::RulesFile tampered = file;
    tampered.rules[0].examples[1].code = "AA";
    tampered.rules[0].examples[0].parts[1].taken = "NI";
    tampered.rules[1].examples[0].flags += qxrules::kFlagEnclosure;
    const std::vector<std::string> problems = check_rules_against(tampered, SmallTable());
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_NE(problems[0].find("part 2 gives NIH, not NI"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("its parts give AB, not AA"), std::string::npos) << problems[1];
    EXPECT_NE(problems[2].find("its code is AA, the root table has AB"), std::string::npos);
    EXPECT_NE(problems[3].find("the flags say an enclosure is taken"), std::string::npos);

    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"", "line 0: the file is empty"},
        {"QXRULES 2\n", "line 1: the file does not open with \"QXRULES 1\""},
        {"QXRULES 1\ntitle T\n", "line 2: title before the first rule"},
        {"QXRULES 1\nrule a A\nexample \xAD\x5D TNIH - A:TNIH:w\n",
         "line 3: part 1 is not LABEL:SEQUENCE:ROLE:TAKEN"},
        {"QXRULES 1\nrule a A\nexample \xAD\x5D TNIHAB - A:TNIH:w:TNIH\n",
         "line 3: the code of an example is not 1 to 5 key characters"},
        {"QXRULES 1\nrule a A\nexample \xAD\x5D TNIH q A:TNIH:w:TNIH\n",
         "line 3: unknown flag 'q'"},
        {"QXRULES 1\nrule a A\nexample A TNIH - A:TNIH:w:TNIH\n",
         "line 3: an example's character is not one Big5 character"},
        {"QXRULES 1\nrule a A\nrule a B\n", "line 3: rule a comes twice"},
        {"QXRULES 1\nshapes AB x\n", "line 2: shapes needs a key character and at least one shape"},
        {"QXRULES 1\nlesson a\n", "line 2: unknown record 'lesson'"},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(qxrules::ParseRules(c.text, &file, &error)) << c.text;
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
