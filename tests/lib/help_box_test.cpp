// The root help box: placement beside the proposed corner, clamping to the client area, the
// pointer, the columns of glyphs and key texts, and the saved background put back by ShowPic.

#include "lib_fixture.h"
#include "picture_canvas.h"
#include "qxwin_testing.h"

#include <vector>

namespace {

using qxtest::Attached;
using qxtest::DataFolder;

constexpr int kClientW = 300;
constexpr int kClientH = 200;
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

COLORREF Background(int x, int y) {
    return RGB(40 + x % 7 * 20, 60 + y % 5 * 30, 200 - (x + y) % 3 * 50);
}

// Glyph cells of 16 x 16; cell r (1-4) is a filled square in ink r % 3 + 1 inside a blank
// one-pixel border.
qxtest::GlyphSheetImage Sheet() {
    qxtest::GlyphSheetImage sheet;
    sheet.w = 16;
    sheet.h = 16;
    sheet.sheetW = 80;
    sheet.sheetH = 16;
    sheet.pixels.assign(80 * 16, 0);
    for (unsigned r = 1; r <= 4; ++r)
        for (unsigned y = 1; y < 15; ++y)
            for (unsigned x = 1; x < 15; ++x)
                sheet.At(r * 16 + x, y) = static_cast<uint8_t>(r % 3 + 1);
    return sheet;
}
COLORREF Ink(unsigned root) {
    const uint32_t rgb = Sheet().ink[root % 3];
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

class HelpBoxTest : public ::testing::Test {
  protected:
    void SetUp() override {
        qxtest::WriteResidentData(folder_);
        qxtest::RootTableImage table;
        table.keyChars = {'a', 'b', 'c', 'd'};
        table.keyNames = {qxtest::KeyName("1-"), qxtest::KeyName("2^"), qxtest::KeyName("3v"),
                          qxtest::KeyName("4-")};
        table.entries = {{1, 2, 3, 4}, {2}, {}}; // 一 four roots, 乙 one, 丁 an entry without any
        folder_.Write("qx.tab", table.Bytes());
        folder_.Write("qxglyf.dat", Sheet().Bytes());
        lib_ = std::make_unique<Attached>();
        ASSERT_TRUE(lib_->ok());

        WNDCLASSA wc{};
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HelpBoxTest";
        RegisterClassA(&wc);
        RECT frame{0, 0, kClientW, kClientH};
        AdjustWindowRectEx(&frame, WS_POPUP, FALSE, 0);
        window_ = CreateWindowExA(0, "HelpBoxTest", "help", WS_POPUP | WS_VISIBLE, 0, 0,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr,
                                  nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        dc_ = GetDC(window_);
        for (int y = 0; y < kClientH; ++y)
            for (int x = 0; x < kClientW; ++x)
                SetPixel(dc_, x, y, Background(x, y));
    }
    void TearDown() override {
        if (record_.bitmap != nullptr)
            DeleteObject(record_.bitmap);
        if (dc_ != nullptr)
            ReleaseDC(window_, dc_);
        QxTestReset();
        lib_.reset();
    }
    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < kClientH; ++y)
            for (int x = 0; x < kClientW; ++x)
                out.push_back(GetPixel(dc_, x, y));
        return out;
    }

    DataFolder folder_;
    std::unique_ptr<Attached> lib_;
    HWND window_ = nullptr;
    HDC dc_ = nullptr;
    PicRecord record_{};
};

struct Placement {
    const char *what;
    int x, y, px, py;
    int boxX, boxY;  // where the box must lie (92 x 52 for four roots of 16 x 16)
    PicRecord saved; // the record's area
    POINT base[2];   // the pointer's base corners
};

const Placement kPlacements[] = {
    // Target to the lower right: the box goes up and left of the corner, diagonal base.
    {"lower right", 150, 100, 170, 110, 58, 48, {58, 48, 113, 63, nullptr}, {{99, 79}, {109, 69}}},
    // Target right below the box: pushed into the margin, horizontal base.
    {"below", 20, 30, 60, 150, 3, 3, {3, 3, 92, 148, nullptr}, {{44, 29}, {54, 29}}},
    // Corner near the right edge: moved left to keep 3 pixels, target above and left.
    {"right edge", 290, 20, 250, 10, 205, 20, {205, 10, 92, 62, nullptr}, {{246, 46}, {256, 46}}},
    // A box that cannot lie above the target: clamped to the top margin; target below and right.
    {"top margin", 100, 20, 120, 60, 8, 3, {8, 3, 113, 58, nullptr}, {{49, 34}, {59, 24}}},
};

TEST_F(HelpBoxTest, PlacesDrawsAndSavesTheArea) {
    const DWORD ch = qxtest::Big5("一");
    for (const Placement &p : kPlacements) {
        SCOPED_TRACE(p.what);
        const auto before = Pixels();
        ASSERT_EQ(HelpBox(window_, ch, p.x, p.y, p.px, p.py, &record_), 1);
        EXPECT_EQ(record_.x, p.saved.x);
        EXPECT_EQ(record_.y, p.saved.y);
        EXPECT_EQ(record_.w, p.saved.w);
        EXPECT_EQ(record_.h, p.saved.h);
        ASSERT_NE(record_.bitmap, nullptr);
        const int bx = p.boxX;
        const int by = p.boxY;
        const auto after = Pixels();

        // Outside the saved area nothing changed.
        for (int y = 0; y < kClientH; ++y)
            for (int x = 0; x < kClientW; ++x) {
                const bool saved = x >= record_.x && x < record_.x + record_.w && y >= record_.y &&
                                   y < record_.y + record_.h;
                if (!saved) {
                    ASSERT_EQ(after[static_cast<size_t>(y * kClientW + x)],
                              before[static_cast<size_t>(y * kClientW + x)])
                        << x << "," << y;
                }
            }
        // The rounded box: outline in the pen, yellow inside, glyphs in their own colours.
        EXPECT_EQ(GetPixel(dc_, bx + 46, by), kBlack);
        EXPECT_EQ(GetPixel(dc_, bx + 46, by + 51), kBlack);
        EXPECT_EQ(GetPixel(dc_, bx, by + 26), kBlack);
        EXPECT_EQ(GetPixel(dc_, bx + 91, by + 26), kBlack);
        EXPECT_EQ(GetPixel(dc_, bx + 46, by + 1), kYellow);
        EXPECT_EQ(GetPixel(dc_, bx + 20, by + 10), kYellow); // between two columns
        EXPECT_NE(GetPixel(dc_, bx, by), kYellow);           // a rounded corner
        for (unsigned i = 0; i < 4; ++i) {
            const int column = bx + 2 + static_cast<int>(i) * 24;
            EXPECT_EQ(GetPixel(dc_, column + 8, by + 2 + 8), Ink(i + 1)) << i;
            EXPECT_EQ(GetPixel(dc_, column, by + 2), kYellow) << i; // the cell's blank border
            // The key name and the key character are text in the window's colour.
            int nameInk = 0;
            int charInk = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    nameInk += GetPixel(dc_, column + x, by + 18 + y) == kBlack ? 1 : 0;
                    charInk += GetPixel(dc_, column + x, by + 34 + y) == kBlack ? 1 : 0;
                }
            EXPECT_GT(nameInk, 0) << i;
            EXPECT_GT(charInk, 0) << i;
        }
        // The pointer outside the box: the triangle from the target to the base.
        qxtest::Canvas reference(kClientW, kClientH);
        reference.Paint(Background);
        HBRUSH yellow = CreateSolidBrush(kYellow);
        HGDIOBJ old = SelectObject(reference.dc(), yellow);
        const POINT triangle[3] = {{p.px, p.py}, p.base[0], p.base[1]};
        Polygon(reference.dc(), triangle, 3);
        DeleteObject(SelectObject(reference.dc(), old));
        int pointer = 0;
        for (int y = 0; y < kClientH; ++y)
            for (int x = 0; x < kClientW; ++x) {
                if (x >= bx && x < bx + 92 && y >= by && y < by + 52)
                    continue;
                const COLORREF expected = reference.At(x, y);
                pointer += expected != Background(x, y) ? 1 : 0;
                ASSERT_EQ(GetPixel(dc_, x, y), expected) << x << "," << y;
            }
        EXPECT_GT(pointer, 0);

        // ShowPic of the record puts the window back as it was.
        ASSERT_EQ(ShowPic(dc_, &record_, 0, 0, -1), 1);
        EXPECT_EQ(Pixels(), before);
        DeleteObject(record_.bitmap);
        record_ = PicRecord{};
    }
}

TEST_F(HelpBoxTest, ColumnsFollowTheRootCount) {
    // One root: 24 - 8 + 4 = 20 pixels wide, 52 high.
    ASSERT_EQ(HelpBox(window_, qxtest::Big5("乙"), 200, 140, 100, 100, &record_), 1);
    EXPECT_EQ(record_.x, 100);
    EXPECT_EQ(record_.y, 100);
    EXPECT_EQ(record_.w, 120);
    EXPECT_EQ(record_.h, 92);
    EXPECT_EQ(GetPixel(dc_, 200 + 2 + 8, 140 + 10), Ink(2));
    EXPECT_EQ(GetPixel(dc_, 200 + 19, 140 + 26), kBlack); // right edge at x + 20
    EXPECT_EQ(GetPixel(dc_, 200 + 21, 140 + 26), Background(221, 166));
}

// Nothing to show: no entry, no number, or an entry without roots.
TEST_F(HelpBoxTest, CharacterWithoutRootsDrawsNothing) {
    const auto before = Pixels();
    for (const DWORD ch : {qxtest::Big5("丁"), qxtest::Big5("七"), DWORD{0x4141}}) {
        PicRecord record{1, 2, 3, 4, nullptr};
        EXPECT_EQ(HelpBox(window_, ch, 100, 100, 50, 50, &record), 0) << ch;
        EXPECT_EQ(record.x, 1);
        EXPECT_EQ(record.w, 3);
        EXPECT_EQ(record.bitmap, nullptr);
    }
    EXPECT_EQ(Pixels(), before);
}

} // namespace
