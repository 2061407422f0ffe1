// Practice text lists: loading Big5 text files, the four failure messages with their caption
// and owner, shuffling into one cycle, and drawing with and without starting over.

#include "lib_fixture.h"
#include "qxwin_testing.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using qxtest::DataFolder;

// Loads Big5 files into global memory lists and checks their entries, the messages for refused
// files, the shuffle and the two ways of drawing. A list starts with a 16-bit count and a 16-bit
// position, followed by the characters as 16-bit values; the helpers read and set these directly.
// Drawing moves the position on, and shuffling sets it back to 0. Messages are read from the event
// log, which has to be cleared before the call under test. The caller frees each loaded list with
// GlobalFree.
constexpr WORD kBlank = 0x2020;

// A UTF-8 literal as a plain string: the event log holds UTF-8 while this file's plain literals
// are Big5.
std::string U8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

std::vector<uint8_t> Bytes(const std::string &text) {
    return {text.begin(), text.end()};
}

// Entry i lies at byte 4 + 2 * i, low byte first. The lead byte of a character is stored first, so
// the file bytes A4 40 read back as 0x40A4.
std::vector<WORD> Entries(HGLOBAL list) {
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(list));
    const unsigned count = bytes[0] | bytes[1] << 8;
    std::vector<WORD> entries;
    for (unsigned i = 0; i < count; ++i)
        entries.push_back(static_cast<WORD>(bytes[4 + 2 * i] | bytes[5 + 2 * i] << 8));
    GlobalUnlock(list);
    return entries;
}

// The position is the index of the next entry to draw, kept in bytes 2 and 3 after the count.
void SetPosition(HGLOBAL list, WORD position) {
    auto *bytes = static_cast<BYTE *>(GlobalLock(list));
    bytes[2] = LOBYTE(position);
    bytes[3] = HIBYTE(position);
    GlobalUnlock(list);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// A focus window titled like the drill's, the owner and caption of every message.
class TextLists : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSA wc{};
        wc.lpfnWndProc = OwnerProc;
        wc.lpszClassName = "TextListOwner";
        RegisterClassA(&wc);
        owner_ = CreateWindowExA(0, "TextListOwner", "快 手 訓 練", WS_OVERLAPPEDWINDOW, 0, 0, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
        ShowWindow(owner_, SW_SHOW);
        // The messages take owner and caption from the focus window, so it needs the focus before
        // a file is loaded.
        SetFocus(owner_);
        // Drops whatever was logged while the window came up, so that a test sees only its own
        // events.
        QxTestClearLog();
    }
    void TearDown() override { QxTestReset(); }

    HGLOBAL Load(const std::string &bytes) {
        folder_.Write("TEXT.TXT", Bytes(bytes));
        // The answer is set before the call, because a message box would hold up LoadChinaWord
        // until it is answered. A load that succeeds leaves it unused.
        QxTestAnswerMessageBox(IDOK);
        return LoadChinaWord("TEXT.TXT");
    }

    static std::string Log() {
        char buffer[2048] = "";
        QxTestReadLog(buffer, sizeof buffer);
        return buffer;
    }

    DataFolder folder_;
    HWND owner_ = nullptr;
};

TEST_F(TextLists, LineEndsAndSingleBytesAreSkipped) {
    // 80 and A0 lie below the first lead byte A1, so they are skipped as single bytes, like the
    // space and the letter.
    const HGLOBAL list = Load("\xA4\x40\r\n\xA4\x41 a\x80\xA0");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(list), (std::vector<WORD>{0x40A4, 0x41A4})); // 一 and 乙
    EXPECT_EQ(Log(), "");
    GlobalFree(list);
}

TEST_F(TextLists, FullWidthSpacesSymbolsAndUserCharacters) {
    // The full-width space A1 40 is dropped, while its neighbour A1 41 is kept. A3 BF is the last
    // code accepted after lead byte A3; the next test has A3 C0 refused.
    const HGLOBAL list = Load("\xA1\x40\xA1\x41\xFA\x40\xA3\xBF");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(list), (std::vector<WORD>{0x41A1, 0x40FA, 0xBFA3}));
    GlobalFree(list);
}

TEST_F(TextLists, FailureMessagesNameTheFileAndUseTheFocusWindowsTitle) {
    // The first three files hold nothing to practise. In the others one bad pair or a cut-off pair
    // refuses the whole file, even after a good character.
    const struct {
        const char *what;
        std::string bytes;
        std::string message; // UTF-8, as the event log holds it
    } cases[] = {
        {"empty", "", U8(u8" TEXT.TXT 檔案中無中文字可供練習！")},
        {"ASCII only", "abc\r\n", U8(u8" TEXT.TXT 檔案中無中文字可供練習！")},
        {"full-width spaces only", "\xA1\x40\xA1\x40", U8(u8" TEXT.TXT 檔案中無中文字可供練習！")},
        {"A3 above BF", "\xA4\x40\xA3\xC0", U8(u8" TEXT.TXT 不是文字檔！")},
        {"trail 7F", "\xA4\x7F", U8(u8" TEXT.TXT 不是文字檔！")},
        {"trail FF", "\xA4\x40\xA4\xFF", U8(u8" TEXT.TXT 不是文字檔！")},
        {"lone lead byte at the end", "\xA4\x40\xA4", U8(u8" TEXT.TXT 不是文字檔！")},
    };
    for (const auto &c : cases) {
        QxTestClearLog();
        EXPECT_EQ(Load(c.bytes), nullptr) << c.what;
        // A log line has four fields parted by tabs: the kind, the caption, the message and the
        // button that answered.
        EXPECT_EQ(Log(),
                  std::string("msgbox\t") + U8(u8"快 手 訓 練\t") + c.message + "\t" + U8(u8"確定"))
            << c.what;
    }
    // Load would create the file first, so the missing one is asked for directly and its answer
    // set by hand.
    QxTestClearLog();
    QxTestAnswerMessageBox(IDOK);
    EXPECT_EQ(LoadChinaWord("NONE.TXT"), nullptr);
    EXPECT_EQ(Log(), std::string("msgbox\t") + U8(u8"快 手 訓 練\t NONE.TXT 無法開啟！\t確定"));
}

TEST_F(TextLists, AtMost64001Characters) {
    std::string text;
    // 99 characters more than the limit; the surplus is dropped without refusing the file.
    for (int i = 0; i < 64100; ++i)
        text += "\xA4\x40";
    const HGLOBAL list = Load(text);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(Entries(list).size(), 64001u);
    GlobalFree(list);
}

TEST_F(TextLists, DrawingWithAndWithoutStartingOver) {
    const HGLOBAL list = Load("\xA4\x40\xA4\x41\xA4\x42");
    ASSERT_NE(list, nullptr);
    const WORD e0 = 0x40A4, e1 = 0x41A4, e2 = 0x42A4;
    // Seven draws from three entries go round twice and start a third time: GetWord returns to the
    // first entry after the last.
    const WORD expectedWord[] = {e0, e1, e2, e0, e1, e2, e0};
    for (WORD w : expectedWord)
        EXPECT_EQ(GetWord(list), w);
    SetPosition(list, 0);
    // GetChinaWord stops at the end instead and gives a blank for each further draw.
    const WORD expectedChina[] = {e0, e1, e2, kBlank, kBlank, kBlank};
    for (WORD w : expectedChina)
        EXPECT_EQ(GetChinaWord(list), w);
    // Starting at the last entry shows the step back to the first in two draws.
    SetPosition(list, 2);
    EXPECT_EQ(GetWord(list), e2);
    EXPECT_EQ(GetWord(list), e0);
    GlobalFree(list);
}

TEST_F(TextLists, ShuffleIsASingleCycle) {
    const HGLOBAL two = Load("\xA4\x40\xA4\x41");
    ASSERT_NE(two, nullptr);
    RandChinaWord(two);
    // Two entries have just one arrangement in which both move, so the result is exact despite the
    // random order.
    EXPECT_EQ(Entries(two), (std::vector<WORD>{0x41A4, 0x40A4}));
    GlobalFree(two);

    const HGLOBAL three = Load("\xA4\x40\xA4\x41\xA4\x42");
    ASSERT_NE(three, nullptr);
    // A position other than 0 makes the reset by the shuffle visible.
    SetPosition(three, 2);
    RandChinaWord(three);
    const std::vector<WORD> shuffled = Entries(three);
    // Of the six orders of three entries only these two are single cycles; the others leave at
    // least one entry in place.
    const std::set<std::vector<WORD>> rotations{{0x41A4, 0x42A4, 0x40A4}, {0x42A4, 0x40A4, 0x41A4}};
    EXPECT_TRUE(rotations.count(shuffled));
    EXPECT_EQ(GetChinaWord(three), shuffled[0]); // the position went back to 0
    GlobalFree(three);

    // A long list: every entry moves, and the permutation is one cycle through all of them.
    std::string text;
    // Builds 500 distinct characters, which the search below needs to find the right index. A lead
    // byte has 157 trail bytes, 63 from 40 to 7E and 94 from A1 to FE: i = 63 gives A4 A1 and i =
    // 200 gives A5 6B.
    for (unsigned i = 0; i < 500; ++i) {
        text += static_cast<char>(0xA4 + i / 157);
        const unsigned t = i % 157;
        text += static_cast<char>(t < 63 ? 0x40 + t : 0xA1 + t - 63);
    }
    const HGLOBAL many = Load(text);
    ASSERT_NE(many, nullptr);
    const std::vector<WORD> before = Entries(many);
    RandChinaWord(many);
    const std::vector<WORD> after = Entries(many);
    size_t steps = 0;
    size_t at = 0;
    // Follows each entry to the place it came from until index 0 returns. Two or more separate
    // cycles would return early with fewer than 500 steps; the bound on steps ends a walk that
    // does not come back.
    do {
        const auto next = std::find(before.begin(), before.end(), after[at]) - before.begin();
        at = static_cast<size_t>(next);
        ++steps;
    } while (at != 0 && steps <= before.size());
    EXPECT_EQ(steps, before.size());
    GlobalFree(many);
}

} // namespace
