// The help program through its window procedure: the first page from the command line, the
// lookup both ways on the default pack, typing into the lookup, moving between pages, each kind
// of page against its golden, the hand-back and the configuration failures.

#include "guide_fixture.h"

#include "support/layout_check.h"

#include "code_lookup.h"

#include <cstdint>
#include <cstring>
#include <vector>

using namespace guidetest;

namespace {

// FNV-1a over the 0x00RRGGBB value of every pixel of the client area, rows top to bottom.
uint64_t Hash(HWND window) {
    uint64_t hash = 14695981039346656037ULL;
    for (int y = 0; y < 442; ++y)
        for (int x = 0; x < 640; ++x) {
            DWORD p = 0;
            QxTestGetPixel(window, x, y, &p);
            for (int i = 0; i < 4; ++i)
                hash = (hash ^ (p >> (8 * i) & 0xFF)) * 1099511628211ULL;
        }
    return hash;
}

WORD Big5(const char *text) {
    return static_cast<WORD>(static_cast<BYTE>(text[0]) | static_cast<BYTE>(text[1]) << 8);
}

std::vector<WORD> Characters(const CodeIndex &index, std::span<const CodeEntry> entries) {
    std::vector<WORD> out;
    for (const CodeEntry &e : entries)
        out.push_back(CodeCharacter(index, e));
    return out;
}

TEST(GuideCommandLine, NamesTheFirstPageBeforeTheHandBackTail) {
    struct Case {
        const char *line, *page, *tail;
    } cases[] = {
        {"drill /M:-1234", "drill", "-1234"},
        {"/M:55", "", "55"},
        {"", "", nullptr},
        {"lookup", "lookup", nullptr},
        {"  menu  /M:7", "menu", "7"},
        {"averyveryverylongpagename /M:9", "averyveryveryl", "9"},
    };
    for (const Case &c : cases) {
        char page[15];
        const char *tail = ParseGuideCommandLine(c.line, page, sizeof page);
        EXPECT_STREQ(page, c.page) << c.line;
        if (c.tail == nullptr)
            EXPECT_EQ(tail, nullptr) << c.line;
        else
            EXPECT_STREQ(tail, c.tail) << c.line;
    }
}

TEST_F(Guide, LooksUpCharactersAndCodesOnTheDefaultPack) {
    ASSERT_NE(Open("lookup"), nullptr);
    struct Case {
        const char *ch, *code, *quick;
        int roots;
    } characters[] = {
        {"日", "A", "A", 1},      // one root
        {"亭", "XYRBN", "XN", 5}, // five roots
        {"明", "AB", "AB", 2},
    };
    for (const Case &c : characters) {
        CharacterCode code{};
        ASSERT_TRUE(LookUpCharacter(Big5(c.ch), &code)) << c.code;
        EXPECT_STREQ(code.code, c.code);
        EXPECT_STREQ(code.quick, c.quick) << c.code;
        EXPECT_EQ(code.roots.rootCount, c.roots) << c.code;
    }
    CharacterCode comma{}; // punctuation: its whole code, no quick code
    ASSERT_TRUE(LookUpCharacter(Big5("，"), &comma));
    EXPECT_STREQ(comma.code, "ZXAB");
    EXPECT_STREQ(comma.quick, "");
    CharacterCode none{};
    EXPECT_FALSE(LookUpCharacter(Big5("※"), &none)); // a symbol the table lacks

    const CodeIndex &index = GuideCurrentIndex();
    const std::vector<WORD> a = Characters(index, FindCode(index, "A"));
    ASSERT_GE(a.size(), 2u); // a code shared by several characters, most used first
    EXPECT_EQ(a[0], Big5("日"));
    EXPECT_EQ(a[1], Big5("曰"));
    EXPECT_EQ(Characters(index, FindCode(index, "ab")), std::vector<WORD>{Big5("明")});
    EXPECT_EQ(Characters(index, FindCode(index, "zxai")), std::vector<WORD>{Big5("？")});
    EXPECT_TRUE(FindCode(index, "ZZZZZ").empty()); // a code with no character
    EXPECT_TRUE(FindCode(index, "").empty());
}

TEST_F(Guide, CharactersOfACodeComeInTheOrderOfUseThenByNumber) {
    ASSERT_NE(Open("lookup"), nullptr);
    CodeIndex index;
    const WORD order[] = {Big5("曰"), Big5("明"), Big5("曰")};
    BuildCodeIndex(&index, order);
    const std::vector<WORD> a = Characters(index, FindCode(index, "A"));
    ASSERT_GE(a.size(), 2u);
    EXPECT_EQ(a[0], Big5("曰"));
    EXPECT_EQ(a[1], Big5("日"));
    for (size_t i = 2; i < a.size(); ++i) // the rest by character number
        EXPECT_LT(Ch2No(a[i - 1]), Ch2No(a[i]));
    size_t total = 0;
    for (const CodeEntry &e : index.entries)
        total += CodeCharacter(index, e) != 0;
    EXPECT_GT(total, 13000u); // the whole table
}

TEST_F(Guide, TheCommandLinePageOpensFirstAndUnknownNamesOpenTheFirstPage) {
    ASSERT_NE(Open("drill"), nullptr);
    EXPECT_EQ(Title(), "說明：快手訓練");
    const int drill = GuideCurrentPage();
    DestroyWindow(window_);
    Idle();
    ASSERT_NE(Open("menu"), nullptr);
    EXPECT_EQ(Title(), "說明：選單");
    EXPECT_NE(GuideCurrentPage(), drill);
    DestroyWindow(window_);
    Idle();
    for (const char *page : {"", "nosuchpage"}) {
        ASSERT_NE(Open(page), nullptr);
        EXPECT_EQ(GuideCurrentPage(), 0) << page;
        EXPECT_EQ(Title(), "說明：查碼") << page;
        DestroyWindow(window_);
        Idle();
    }
}

TEST_F(Guide, TypingLooksUpFromAnyPage) {
    ASSERT_NE(Open("drill"), nullptr);
    Ime(U8(u8"明"));
    EXPECT_EQ(Title(), "說明：查碼");
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::character);
    EXPECT_EQ(GuideCurrentQuery().ch, Big5("明"));
    for (BYTE b : {'a', 'B', 'c'})
        Char(b);
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::keys);
    EXPECT_STREQ(GuideCurrentQuery().keys, "ABC");
    Char('\b');
    EXPECT_STREQ(GuideCurrentQuery().keys, "AB");
    for (BYTE b : {'1', ' ', ';'}) // no root lies there: ignored
        Char(b);
    EXPECT_STREQ(GuideCurrentQuery().keys, "AB");
    for (BYTE b : {'c', 'd', 'e'})
        Char(b);
    EXPECT_STREQ(GuideCurrentQuery().keys, "ABCDE");
    QxTestClearLog();
    Char('f'); // a sixth key: a beep, the code stays
    EXPECT_STREQ(GuideCurrentQuery().keys, "ABCDE");
    EXPECT_NE(Log().find("beep"), std::string::npos);
    for (int i = 0; i < 5; ++i)
        Char('\b');
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::none);
}

// Ctrl+V looks up what the clipboard holds: its first character, else the root keys it starts
// with; a clipboard with neither beeps.
TEST_F(Guide, PastingLooksUpTheClipboardsFirstCharacterOrItsKeys) {
    const auto copy = [](const std::string &big5) {
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, big5.size() + 1);
        std::memcpy(GlobalLock(block), big5.c_str(), big5.size() + 1);
        GlobalUnlock(block);
        ASSERT_TRUE(OpenClipboard(nullptr));
        EmptyClipboard();
        SetClipboardData(CF_TEXT, block);
        CloseClipboard();
    };
    ASSERT_NE(Open("drill"), nullptr);
    copy(" 明月");
    Char(0x16);
    EXPECT_EQ(Title(), "說明：查碼");
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::character);
    EXPECT_EQ(GuideCurrentQuery().ch, Big5("明"));
    copy("zxai and more");
    Char(0x16);
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::keys);
    EXPECT_STREQ(GuideCurrentQuery().keys, "ZXAI");
    // A long run of letters: the code of its first five, looked up without a beep.
    copy(std::string(200000, 'a'));
    QxTestClearLog();
    Char(0x16);
    EXPECT_STREQ(GuideCurrentQuery().keys, "AAAAA");
    EXPECT_EQ(Log().find("beep"), std::string::npos);
    // A character without a Big5 form reaches the clipboard's Big5 as '?': the page says it is
    // not in the table instead of going back to its prompt.
    copy("?");
    Char(0x16);
    EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::outside);
    for (const std::string nothing : {"", "123"}) {
        copy(nothing);
        QxTestClearLog();
        Char(0x16);
        EXPECT_EQ(GuideCurrentQuery().kind, QueryKind::none) << nothing;
        EXPECT_NE(Log().find("beep"), std::string::npos) << nothing;
    }
}

TEST_F(Guide, KeysAndTabsMoveBetweenPagesAndEscapeEnds) {
    ASSERT_NE(Open(""), nullptr);
    Key(VK_LEFT); // the first page stays
    EXPECT_EQ(GuideCurrentPage(), 0);
    Key(VK_RIGHT);
    EXPECT_EQ(GuideCurrentPage(), 1);
    Key(VK_NEXT);
    EXPECT_EQ(GuideCurrentPage(), 2);
    Key(VK_PRIOR);
    EXPECT_EQ(GuideCurrentPage(), 1);
    GuidePages pages;
    ASSERT_TRUE(LoadGuidePages("GUIDE.HLP", &pages));
    const int last = static_cast<int>(pages.pages.size()) - 1;
    QxTestClick(window_, (TabLeft(last, pages) + TabLeft(last + 1, pages)) / 2, kTabTop + 8);
    Idle();
    EXPECT_EQ(Title(), "說明：關於");
    Key(VK_RIGHT); // the last page stays
    EXPECT_EQ(Title(), "說明：關於");
    Key(VK_ESCAPE);
    EXPECT_TRUE(quit_);
    EXPECT_FALSE(IsWindow(window_));
}

// One golden per kind of page: a program's page (with its course steps), the course page, the
// roots, the lookup of a character (with the help box and its parts as the rules lesson takes
// them), the lookup of a code, a punctuation mark (its keys, no roots), and the about page with
// the version. The pictures are guide_<name>_golden.png beside this file; a change of the pack's
// pages needs new goldens.
TEST_F(Guide, EachKindOfPageMatchesItsGolden) {
    struct Stage {
        const char *name;
        const char *page;
        const char8_t *ime; // typed through the input method
        const char *keys;   // typed as root keys
        uint64_t hash;
    } stages[] = {
        {"drill", "drill", nullptr, nullptr, 0x9b15c2f949ade54ULL},
        {"course", "course", nullptr, nullptr, 0x8aa078ee0695062fULL},
        {"roots", "roots", nullptr, nullptr, 0xd82ebc58b1ec3d5ULL},
        {"lookup", "lookup", u8"明", nullptr, 0xf2a6b8ecc0be5ed2ULL},
        {"code", "lookup", nullptr, "a", 0x4d454d05c021a1d3ULL},
        {"punctuation", "lookup", u8"，", nullptr, 0x4610d48e9c282943ULL},
        {"about", "about", nullptr, nullptr, 0x684283b12e1917eaULL},
    };
    for (const Stage &s : stages) {
        ASSERT_NE(Open(s.page), nullptr);
        if (s.ime != nullptr)
            Ime(U8(s.ime));
        for (const char *k = s.keys; k != nullptr && *k != '\0'; ++k)
            Char(static_cast<BYTE>(*k));
        const uint64_t hash = Hash(window_);
        const std::string shot =
            (fs::temp_directory_path() / (std::string("guide_") + s.name + "_actual.png")).string();
        if (hash != s.hash)
            QxTestScreenshot(window_, shot.c_str());
        EXPECT_EQ(hash, s.hash) << std::hex << s.name << " hash 0x" << hash << ", picture in "
                                << shot << " (golden: " << GUIDE_GOLDEN_DIR << ")";
        DestroyWindow(window_);
        Idle();
    }
}

// Every page reads whole: inside the window and its sheet, no text over another; the lookup
// of a character (with the help box), of a code and of a punctuation mark too.
TEST_F(Guide, EveryPageReadsWholeWithNoTextCutOrOverAnother) {
    QxTestLayoutLog(TRUE);
    ASSERT_NE(Open(""), nullptr);
    const auto check = [&](const std::string &screen) {
        InvalidateRect(window_, nullptr, FALSE);
        Idle();
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window_, 640, 442);
        EXPECT_TRUE(faults.empty()) << screen << ":" << qxsupport::JoinFaults(faults);
    };
    for (int page = -1; page != GuideCurrentPage();) {
        page = GuideCurrentPage();
        check(Title());
        Key(VK_RIGHT);
    }
    Ime(U8(u8"明"));
    check("the lookup of 明");
    for (BYTE b : {'a', 'b'})
        Char(b);
    check("the lookup of AB");
    Ime(U8(u8"，"));
    check("the lookup of ，");
    QxTestLayoutLog(FALSE);
}

TEST_F(Guide, HandBackShowsTheStarterAgain) {
    // The hand-back is WinMain's; here the window it names is shown and made topmost.
    const HWND starter = CreateWindowExA(0, "STATIC", "starter", WS_POPUP, 0, 0, 10, 10, nullptr,
                                         nullptr, nullptr, nullptr);
    ShowWindow(starter, SW_HIDE);
    char line[64];
    std::snprintf(line, sizeof line, "drill /M:%ld",
                  static_cast<long>(reinterpret_cast<LONG_PTR>(starter)));
    char page[16];
    const char *tail = ParseGuideCommandLine(line, page, sizeof page);
    ASSERT_NE(Open(page), nullptr);
    EXPECT_EQ(Title(), "說明：快手訓練");
    Key(VK_F4);
    EXPECT_TRUE(quit_);
    ReturnMainWindow(tail);
    Idle();
    EXPECT_TRUE(IsWindowVisible(starter));
    EXPECT_NE(GetWindowLongA(starter, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    DestroyWindow(starter);
}

TEST_F(Guide, ConfigurationFailuresNameTheKeyAndEndTheProgram) {
    const std::string ini = folder_.Read("QXTUT.INI");
    struct Case {
        const char *from, *to;
        const char8_t *message;
    } cases[] = {
        {"PageFile=GUIDE.HLP", "PageFile=", u8"INI檔中 [GUIDE] 的 PageFile 有誤！"},
        {"PageFile=GUIDE.HLP", "PageFile=NONE.HLP", u8"說明資料檔 NONE.HLP 無法讀取或內容有誤！"},
        {"MainFile=GUIDE.DRW", "MainFile=", u8"INI檔中 [GUIDE] 的 MainFile 有誤！"},
        {"Group3=人體,15-18", "Group3=人體,15-99", u8"INI檔中 [KEYS] 的 Group3 有誤！"},
        {"Group4=字形,19-23 25", "Group4=字形,23-19", u8"INI檔中 [KEYS] 的 Group4 有誤！"},
        {"Group1=哲理,1-7", "Group1=1-7", u8"INI檔中 [KEYS] 的 Group1 有誤！"},
        {"Groups=5", "Groups=0", u8"INI檔中 [KEYS] 的 Groups 有誤！"},
        {"RootNames=日月", "RootNames=月", u8"INI檔中 [KEYS] 的 RootNames 有誤！"},
    };
    for (const Case &c : cases) {
        std::string changed = ini;
        const size_t at = changed.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        changed.replace(at, std::strlen(c.from), c.to);
        folder_.Write("QXTUT.INI", changed);
        QxTestClearLog();
        QxTestAnswerMessageBox(IDOK);
        EXPECT_EQ(Open("drill"), nullptr) << c.to;
        EXPECT_TRUE(quit_) << c.to;
        EXPECT_NE(Log().find(U8(c.message)), std::string::npos) << Log();
    }
}

} // namespace
