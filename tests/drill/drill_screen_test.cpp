// What the drill's window shows: the grid's colours, the cursor cell, the prompt picture, the
// counters, the root and table hints, the start and finish pictures, checked by pixels against
// the same drawing made directly, and whole screens against golden hashes.

#include "drill_hints.h"
#include "drill_screen.h"
#include "lesson_font.h"
#include "drill_window_fixture.h"
#include "support/layout_check.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace drilltest;

constexpr DWORD kHintRgb = 0x008080;
constexpr int kWidth = 640;
constexpr int kHeight = 442;

// A white memory surface of the window's size, for drawing what the window should show.
class Canvas {
  public:
    Canvas() {
        const HDC screen = GetDC(nullptr);
        dc_ = CreateCompatibleDC(screen);
        bitmap_ = CreateCompatibleBitmap(screen, kWidth, kHeight);
        ReleaseDC(nullptr, screen);
        old_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, kWidth, kHeight, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    // 0x00RRGGBB as the window's pixels are read.
    DWORD Pixel(int x, int y) const {
        const COLORREF c = GetPixel(dc_, x, y);
        return static_cast<DWORD>(GetRValue(c)) << 16 | GetGValue(c) << 8 | GetBValue(c);
    }

  private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

DWORD WindowPixel(HWND window, int x, int y) {
    DWORD rgb = 0;
    EXPECT_TRUE(QxTestGetPixel(window, x, y, &rgb));
    return rgb;
}

// The pixels of colour rgb inside a box, as (x, y) pairs relative to the box.
std::vector<std::pair<int, int>> Mask(const std::function<DWORD(int, int)> &pixel, RECT box,
                                      DWORD rgb) {
    std::vector<std::pair<int, int>> points;
    for (int y = box.top; y < box.bottom; ++y)
        for (int x = box.left; x < box.right; ++x)
            if (pixel(x, y) == rgb)
                points.emplace_back(x - box.left, y - box.top);
    return points;
}

std::vector<std::pair<int, int>> WindowMask(HWND window, RECT box, DWORD rgb) {
    return Mask([&](int x, int y) { return WindowPixel(window, x, y); }, box, rgb);
}

std::vector<std::pair<int, int>> CanvasMask(const Canvas &canvas, RECT box, DWORD rgb) {
    return Mask([&](int x, int y) { return canvas.Pixel(x, y); }, box, rgb);
}

// Text in a drill font, as the window writes it, onto a canvas.
void CanvasText(const Canvas &canvas, LPCSTR face, int size, int x, int y, const std::string &text,
                COLORREF colour) {
    const HFONT font = CreateLessonFont(face, size);
    const HGDIOBJ old = SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), colour);
    TextOutA(canvas.dc(), x, y, text.data(), static_cast<int>(text.size()));
    DeleteObject(SelectObject(canvas.dc(), old));
}

// A 64-bit FNV-1a hash of a window's client pixels.
unsigned long long WindowHash(HWND window) {
    unsigned long long hash = 14695981039346656037ULL;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const DWORD rgb = WindowPixel(window, x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                hash ^= (rgb >> shift) & 0xFF;
                hash *= 1099511628211ULL;
            }
        }
    return hash;
}

class DrillScreenTest : public DrillWindow {
  protected:
    DrillScreenTest() { setenv("QX_FONTS", "unifont", 1); }
    ~DrillScreenTest() override { unsetenv("QX_FONTS"); }
};

const RECT kCell0 = {32, 56, 56, 80}; // the default pack's first grid cell, 24 pixels

TEST_F(DrillScreenTest, BeforeTheFirstRunOnlyThePictureAndCounters) {
    // The dialog is still open: the counters stand, the grid and the hints do not.
    HWND seen = nullptr;
    DWORD cell = 0;
    std::vector<std::pair<int, int>> counters;
    dialogSteps.push_back([&](HWND d) {
        seen = window_;
        UpdateWindow(seen);
        counters = WindowMask(seen, {108, 356, 140, 378}, kHintRgb);
        cell = static_cast<DWORD>(WindowMask(seen, kCell0, 0x000000).size() +
                                  WindowMask(seen, kCell0, 0x0000FF).size());
        Press(d, IDCANCEL);
    });
    Open();
    ASSERT_NE(seen, nullptr);
    EXPECT_FALSE(counters.empty());
    EXPECT_EQ(cell, 0u);
}

TEST_F(DrillScreenTest, GridRowsCursorCellAndCounters) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT", false, "1", "5"), nullptr);
    Char(' ');
    for (int i = 0; i < 2; ++i)
        TypeCursorCell();
    UpdateWindow(window_);
    // Cells 0 and 1 typed: their copies in row 1 are navy, cell 2 under the cursor is blue,
    // cell 3 black.
    const auto cellBox = [](int column, int row) {
        return RECT{32 + 24 * column, 56 + 24 * row, 56 + 24 * column, 80 + 24 * row};
    };
    EXPECT_FALSE(WindowMask(window_, cellBox(0, 1), 0x000080).empty());
    EXPECT_FALSE(WindowMask(window_, cellBox(2, 0), 0x0000FF).empty());
    EXPECT_TRUE(WindowMask(window_, cellBox(2, 0), 0x000000).empty());
    EXPECT_FALSE(WindowMask(window_, cellBox(3, 0), 0x000000).empty());
    EXPECT_TRUE(WindowMask(window_, cellBox(3, 1), 0x000080).empty());

    // The typed copy of cell 0 is the character drawn in the grid font.
    Canvas canvas;
    const WORD ch = Entry(0);
    const std::string text{static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
    CanvasText(canvas, "標楷體", 24, 32, 80, text, RGB(0, 0, 128));
    EXPECT_EQ(WindowMask(window_, cellBox(0, 1), 0x000080),
              CanvasMask(canvas, cellBox(0, 1), 0x000080));

    // The counters in the message font: limit "%2d", clock "%02d:%02d", count "%5d", speed.
    Canvas counters;
    CanvasText(counters, "細明體", 16, 108, 356, " 5", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 228, 356, "00:00", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 388, 356, "    2", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 514, 356, "  0.0", RGB(0, 128, 128));
    const RECT score = {80, 352, 620, 378};
    EXPECT_EQ(WindowMask(window_, score, kHintRgb), CanvasMask(counters, score, kHintRgb));
}

TEST_F(DrillScreenTest, CountersAfterAFinishedRun) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT", false, "1", "0"), nullptr);
    Char(' ');
    for (int i = 0; i < 46; ++i)
        TypeCursorCell();
    clockOffset += 100'000;
    Key(VK_F5);
    UpdateWindow(window_);
    Canvas counters;
    CanvasText(counters, "細明體", 16, 108, 356, " 0", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 228, 356, "01:40", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 388, 356, "   46", RGB(0, 128, 128));
    CanvasText(counters, "細明體", 16, 514, 356, " 27.6", RGB(0, 128, 128));
    const RECT score = {80, 352, 620, 378};
    EXPECT_EQ(WindowMask(window_, score, kHintRgb), CanvasMask(counters, score, kHintRgb));
}

TEST_F(DrillScreenTest, PromptPictureStandsUnderTheCursorCell) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    UpdateWindow(window_);
    // The prompt picture the cursor's class picks, drawn by itself at the cell below.
    const int prompt = PromptOfClass(Run().tableHint.words[3]);
    char name[] = "PROMPT0.DAT";
    name[6] = static_cast<char>('0' + prompt);
    const HGLOBAL picture = LoadDat(name);
    ASSERT_NE(picture, nullptr);
    const RECT below = {32, 80, 32 + 72, 80 + 48};
    std::vector<DWORD> before;
    for (int y = below.top; y < below.bottom; ++y)
        for (int x = below.left; x < below.right; ++x)
            before.push_back(WindowPixel(window_, x, y));
    TypeCursorCell();
    UpdateWindow(window_);
    // One cell on, the first cell below shows the saved background again: the earlier
    // picture there was the prompt's.
    Canvas canvas;
    auto *bytes = static_cast<LPBYTE>(GlobalLock(picture));
    DrawOut(canvas.dc(), bytes + 6, 32, 80, nullptr);
    GlobalUnlock(picture);
    GlobalFree(picture);
    int differing = 0, drawn = 0;
    for (int y = below.top; y < below.bottom; ++y)
        for (int x = below.left; x < below.left + 24; ++x) {
            const DWORD want = canvas.Pixel(x, y);
            if (want != 0xFFFFFF) {
                ++drawn;
                differing +=
                    before[static_cast<size_t>((y - below.top) * 72 + x - below.left)] != want;
            }
        }
    EXPECT_GT(drawn, 0) << "prompt " << prompt << " draws nothing in its first cell";
    EXPECT_EQ(differing, 0);
}

// The table hint of the worked records, drawn by itself: glyphs 20 pixels apart, the class
// digit, key labels as text, and the prompt each class picks.
TEST_F(DrillScreenTest, TableHintsOfTheWorkedRecords) {
    // Records for character numbers 1 to 7.
    const std::string records =
        std::string("\x05\x07\x00\x12", 4) + std::string("\x03\x0D\x00\x40", 4) +
        std::string("\x09\x00\x00\x25", 4) + std::string("\x04\x06\x00\x30", 4) +
        std::string("\x04\x06\x08\x15", 4) + // three roots and a class
        std::string("\x03\x0D\x16\x40", 4) + // three keys
        std::string("\x04\x00\x00\x70", 4);  // class beyond Prompt5
    folder_.Write("HINTS.TAB", records);
    const HGLOBAL table = LoadHintTable("HINTS.TAB");
    ASSERT_NE(table, nullptr);
    const struct {
        int number;
        std::vector<int> roots;
        std::string text; // key labels or the digit, after the glyphs
        int prompt;
    } cases[] = {
        {1, {5, 7}, "2", 1},    {2, {}, "3^3-", 4},   {3, {9}, "5", 2}, {4, {4, 6}, "", 3},
        {5, {4, 6, 8}, "5", 1}, {6, {}, "3^3-2v", 4}, {7, {4}, "", 0},
    };
    for (const auto &c : cases) {
        TableHint hint{};
        BuildTableHint(table, No2Ch(static_cast<DWORD>(c.number)), nullptr, &hint);
        EXPECT_EQ(PromptOfClass(hint.words[3]), c.prompt) << c.number;
        Canvas drawn, expected;
        DrawTableHint(drawn.dc(), 100, 200, hint);
        int x = 100;
        for (int root : c.roots) {
            ShowFont(expected.dc(), x, 200, No2Ch(static_cast<DWORD>(20000 + root)),
                     static_cast<LONG>(RGB(0, 128, 128)));
            x += 20;
        }
        SetBkMode(expected.dc(), TRANSPARENT);
        SetTextColor(expected.dc(), RGB(0, 128, 128));
        TextOutA(expected.dc(), x, 200, c.text.data(), static_cast<int>(c.text.size()));
        const RECT area = {90, 190, 260, 240};
        const auto mask = CanvasMask(drawn, area, kHintRgb);
        EXPECT_FALSE(mask.empty()) << c.number;
        EXPECT_EQ(mask, CanvasMask(expected, area, kHintRgb)) << c.number;
    }
    // No record: character number 0, beyond the count, or no table.
    TableHint hint{};
    BuildTableHint(table, 0x2020, nullptr, &hint);
    EXPECT_EQ(hint.words[0], 0);
    BuildTableHint(table, No2Ch(8), nullptr, &hint);
    EXPECT_EQ(hint.words[3], 0);
    BuildTableHint(nullptr, No2Ch(1), nullptr, &hint);
    EXPECT_EQ(hint.words[0], 0);
    EXPECT_EQ(PromptOfClass(hint.words[3]), 0);
    // A pack that names its keys: keys 3 and 13 of record 2 by the letters on a keyboard.
    const char letters[] = "ＱＷＥＲＴＹＵＩＯＰＡＳＤＦＧＨＪＫＬ；ＺＸＣＶＢＮＭ，．／";
    BuildTableHint(table, No2Ch(2), letters, &hint);
    EXPECT_EQ(hint.words[0], KeyLabel(letters, 3));
    EXPECT_EQ(hint.words[0],
              static_cast<WORD>(static_cast<BYTE>("Ｅ"[0]) | static_cast<BYTE>("Ｅ"[1]) << 8));
    EXPECT_EQ(hint.words[1],
              static_cast<WORD>(static_cast<BYTE>("Ｄ"[0]) | static_cast<BYTE>("Ｄ"[1]) << 8));
    GlobalFree(table);
}

TEST_F(DrillScreenTest, RootHintShowsTheRootsOfTheCursorCharacter) {
    // The default pack's W2000.TXT starts with characters that have roots.
    dialogSteps.push_back([](HWND d) { Press(d, IDOK); });
    ASSERT_NE(Open(), nullptr);
    Char(' '); // typing: no start picture over the hints
    UpdateWindow(window_);
    RootInfo roots{};
    ASSERT_TRUE(GetRootInfo(Cell(0), &roots));
    Canvas expected;
    int n = 0;
    for (; n < 5 && roots.rootChar[n] != 0; ++n)
        ShowFont(expected.dc(), 432 + 20 * n, 314, roots.rootChar[n],
                 static_cast<LONG>(RGB(0, 128, 128)));
    ASSERT_GT(n, 0);
    // Every pixel of the glyphs is there in the hint colour (the box's frame shares it).
    const RECT area = {432, 314, 432 + 110, 314 + 20};
    const auto glyphs = CanvasMask(expected, area, kHintRgb);
    ASSERT_FALSE(glyphs.empty());
    for (const auto &[x, y] : glyphs)
        EXPECT_EQ(WindowPixel(window_, area.left + x, area.top + y), kHintRgb) << x << "," << y;

    // A punctuation mark shows the roots of its code: ， is typed ZXAB.
    RootInfo comma{};
    BuildRootHint(0x41A1, &comma); // "，" A141
    ASSERT_EQ(comma.rootCount, 4);
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(comma.keyChar), 4), "ZXAB");
    EXPECT_EQ(comma.rootChar[0], No2Ch(20000 + 26)); // 重, the root on Z
    // A symbol without a code has no roots: nothing at Root2Pos.
    RootInfo none{};
    BuildRootHint(0xB0A1, &none); // "※" A1B0
    EXPECT_EQ(none.rootChar[0], 0);
}

// Whole screens in the three states, with the pinned fonts, against golden hashes; the
// screenshots are kept for reading under docs/screenshots/.
TEST_F(DrillScreenTest, WaitingTypingAndFinishedScreens) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT", false, "1", "1"), nullptr);
    UpdateWindow(window_);
    const unsigned long long waiting = WindowHash(window_);
    QxTestScreenshot(window_, "drill_waiting.png");
    TypeCursorCell();
    for (int i = 0; i < 30; ++i)
        TypeCursorCell();
    UpdateWindow(window_);
    const unsigned long long typing = WindowHash(window_);
    QxTestScreenshot(window_, "drill_typing.png");
    Key(VK_F5); // within the first second: speed 0 and the remark of line 0
    UpdateWindow(window_);
    const unsigned long long finished = WindowHash(window_);
    QxTestScreenshot(window_, "drill_finished.png");
    if (const char *keep = std::getenv("QX_DRILL_SCREENSHOTS")) {
        for (const char *name : {"drill_waiting.png", "drill_typing.png", "drill_finished.png"})
            std::filesystem::copy_file(name, std::filesystem::path(keep) / name,
                                       std::filesystem::copy_options::overwrite_existing);
    }
    EXPECT_EQ(waiting, 0xcf5f5388d9d41c33ULL);
    EXPECT_EQ(typing, 0x5f15bb99bc4b0ce5ULL);
    EXPECT_EQ(finished, 0x28dcd2531b70343fULL); // the finish panel, taller for the course line
}

// Every text of the drill's screens reads whole: inside the window and its panel, over no other
// text; waiting, typing and finished.
TEST_F(DrillScreenTest, EveryScreenReadsWholeWithNoTextCutOrOverAnother) {
    WriteText("T.TXT", MakeText(500));
    QxTestLayoutLog(TRUE);
    ASSERT_NE(OpenWith("T.TXT", false, "1", "1"), nullptr);
    const auto check = [&](const char *screen) {
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
        const std::vector<std::string> faults = qxsupport::LayoutFaults(window_, 640, 442);
        EXPECT_TRUE(faults.empty()) << screen << ":" << qxsupport::JoinFaults(faults);
    };
    check("waiting");
    for (int i = 0; i < 30; ++i)
        TypeCursorCell();
    check("typing");
    Key(VK_F5);
    check("finished");
    QxTestLayoutLog(FALSE);
}

TEST_F(DrillScreenTest, MinimiseAndRestoreRebuildTheSamePicture) {
    WriteText("T.TXT", MakeText(500));
    ASSERT_NE(OpenWith("T.TXT"), nullptr);
    Char(' ');
    TypeCursorCell();
    UpdateWindow(window_);
    const unsigned long long before = WindowHash(window_);
    ShowWindow(window_, SW_MINIMIZE);
    Idle();
    ShowWindow(window_, SW_RESTORE);
    Idle();
    UpdateWindow(window_);
    EXPECT_EQ(WindowHash(window_), before);
}

} // namespace
