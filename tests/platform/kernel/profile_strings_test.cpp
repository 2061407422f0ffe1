// Profile strings with Windows' rules, each rule a row over one small INI file. Compiled in
// code page 950: the literals are Big5, as the package's configuration files are.

#include "temp_folder.h"

#include <windows.h>

#include <string>

namespace {

// Sections [Main] (twice, the second ignored), [Other Section], [許]; CR LF and LF lines.
const std::string fixture = "; leading comment\r\n"
                            "Orphan=before any section\r\n"
                            "[Main]\r\n"
                            "Key1=value1\r\n"
                            "  Spaced Key   =   spaced value   \r\n"
                            "Quoted=\"  quoted value  \"\n"
                            "Single='single'\n"
                            "HalfQuote=\"open\n"
                            "Mixed=\"mixed'\n"
                            "Empty=\n"
                            "NoEquals\n"
                            "; Hidden=commented out\n"
                            "Inline=a ; not a comment\n"
                            "快=手\n"
                            "\xA4\x41=big5 key\n"
                            "Num=  -42abc\n"
                            "Plus=+17\n"
                            "Hex=0x1F\n"
                            "Big=4294967297\n"
                            "Text=abc\n"
                            "QuotedNum=\"12\"\n"
                            "Blank= \t \n"
                            "\n"
                            "  [Other Section]  \r\n"
                            "key1=other\r\n"
                            "[main]\n"
                            "Key1=second section\n"
                            "Only=in second\n"
                            "[許]\n"
                            "A=許值\n";

struct Row {
    const char *section;
    const char *key;
    const char *fallback;
    DWORD size;
    std::string expected;
    DWORD result;
};

// Names each followed by a NUL, and one more NUL after the last.
std::string name_list(std::initializer_list<const char *> names) {
    std::string list;
    for (const char *name : names) {
        list += name;
        list += '\0';
    }
    return list + '\0';
}

DWORD get(const Row &row, std::string &out, const char *file = "test.ini") {
    std::string buffer(row.size + 8, '#');
    const DWORD result =
        GetPrivateProfileStringA(row.section, row.key, row.fallback, buffer.data(), row.size, file);
    out = buffer.substr(0, row.size);
    return result;
}

TEST(ProfileStrings, GetPrivateProfileStringRules) {
    TempFolder folder;
    TempFolder::write("test.ini", fixture);
    const Row rows[] = {
        {"Main", "Key1", "d", 64, "value1", 6},
        {"MAIN", "kEY1", "d", 64, "value1", 6},              // names ignore ASCII case
        {"Main", "Spaced Key", "d", 64, "spaced value", 12}, // blanks around both trimmed
        {"Main", "Quoted", "d", 64, "  quoted value  ", 16}, // quotes removed, inside kept
        {"Main", "Single", "d", 64, "single", 6},
        {"Main", "HalfQuote", "d", 64, "\"open", 5},
        {"Main", "Mixed", "d", 64, "\"mixed'", 7},
        {"Main", "Empty", "d", 64, "", 0}, // present and empty: not the default
        {"Main", "Blank", "d", 64, "", 0},
        {"Main", "NoEquals", "dflt", 64, "dflt", 4}, // a line without '=' has no value
        {"Main", "; Hidden", "dflt", 64, "dflt", 4}, // comment lines are skipped
        {"Main", "Inline", "d", 64, "a ; not a comment", 17},
        {"Main", "Missing", "dflt  \t ", 64, "dflt", 4}, // the default loses trailing blanks
        {"Main", "Missing", "  lead", 64, "  lead", 6},
        {"Main", "Missing", nullptr, 64, "", 0},
        {"Main", "", "dflt", 64, "dflt", 4},
        {"Main", "Orphan", "dflt", 64, "dflt", 4}, // lines before any section belong to none
        {"Main", "Only", "dflt", 64, "dflt", 4},   // the first of two same sections counts
        {"Nowhere", "Key1", "dflt", 64, "dflt", 4},
        {"other section", "KEY1", "d", 64, "other", 5}, // section line trimmed too
        {"Main", "快", "d", 64, "手", 2},
        {"Main", "\xA4\x41", "d", 64, "big5 key", 8},
        {"Main", "\xA4\x61", "none", 64, "none", 4}, // a trail byte is never case-folded
        {"許", "a", "d", 64, "許值", 4},
        {"Main", "Key1", "d", 4, std::string("val\0", 4), 3},    // cut: size - 1
        {"Main", "Key1", "d", 7, std::string("value1\0", 7), 6}, // just fits
        {"Main", "Key1", "d", 6, std::string("value\0", 6), 5},
        {"Main", "Missing", "default", 4, std::string("def\0", 4), 3},
        {"許", "A", "d", 4, std::string("許\0\0", 4), 3}, // never half a character
        {"Main", "Key1", "d", 1, std::string("\0", 1), 0},
    };
    for (const Row &row : rows) {
        std::string out;
        const DWORD result = get(row, out);
        const std::string label = std::string(row.section) + "/" + row.key;
        EXPECT_EQ(result, row.result) << label;
        EXPECT_EQ(out.substr(0, row.expected.size()), row.expected) << label;
        if (row.expected.size() < row.size) {
            EXPECT_EQ(out[row.expected.size()], '\0') << label << ": terminated";
        }
    }
    std::string untouched(4, '#');
    EXPECT_EQ(GetPrivateProfileStringA("Main", "Key1", "d", untouched.data(), 0, "test.ini"), 0u);
    EXPECT_EQ(untouched, "####") << "a zero-size buffer is left alone";
}

TEST(ProfileStrings, NullSectionOrKeyGivesNameLists) {
    TempFolder folder;
    TempFolder::write("test.ini", fixture);
    const std::string sections = name_list({"Main", "Other Section", "main", "許"});
    const std::string keys = name_list({"Key1", "Spaced Key", "Quoted", "Single", "HalfQuote",
                                        "Mixed", "Empty", "NoEquals", "Inline", "快", "\xA4\x41",
                                        "Num", "Plus", "Hex", "Big", "Text", "QuotedNum", "Blank"});
    const auto full = [](const std::string &list) { return DWORD(list.size() - 1); };
    const Row rows[] = {
        {nullptr, nullptr, "d", 64, sections, full(sections)},
        {nullptr, "Key1", "d", 64, sections, full(sections)},         // the key is ignored
        {nullptr, nullptr, "d", 8, std::string("Main\0O\0\0", 8), 6}, // last name cut: size - 2
        {nullptr, nullptr, "d", 7, std::string("Main\0\0\0", 7), 5},
        {nullptr, nullptr, "d", 2, std::string("\0\0", 2), 0},
        {nullptr, nullptr, "d", 1, std::string("\0", 1), 0},
        {"MAIN", nullptr, "d", 200, keys, full(keys)},
        {"Main", nullptr, "d", 12, std::string("Key1\0Space\0\0", 12), 10},
        {"Nowhere", nullptr, "d", 8, std::string("\0\0", 2), 0},
    };
    for (const Row &row : rows) {
        std::string out;
        const DWORD result = get(row, out);
        EXPECT_EQ(result, row.result) << (row.section ? row.section : "(null)") << " " << row.size;
        EXPECT_EQ(out.substr(0, row.expected.size()), row.expected)
            << (row.section ? row.section : "(null)") << " " << row.size;
    }
}

TEST(ProfileStrings, FilesByBareNameFromTheCurrentDirectory) {
    TempFolder folder;
    TempFolder::write("QXTUT.INI", "[QXDRL]\nMainFile=main.dat\n");
    TempFolder::write(utf8_path(u8"設定/Drill.ini"), "[QXDRL]\nTime=60\n");
    char buffer[32];
    EXPECT_EQ(GetPrivateProfileStringA("QXDRL", "MainFile", "", buffer, 32, "QXTUT.INI"), 8u);
    EXPECT_STREQ(buffer, "main.dat");
    EXPECT_EQ(GetPrivateProfileStringA("qxdrl", "mainfile", "", buffer, 32, "qxtut.ini"), 8u);
    EXPECT_EQ(GetPrivateProfileIntA("QXDRL", "Time", 0, "設定\\drill.INI"), 60u);

    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileStringA("QXDRL", "MainFile", "none ", buffer, 32, "absent.ini"), 4u);
    EXPECT_STREQ(buffer, "none");
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(GetPrivateProfileStringA(nullptr, nullptr, "", buffer, 32, "absent.ini"), 0u);
    EXPECT_EQ(std::string(buffer, 2), std::string("\0\0", 2));
    EXPECT_EQ(GetPrivateProfileIntA("QXDRL", "Time", 45, "absent.ini"), 45u);
}

TEST(ProfileStrings, GetPrivateProfileIntRules) {
    TempFolder folder;
    TempFolder::write("test.ini", fixture);
    const struct {
        const char *key;
        INT fallback;
        UINT expected;
    } rows[] = {
        {"Num", 7, UINT(-42)}, // blanks, sign, digits up to the first other character
        {"Plus", 7, 17},       {"Hex", 7, 0}, // decimal only: "0x1F" reads as 0
        {"Big", 7, 1},                        // wraps modulo 2^32
        {"Text", 7, 0},                       // present, no digits
        {"QuotedNum", 7, 12},                 // quotes removed first
        {"Empty", 7, 7},                      // empty: the default
        {"Blank", 7, 7},       {"NoEquals", 7, 7}, {"Missing", -3, UINT(-3)},
    };
    for (const auto &row : rows)
        EXPECT_EQ(GetPrivateProfileIntA("main", row.key, row.fallback, "test.ini"), row.expected)
            << row.key;
    EXPECT_EQ(GetPrivateProfileIntA("Nowhere", "Num", 5, "test.ini"), 5u);
}

} // namespace
