// qxtab_test.cpp - root table and hint table: byte layout, round trips through text, and the
// errors that name the line.

#include "input_method_codes.h"
#include "root_tables.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

const char *const kRoots = "日 1- A\n月 5v B\n木 3- D\n\"口\" 4^ R\n";

TEST(RootTable, LaysOutHeaderKeysAndEntries) {
    const RootSet roots = parse_roots("roots", kRoots);
    // 一 is character number 1, 明 (A9FA) a later one; 乙 (A441) number 2 has no roots.
    const RootTable table = parse_characters("chars", "slots 3\n一 日\n明 日 月\n", roots);
    const Bytes bytes = build_root_table(table);
    const ByteReader in("qx.tab", bytes);
    EXPECT_EQ(in.u16(0), 3u);
    EXPECT_EQ(in.u16(2), 4u);
    const unsigned ming = 157 * (0xA9 - 0xA4) + (0xFA - 0x62) + 1;
    EXPECT_EQ(in.u16(4), ming);
    const unsigned e = in.u16(6);
    EXPECT_EQ(e, 9u + 4 + 2 * 5);
    EXPECT_EQ(in.u8(8 + 2), 'B');
    EXPECT_EQ(in.u8(9 + 4 + 2 * 4), '4');
    EXPECT_EQ(in.u8(9 + 4 + 2 * 4 + 1), '^');
    EXPECT_EQ(in.u8(e), 1u);
    EXPECT_EQ(in.u8(e + 1), 0u);
    EXPECT_EQ(in.u8(e + 3), 0u); // character 2: no roots
    const size_t at = e + (ming - 1) * 3;
    EXPECT_EQ(in.u8(at), 1u);
    EXPECT_EQ(in.u8(at + 1), 2u);
    EXPECT_EQ(in.u8(at + 2), 0u);
    EXPECT_EQ(bytes.size(), at + 3);
}

TEST(RootTable, RoundTripsThroughTextWithAndWithoutNames) {
    const RootSet roots = parse_roots("roots", kRoots);
    const Bytes first =
        build_root_table(parse_characters("chars", "明 日 月\n林 木 木\ncount 6000\n", roots));
    const RootTable read = read_root_table("qx.tab", first);
    EXPECT_EQ(read.count, 6000u);
    for (const RootSet &names : {roots, numbered_roots(4)}) {
        const RootSet dumped = named_roots(read, names);
        const RootSet again = parse_roots("roots2", format_roots(dumped));
        const Bytes second =
            build_root_table(parse_characters("chars2", format_characters(read, dumped), again));
        EXPECT_EQ(first, second);
    }
}

TEST(RootTable, ManyRootsUseTwoByteNumbers) {
    std::string text;
    for (int r = 1; r <= 300; ++r)
        text += "n" + std::to_string(r) + " 1- A\n";
    const RootSet roots = parse_roots("roots", text);
    const Bytes bytes = build_root_table(parse_characters("chars", "一 n300 n1\n", roots));
    const ByteReader in("qx.tab", bytes);
    EXPECT_EQ(in.u8(3), 1u); // high byte of R: width 2
    const unsigned e = in.u16(6);
    EXPECT_EQ(in.u16(e), 300u);
    EXPECT_EQ(in.u16(e + 2), 1u);
    EXPECT_EQ(read_root_table("qx.tab", bytes).entries.at(1), (std::vector<unsigned>{300, 1}));
}

TEST(RootTable, ErrorsNameFileAndLine) {
    const RootSet roots = parse_roots("roots", kRoots);
    const struct {
        const char *text;
        const char *error;
    } cases[] = {
        {"一 日\n明 星\n", "chars:2: unknown root '星'"},
        {"一 日\n一 月\n", "chars:2: '一' is listed twice"},
        {"一 日 日 日 日 日 日\n", "chars:1: more than five roots"},
        {"slots 1\n明 日 月\n", "chars: a character has 2 roots but slots is 1"},
        {"a 日\n", "chars:1: 'a' is not one Big5 double-byte character"},
        {"\xF0\x9F\x98\x80 日\n", "no Big5 form"},
        {"slots 9\n", "chars:1: number 9 outside 1..5"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { parse_characters("chars", c.text, roots); }).find(c.error),
                  std::string::npos)
            << c.text;
    EXPECT_EQ(error_of([] { parse_roots("roots", "日 1-- A\n"); }),
              "roots:1: key name '1--' is not two bytes");
    EXPECT_EQ(error_of([] { parse_roots("roots", "日 1- A\n日 2- B\n"); }),
              "roots:2: root '日' is named twice");
    EXPECT_EQ(error_of([] { parse_roots("roots", "日 \"1-\n"); }),
              "roots:1: unterminated quoted text");
}

TEST(RootTable, ReaderRefusesTablesThatBreakTheFormat) {
    const RootSet roots = parse_roots("roots", kRoots);
    const Bytes good = build_root_table(parse_characters("chars", "明 日 月\n", roots));
    Bytes slots = good;
    slots[0] = 6;
    Bytes cut(good.begin(), good.end() - 1);
    Bytes bad_root = good;
    bad_root[bad_root.size() - 2] = 9;
    Bytes gap = good;
    gap[gap.size() - 2] = 0; // 0 then 2: a root after a zero
    for (const Bytes &bytes : {slots, cut, bad_root, gap})
        EXPECT_NE(error_of([&] { read_root_table("qx.tab", bytes); }), "no error");
}

TEST(HintTable, RecordsRoundTripAndKeyRecordsUseKeyNumbers) {
    const RootSet roots = parse_roots("roots", kRoots);
    const HintTable table =
        parse_hints("hints", "一 0x40 3^ 0v\n乙 0x12 日 口\n丁 0 月\ncount 5\n", roots);
    const Bytes bytes = build_hint_table(table);
    ASSERT_EQ(bytes.size(), 20u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 8), (Bytes{3, 30, 0, 0x40, 1, 4, 0, 0x12}));
    EXPECT_EQ(bytes[8 + 3], 0u);
    const Bytes again = build_hint_table(
        parse_hints("h2", format_hints(read_hint_table("t", bytes), roots), roots));
    EXPECT_EQ(bytes, again);
    EXPECT_NE(error_of([&] {
                  parse_hints("hints", "一 0x40 日\n", roots);
              }).find("hints:1: '日' is no key name"),
              std::string::npos);
    EXPECT_NE(error_of([&] { read_hint_table("t", Bytes(10, 0)); }).find("not a whole number"),
              std::string::npos);
}

TEST(HintTable, ImportGivesClassesByCodeLength) {
    const RootSet roots = parse_roots("roots", "日 1- A\n月 5v B\n木 3- D\n難 2v X\n");
    // 日 one key; 明 two roots; 朋 (frequent) and 霸-like long codes; a line with an unknown key.
    const CodeImport result =
        import_codes({{"codes", "日 a\n明 ab\n朋 bbbb\n朋 ab\n箝 dxdb\n鬱 abq\n"}}, roots, "難");
    EXPECT_EQ(result.imported, 4u);
    EXPECT_EQ(result.skipped, 1u);
    EXPECT_NE(result.hints.find("日 0x40 1-\n"), std::string::npos);
    EXPECT_NE(result.hints.find("明 0x00 日 月\n"), std::string::npos);
    EXPECT_NE(result.hints.find("朋 0x14 月 月\n"), std::string::npos);
    EXPECT_NE(result.hints.find("箝 0x30 木 月\n"), std::string::npos);
    EXPECT_NE(result.characters.find("朋 月 月 月 月\n"), std::string::npos);
    EXPECT_EQ(result.characters.find("朋 日 月"), std::string::npos); // the first code wins
}

// Punctuation from a second codes file goes into the root table, not into the hints, whose
// records do not reach the symbols' numbers; the table built from it gives ， back.
TEST(QxtabImport, SymbolsGoIntoTheRootTableOnly) {
    const RootSet roots = parse_roots("roots", "日 1- A\n月 5v B\n木 3- D\n重 8v Z\n難 2v X\n");
    const CodeImport result = import_codes(
        {{"codes", "日 a\n明 ab\n"}, {"punctuation", "， zxab\n， zxac\n。 zxad\n"}}, roots, "");
    EXPECT_EQ(result.imported, 4u);
    EXPECT_NE(result.characters.find("， 重 難 日 月\n"), std::string::npos) << result.characters;
    EXPECT_NE(result.characters.find("。 重 難 日 木\n"), std::string::npos);
    EXPECT_EQ(result.hints.find("，"), std::string::npos) << result.hints;
    const RootTable table = parse_characters("chars", result.characters, roots);
    EXPECT_EQ(table.count, 64661u); // 。 (A143) is the symbols' fourth number
    const RootTable back = read_root_table("qx.tab", build_root_table(table));
    EXPECT_NE(format_characters(back, roots).find("\n， 重 難 日 月\n"), std::string::npos);
    EXPECT_NE(error_of([&] { parse_hints("hints", "， 0x00 日\n", roots); }).find("number"),
              std::string::npos);
}

// The practice text: the most used characters first when word frequencies are given, each
// character of a word counted as often as the word; else the simplest codes first.
TEST(QxtabImport, PracticeTextByUseOrBySimplestCode) {
    const RootSet roots = parse_roots("roots", "日 1- A\n月 5v B\n木 3- D\n");
    const std::string codes = "日 a\n月 b\n木 d\n明 ab\n";
    EXPECT_EQ(import_codes({{"codes", codes}}, roots, "", 4).practice, "日月木明\n");
    const CharacterUses uses = count_character_uses("words", "明月\t10\n木\t3\t x\n日\t1\n月\t2\n"
                                                             "no count\n\t7\n木\tmany\n");
    EXPECT_EQ(uses.at("月"), 12u);
    EXPECT_EQ(uses.at("木"), 3u);
    EXPECT_EQ(uses.size(), 4u);
    EXPECT_EQ(import_codes({{"codes", codes}}, roots, "", 4, uses).practice, "月明木日\n");
    // Characters no word uses come last, simplest code first.
    EXPECT_EQ(import_codes({{"codes", codes}}, roots, "", 4, {{"木", 1}}).practice, "木日月明\n");
}

// A key is named by its column and row or by the letter on it: 1- and Ａ (A2CF) are key 11.
TEST(QxtabKeys, NamesByPositionOrByLetter) {
    EXPECT_EQ(key_number("1^"), 1u);
    EXPECT_EQ(key_number("1-"), 11u);
    EXPECT_EQ(key_number("\xa2\xcf"), 11u);
    EXPECT_EQ(key_number("\xa1\xfe"), 30u); // ／
    EXPECT_EQ(key_number("\xa2\xd0"), 25u); // Ｂ
    EXPECT_EQ(key_number("A "), 0u);
    // A one-root character's hint names the key by position, whatever the roots file calls it.
    const RootSet roots = parse_roots("roots", "\xe6\x97\xa5 \"\\xa2\\xcf\" A\n");
    EXPECT_NE(import_codes({{"codes", "\xe6\x97\xa5 a\n"}}, roots, "").hints.find(" 0x40 1-\n"),
              std::string::npos);
}

// The first code of a character in a table file wins, so a codes file read first chooses the
// code that the input methods accept; the check names each code a method refuses.
TEST(InputMethodCodes, CodesFileReadFirstChoosesTheTaughtCode) {
    const RootSet roots = parse_roots("roots", kRoots);
    const std::string table_codes = "明 ab\n明 ba\n林 dd\n";
    const InputMethodCodes method = parse_input_method_codes(
        "ime", "明 BA 100\n明\tbd\n林 dd\n\xf0\x9f\x98\x80 ab\nincomplete\n\n");
    EXPECT_EQ(method.keys.size(), 2u); // the emoji has no Big5 form, the lone field no keys
    struct Case {
        std::vector<CodeFile> files;
        size_t refused;
    };
    const std::vector<Case> cases = {
        {{{"table", table_codes}}, 1},
        {{{"choices", "明 ba\n"}, {"table", table_codes}}, 0},
    };
    for (const Case &c : cases) {
        const CodeImport imported = import_codes(c.files, roots, "");
        const RootTable table = read_root_table(
            "qx.tab", build_root_table(parse_characters("chars", imported.characters, roots)));
        const CodeCheck check = check_codes(table, {method});
        EXPECT_EQ(check.characters, 2u);
        EXPECT_EQ(check.listed.at("ime"), 2u);
        ASSERT_EQ(check.refused.size(), c.refused) << format_code_check(check);
        if (c.refused == 1) {
            EXPECT_EQ(check.refused[0].character, "明");
            EXPECT_EQ(check.refused[0].taught, "ab");
            EXPECT_EQ(check.refused[0].accepted, (std::vector<std::string>{"ba", "bd"}));
            EXPECT_NE(format_code_check(check).find("明 ab: ime takes ba bd"), std::string::npos);
        }
    }
}

// A character a method does not list is not held against the table: methods leave out rare
// characters and punctuation.
TEST(InputMethodCodes, UnlistedCharactersAreNotRefused) {
    const RootSet roots = parse_roots("roots", kRoots);
    const RootTable table = parse_characters("chars", "明 日 月\n林 木 木\n", roots);
    const CodeCheck check = check_codes(table, {parse_input_method_codes("ime", "林 dd\n")});
    EXPECT_EQ(check.listed.at("ime"), 1u);
    EXPECT_TRUE(check.refused.empty());
}

} // namespace
