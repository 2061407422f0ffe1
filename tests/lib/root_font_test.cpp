// The root glyph font: loading qxglyf.dat at attach, GetFontSize, and ShowFont's pixels in its
// three colour modes over a patterned background.

#include "lib_fixture.h"
#include "picture_canvas.h"

#include <functional>

namespace {

using qxtest::Attached;
using qxtest::Canvas;
using qxtest::DataFolder;
using qxtest::GlyphSheetImage;

// Checks how the library loads its glyph sheet at attach and draws single cells from it. A test
// builds a sheet in memory, the fixture writes its bytes to the data folder and attaches the
// library, and the calls that follow are judged by their return values and by the pixels on a
// canvas. Expected pixels come from the same in-memory sheet, so drawing is compared with the
// source rather than with stored pictures. The files must be in place before the attach, because
// that is when they are read.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
// Neither pattern colour equals an ink or solid colour used below, so a background pixel painted
// over by mistake shows up.
constexpr COLORREF kPatternA = RGB(250, 240, 10);
constexpr COLORREF kPatternB = RGB(20, 200, 230);

// 4 x 3 cells, 16 to a row and 5 rows (80 cells); 66 pixels wide, so rows need padding.
GlyphSheetImage NumberedSheet() {
    GlyphSheetImage sheet;
    sheet.w = 4;
    sheet.h = 3;
    sheet.sheetW = 66;
    sheet.sheetH = 15;
    sheet.pixels.assign(sheet.sheetW * sheet.sheetH, 0);
    for (unsigned y = 0; y < sheet.sheetH; ++y)
        for (unsigned x = 0; x < sheet.sheetW; ++x) {
            // The two spare columns get values too, but belong to no cell. Adding the cell number
            // shifts the pattern between neighbours: the top row of cell 1 reads 1, 2, 3, 0 and
            // that of cell 2 reads 2, 3, 0, 1. Each cell row holds one 0, so transparency is
            // tested along with ink.
            const unsigned cell = y / 3 * 16 + x / 4;
            sheet.At(x, y) = static_cast<uint8_t>((cell + x % 4 + 2 * (y % 3)) % 4);
        }
    return sheet;
}

// COLORREF keeps red in the low byte while the ink table keeps blue there, so 0x0000FF (blue)
// becomes 0xFF0000.
COLORREF FromRgb(uint32_t rgb) {
    return RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
}

class RootFont : public ::testing::Test {
  protected:
    // The font is written after the resident data so that it replaces the one written there.
    void Attach(const GlyphSheetImage &sheet) {
        qxtest::WriteResidentData(folder_);
        folder_.Write("qxglyf.dat", sheet.Bytes());
        lib_ = std::make_unique<Attached>();
    }
    // Declared before lib_, so the library is destroyed first and the folder outlives it.
    DataFolder folder_;
    std::unique_ptr<Attached> lib_;
};

// The low byte of ch is the Big5 lead byte. Trail bytes 40 to 7E cover roots 1 to 63, so root 64
// is FA A1, the first after the gap. A positive colour is solid, 0 is black and a negative one
// selects the sheet's inks.
struct GlyphCase {
    DWORD ch;
    unsigned cell;
    LONG colour;
};

TEST_F(RootFont, ShowFontDrawsTheCellOfTheRootInEachColourMode) {
    const GlyphSheetImage sheet = NumberedSheet();
    Attach(sheet);
    ASSERT_TRUE(lib_->ok());
    const GlyphCase cases[] = {
        {0x40FA, 1, 0x808000},  // root 1: the second cell of the top row, solid colour
        {0xA1FA, 64, 0x808000}, // root 64: first cell of the fifth row
        {0x40FA, 1, 0},         // black
        {0x41FA, 2, -1},        // the glyph's own colours
        {0xA1FA, 64, -1},
    };
    for (const GlyphCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.cell << " colour " << c.colour);
        Canvas canvas(12, 10);
        canvas.Checker(kPatternA, kPatternB);
        const std::vector<COLORREF> before = canvas.Pixels();
        EXPECT_EQ(ShowFont(canvas.dc(), 3, 2, c.ch, c.colour), 1);
        // Cell 64 gives cx = 0 and cy = 12, cell 1 gives cx = 4 and cy = 0.
        const unsigned cx = c.cell % 16 * 4;
        const unsigned cy = c.cell / 16 * 3;
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x) {
                COLORREF expected = before[static_cast<size_t>(y * canvas.width() + x)];
                // The cell lands at (3, 2) with a margin on all four sides, so drawing outside its
                // 4 x 3 pixels is caught as well.
                const bool inCell = x >= 3 && x < 7 && y >= 2 && y < 5;
                const unsigned value =
                    inCell ? sheet.pixels[(cy + y - 2) * sheet.sheetW + cx + x - 3] : 0;
                if (value != 0)
                    expected = c.colour > 0    ? static_cast<COLORREF>(c.colour)
                               : c.colour == 0 ? kBlack
                                               : FromRgb(sheet.ink[value - 1]);
                ASSERT_EQ(canvas.At(x, y), expected) << "at " << x << "," << y;
            }
    }
}

TEST_F(RootFont, ShowFontLeavesTheSurfaceStateAsItWas) {
    Attach(NumberedSheet());
    ASSERT_TRUE(lib_->ok());
    Canvas canvas(8, 8);
    // A brush and colours unlike the defaults make a missing restore visible. The two calls cover
    // the own-colours and the solid mode.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    HGDIOBJ original = SelectObject(canvas.dc(), brush);
    SetTextColor(canvas.dc(), RGB(10, 20, 30));
    SetBkColor(canvas.dc(), RGB(40, 50, 60));
    EXPECT_EQ(ShowFont(canvas.dc(), 0, 0, 0x40FA, -1), 1);
    EXPECT_EQ(ShowFont(canvas.dc(), 4, 4, 0x40FA, 0x0000FF), 1);
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(10, 20, 30));
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(40, 50, 60));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
    // A brush must be out of the surface before it can be deleted.
    SelectObject(canvas.dc(), original);
    DeleteObject(brush);
}

TEST_F(RootFont, ACellOutsideTheSheetDrawsNothing) {
    GlyphSheetImage sheet = NumberedSheet();
    sheet.sheetH = 17; // five whole rows of cells and two pixel rows of a sixth
    // The width is unchanged, so the old rows stay in place and the two new ones are solid ink.
    // Cell 80 would start in them, and drawing even a part of it would change the canvas.
    sheet.pixels.resize(sheet.sheetW * sheet.sheetH, 3);
    Attach(sheet);
    ASSERT_TRUE(lib_->ok());
    Canvas canvas(8, 8);
    canvas.Checker(kPatternA, kPatternB);
    const std::vector<COLORREF> before = canvas.Pixels();
    EXPECT_EQ(ShowFont(canvas.dc(), 0, 0, No2Ch(20000 + 80), 0x808000), 1);
    EXPECT_EQ(ShowFont(canvas.dc(), 0, 0, No2Ch(20000 + 900), -1), 1);
    EXPECT_EQ(canvas.Pixels(), before);
}

TEST_F(RootFont, GetFontSizeGivesWidthLowAndHeightHigh) {
    Attach(NumberedSheet());
    ASSERT_TRUE(lib_->ok());
    EXPECT_EQ(GetFontSize(), 4U | 3U << 16);
    lib_.reset();
    EXPECT_EQ(GetFontSize(), 0U);
}

TEST_F(RootFont, AnOddWidthSheetDrawsEveryPixelOfItsLastCell) {
    GlyphSheetImage sheet;
    sheet.w = 5;
    sheet.h = 2;
    sheet.sheetW = 13; // two cells and 3 spare pixels; 4 packed bytes, 8 widened bytes a row
    sheet.sheetH = 2;
    sheet.pixels.assign(13 * 2, 0);
    // Cell 1 starts at the odd pixel 5, inside a packed byte. Its values run 3, 1, 2, 3, 1 in the
    // top row, all nonzero, which the ink[value - 1] lookup below relies on.
    for (unsigned x = 5; x < 10; ++x) {
        sheet.At(x, 0) = static_cast<uint8_t>(1 + x % 3);
        sheet.At(x, 1) = static_cast<uint8_t>(1 + (x + 1) % 3);
    }
    Attach(sheet);
    ASSERT_TRUE(lib_->ok());
    Canvas canvas(5, 2);
    EXPECT_EQ(ShowFont(canvas.dc(), 0, 0, 0x40FA, -1), 1);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(canvas.At(x, y), FromRgb(sheet.ink[sheet.At(5 + x, y) - 1])) << x << "," << y;
}

TEST_F(RootFont, AFontThatIsNoUsableSheetFailsTheAttach) {
    // Each change spoils one header field of the default 16 x 8 sheet with 4 x 4 cells; the colour
    // table and rows stay as they were.
    const std::vector<std::pair<const char *, std::function<void(GlyphSheetImage &)>>> cases = {
        {"zero cell width", [](GlyphSheetImage &s) { s.w = 0; }},
        {"zero cell height", [](GlyphSheetImage &s) { s.h = 0; }},
        {"sheet narrower than a cell", [](GlyphSheetImage &s) { s.w = 17; }},
        {"sheet lower than a cell", [](GlyphSheetImage &s) { s.h = 9; }},
        {"8 bits a pixel", [](GlyphSheetImage &s) { s.bitCount = 8; }},
    };
    for (const auto &[name, spoil] : cases) {
        SCOPED_TRACE(name);
        GlyphSheetImage sheet;
        spoil(sheet);
        Attach(sheet);
        EXPECT_FALSE(lib_->ok());
        EXPECT_EQ(GetFontSize(), 0U);
        // Detaches before the next case, since assigning a new Attached would build it while the
        // old one still exists.
        lib_.reset();
    }
}

TEST_F(RootFont, AFontEndingInsideItsRowsFailsTheAttach) {
    std::vector<uint8_t> bytes = GlyphSheetImage{}.Bytes();
    // The default file has 108 bytes of header and colour table and 8 rows of 4 bytes, 140 in all.
    // The cuts drop one byte, one whole row and all 32 row bytes.
    for (size_t cut : {size_t{1}, size_t{4}, bytes.size() - 108}) {
        SCOPED_TRACE(cut);
        qxtest::WriteResidentData(folder_);
        folder_.Write("qxglyf.dat", std::vector<uint8_t>(bytes.begin(), bytes.end() - cut));
        Attached lib;
        EXPECT_FALSE(lib.ok());
    }
}

TEST_F(RootFont, AMissingFontFailsTheAttachAfterTheRootTable) {
    qxtest::WriteResidentData(folder_);
    std::filesystem::remove("qxglyf.dat");
    Attached lib;
    EXPECT_FALSE(lib.ok());
    RootInfo info{};
    EXPECT_EQ(GetRootInfo(0x40A4, &info), 1); // qx.tab stays loaded: no rollback
    EXPECT_EQ(GetFontSize(), 0U);
}

} // namespace
