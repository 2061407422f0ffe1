// Picture scripts: loading, every instruction's pixels and length, the run's state rules, nested
// runs, the end mark over an unknown code, and reads that stay inside the block whatever the
// script says.

#include "lib_fixture.h"
#include "picture_builder.h"
#include "picture_canvas.h"

#include <cstring>
#include <fstream>
#include <functional>
#include <string>

namespace {

using namespace qxtest;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr int kMaxNesting = 8; // nested runs allowed below a top-level run
// Goes back in the low word of the painter's result, so a second root character is expected
// exactly 12 pixels to the right of the first.
constexpr DWORD kProbeAdvance = 12;

// What the glyph painter saw of the surface each time a text instruction called it.
struct Probe {
    // Surface coordinates as the painter receives them, with the run's origin already added: text
    // at 1, 2 in a sub-picture placed at 10, 20 of a picture drawn at 100, 0 arrives as 111, 22.
    int x, y;
    // The lead byte sits in the low byte, so the script bytes FA 40 arrive as 0x40FA.
    DWORD ch;
    COLORREF colour;
    // The descriptions are copied during the call because the run deletes the objects it made
    // before it returns. The bare handles beside them serve for identity checks and for asking
    // afterwards whether an object still exists.
    LOGFONTA font;
    HGDIOBJ pen, brush, fontHandle;
    LOGPEN penInfo;
    LOGBRUSH brushInfo;
    int bkMode;
};
// Global because the painter callback has no argument that could carry a test's own data. SetUp
// empties it for each test, and a test that counts calls over several runs has to empty it between
// them.
std::vector<Probe> probes;

// Records the state and draws nothing, so pixel counts in tests that use it come from the other
// instructions alone.
DWORD CALLBACK ProbePainter(HDC dc, int x, int y, DWORD ch, COLORREF colour) {
    Probe p{};
    p.x = x;
    p.y = y;
    p.ch = ch;
    p.colour = colour;
    p.pen = GetCurrentObject(dc, OBJ_PEN);
    p.brush = GetCurrentObject(dc, OBJ_BRUSH);
    p.fontHandle = GetCurrentObject(dc, OBJ_FONT);
    GetObjectA(p.fontHandle, sizeof p.font, &p.font);
    GetObjectA(p.pen, sizeof p.penInfo, &p.penInfo);
    GetObjectA(p.brush, sizeof p.brushInfo, &p.brushInfo);
    p.bkMode = GetBkMode(dc);
    probes.push_back(p);
    // The high word is deliberately not zero: adding the whole result to x would throw the next
    // character far off the expected place.
    return 0xABCD0000 | kProbeAdvance; // only the low 16 bits are the advance
}

// A text instruction that calls the painter once, with root character FA40.
Bytes ProbeText(int x = 0, int y = 0) {
    // The origin defaults to 0, 0 for tests that look only at the recorded pen, brush, font or
    // colour.
    return Text(x, y, "\xFA\x40");
}

// The description of the font every run starts with.
LOGFONTA DefaultFont() {
    // Starts from the stock fixed font, so weight, character set and the other fields keep its
    // values, and only face, height and width are replaced.
    LOGFONTA font{};
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof font, &font);
    std::strcpy(font.lfFaceName, "細明體");
    font.lfHeight = 16;
    font.lfWidth = 8;
    return font;
}

// Width of text in the default run font, measured as the interpreter measures it.
int DefaultWidth(const std::string &text) {
    // A single pixel is enough, since only the DC is used for measuring and nothing is drawn.
    Canvas canvas(1, 1);
    const LOGFONTA description = DefaultFont();
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    const DWORD extent = GetTextExtent(canvas.dc(), text.data(), static_cast<int>(text.size()));
    // SelectObject puts the old font back and returns the one made here, which is then deleted.
    // The order matters, because a font should not be deleted while a DC still has it selected.
    DeleteObject(SelectObject(canvas.dc(), old));
    // The low word is the width and the high word the height.
    return LOWORD(extent);
}

// Gives each test a data folder and a list of loaded blocks that live until TearDown, so a test
// can lock a block and look at its bytes after a run. The usual path is Picture to File, to a file
// on disk, to LoadDat, to DrawDat.
class PictureScript : public ::testing::Test {
  protected:
    void SetUp() override { probes.clear(); }
    void TearDown() override {
        for (HGLOBAL block : blocks_)
            GlobalFree(block);
    }

    // Writes the bytes under the name and loads them back through LoadDat. A null result is handed
    // on unrecorded, so TearDown frees real blocks only and the caller has to check for null
    // itself.
    HGLOBAL Load(const Bytes &file, const std::string &name = "picture.dat") {
        folder_.Write(name, file);
        HGLOBAL block = LoadDat(name.c_str());
        if (block != nullptr)
            blocks_.push_back(block);
        return block;
    }
    // A failed ASSERT here leaves only this helper, not the calling test, which goes on with the
    // canvas as it stands. Without a painter, root characters are drawn as ordinary text.
    void Draw(Canvas &canvas, const Picture &picture, GlyphPainter painter = nullptr) {
        HGLOBAL block = Load(picture.File());
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(DrawDat(canvas.dc(), block, painter), 1);
    }

    DataFolder folder_;
    // Blocks that came through Load. A test that calls LoadDat directly owns the result and frees
    // it itself.
    std::vector<HGLOBAL> blocks_;
};

// ---- loading ----

TEST_F(PictureScript, LoadDatHoldsTheLengthThenTheFile) {
    // The argument becomes the file's leading 32-bit value, the one DrwClient is expected to
    // return at the end of this test.
    const Bytes file = Picture{}.Add(Pixel(1, 1)).File(0x12345678);
    HGLOBAL block = Load(file);
    ASSERT_NE(block, nullptr);
    // The block is two bytes longer than the file: a 16-bit length, low byte first, stands in
    // front of the file's bytes.
    ASSERT_EQ(GlobalSize(block), file.size() + 2);
    const auto *bytes = static_cast<const uint8_t *>(GlobalLock(block));
    EXPECT_EQ(bytes[0] | bytes[1] << 8, static_cast<int>(file.size()));
    EXPECT_EQ(Bytes(bytes + 2, bytes + 2 + file.size()), file);
    GlobalUnlock(block);
    EXPECT_EQ(DrwClient(block), 0x12345678U);
}

TEST_F(PictureScript, LoadDatCutsTheLengthOfALongFileTo16Bits) {
    Bytes file = Picture{}.File();
    file.resize(70000, 0);
    HGLOBAL block = Load(file);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 70002U);
    const auto *bytes = static_cast<const uint8_t *>(GlobalLock(block));
    // 70000 is 0x11170, so the stored length is 0x1170, or 4464, although the block itself holds
    // all 70002 bytes. The length word therefore cannot tell the real size of a long script;
    // GlobalSize can.
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 70000 & 0xFFFF);
    GlobalUnlock(block);
}

TEST(PictureColours, Ch2ColorMapsEachLetter) {
    // The lower-case r shows that case matters, and a letter outside the table gives white. X
    // gives a value that is no RGB colour; as a pen or brush letter it means no outline or no
    // filling.
    const std::pair<char, COLORREF> letters[] = {
        {'B', RGB(0, 0, 255)},
        {'C', RGB(0, 0, 128)},
        {'D', RGB(0, 0, 0)},
        {'G', RGB(0, 255, 0)},
        {'H', RGB(192, 192, 192)},
        {'I', RGB(128, 128, 128)},
        {'J', RGB(0, 128, 0)},
        {'P', RGB(255, 0, 255)},
        {'Q', RGB(128, 0, 128)},
        {'R', RGB(255, 0, 0)},
        {'S', RGB(0, 255, 255)},
        {'T', RGB(0, 128, 128)},
        {'U', RGB(128, 0, 0)},
        {'Y', RGB(255, 255, 0)},
        {'Z', RGB(128, 128, 0)},
        {'X', 0xFFFFFFFF},
        {'r', kWhite},
        {'W', kWhite},
        {'\0', kWhite},
    };
    for (const auto &[letter, colour] : letters)
        EXPECT_EQ(Ch2Color(static_cast<BYTE>(letter)), colour) << letter;
    EXPECT_EQ(Ch2Color(0x1200 | 'R'), RGB(255, 0, 0)); // only the low byte counts
}

TEST(PictureText, GetTextExtentPacksWidthAndHeight) {
    Canvas canvas(4, 4);
    const LOGFONTA description = DefaultFont();
    HFONT font = CreateFontIndirectA(&description);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    // Measures the same string directly through GDI, so the expected value follows whatever font
    // the host supplies instead of being a fixed number.
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPointA(canvas.dc(), "AB", 2, &size));
    EXPECT_EQ(GetTextExtent(canvas.dc(), "AB", 2),
              static_cast<DWORD>(size.cy) << 16 | static_cast<DWORD>(size.cx));
    // Guards against a comparison that would hold merely because both widths are zero.
    EXPECT_GT(size.cx, 0);
    DeleteObject(SelectObject(canvas.dc(), old));
}

// ---- instructions ----

struct Stage {
    // One script and the check of its pixels. Each stage gets a new white 20 x 20 canvas, so a
    // count of 400 means untouched.
    const char *name;
    Picture picture;
    std::function<void(const Canvas &)> check;
};

TEST_F(PictureScript, EachInstructionDrawsItsShape) {
    const std::vector<Stage> stages = {
        {"empty script", Picture{}, [](const Canvas &c) { EXPECT_EQ(c.Count(kWhite), 400); }},
        {"line, last pixel excluded", Picture{}.Add(Pen('R')).Add(Line(2, 3, 8, 3)),
         [](const Canvas &c) {
             // From x 2 up to but not including 8 gives 6 pixels. The count over the whole canvas
             // then shows that no red landed elsewhere.
             EXPECT_EQ(c.Count(kRed, 2, 3, 8, 4), 6);
             EXPECT_EQ(c.Count(kRed), 6);
         }},
        {"rectangle", Picture{}.Add(Pen('R')).Add(Brush('B')).Add(Box(2, 2, 8, 6)),
         [](const Canvas &c) {
             // Right and bottom are exclusive: the outline covers x 2 to 7 and y 2 to 5, which
             // leaves an inside of x 3 to 6 and y 3 to 4, that is 4 * 2 blue pixels.
             EXPECT_EQ(c.At(2, 2), kRed);
             EXPECT_EQ(c.At(7, 5), kRed);
             EXPECT_EQ(c.At(8, 6), kWhite);
             EXPECT_EQ(c.At(8, 4), kWhite);
             EXPECT_EQ(c.Count(kBlue), 4 * 2);
         }},
        {"rounded rectangle",
         Picture{}.Add(Pen('R')).Add(Brush('B')).Add(RoundBox(0, 0, 14, 14, 8, 8)),
         [](const Canvas &c) {
             // The corner pixel lies outside the 8 x 8 corner ellipse and stays white, while the
             // middle of the top edge carries the outline.
             EXPECT_EQ(c.At(0, 0), kWhite);
             EXPECT_EQ(c.At(7, 0), kRed);
             EXPECT_EQ(c.At(7, 7), kBlue);
         }},
        {"ellipse", Picture{}.Add(Pen('R')).Add(Brush('B')).Add(Oval(0, 0, 15, 15)),
         [](const Canvas &c) {
             EXPECT_EQ(c.At(0, 0), kWhite);
             EXPECT_EQ(c.At(7, 7), kBlue);
             EXPECT_EQ(c.At(7, 0), kRed);
         }},
        {"arc: upper right quarter, counter-clockwise",
         Picture{}.Add(Pen('R')).Add(Brush('B')).Add(Op(7, {0, 0, 20, 20, 20, 10, 10, 0})),
         [](const Canvas &c) {
             // The arc starts on the ray from the centre 10, 10 to 20, 10 and ends on the ray to
             // 10, 0. Going counter-clockwise on the screen that is the upper right quarter;
             // clockwise it would fill the other three, which the next two counts rule out.
             EXPECT_GT(c.Count(kRed, 11, 0, 20, 9), 0);
             EXPECT_EQ(c.Count(kRed, 0, 11, 20, 20), 0);
             EXPECT_EQ(c.Count(kRed, 0, 0, 9, 20), 0);
             // An arc is a bare line, so the selected brush must leave no trace.
             EXPECT_EQ(c.Count(kBlue), 0);
         }},
        {"chord", Picture{}.Add(Pen('R')).Add(Brush('B')).Add(Op(8, {0, 0, 20, 20, 20, 10, 10, 0})),
         [](const Canvas &c) {
             // The chord's straight edge runs from 20, 10 to 10, 0, where x - y is 10. At 16, 4
             // the difference is 12, on the filled side; at 12, 8 it is 4, on the centre's side,
             // and stays white.
             EXPECT_EQ(c.At(16, 4), kBlue);
             EXPECT_EQ(c.At(12, 8), kWhite);
             EXPECT_EQ(c.At(5, 15), kWhite);
         }},
        {"pie", Picture{}.Add(Pen('R')).Add(Brush('B')).Add(Op(9, {0, 0, 20, 20, 20, 10, 10, 0})),
         [](const Canvas &c) {
             EXPECT_EQ(c.At(16, 4), kBlue);
             // This point tells a pie from a chord: it lies between the chord's straight edge and
             // the centre, which the pie fills as well.
             EXPECT_EQ(c.At(12, 8), kBlue);
             EXPECT_EQ(c.At(5, 15), kWhite);
         }},
        {"polygon of 3 points",
         Picture{}
             .Add(Pen('R'))
             .Add(Brush('B'))
             .Add(Points({0, 0, 12, 0, 0, 12}))
             .Add(Pixel(19, 19)),
         [](const Canvas &c) {
             // The slanted side is x + y = 12, so 2, 2 with sum 4 is inside and 10, 10 with sum 20
             // is outside.
             EXPECT_EQ(c.At(2, 2), kBlue);
             EXPECT_EQ(c.At(10, 10), kWhite);
             EXPECT_GT(c.Count(kRed), 0);
             EXPECT_EQ(c.At(19, 19), kRed); // the next instruction came 3 + 4n bytes on
         }},
        {"pixel in the pen's colour", Picture{}.Add(Pixel(1, 1)).Add(Pen('R')).Add(Pixel(3, 3)),
         [](const Canvas &c) {
             // The first pixel comes before any pen instruction and shows the default black pen.
             // The two pixels leave 398 of 400 white.
             EXPECT_EQ(c.At(1, 1), kBlack);
             EXPECT_EQ(c.At(3, 3), kRed);
             EXPECT_EQ(c.Count(kWhite), 398);
         }},
        {"pen X: no outline, 2 bytes long",
         Picture{}.Add(Pen('X')).Add(Brush('B')).Add(Box(2, 2, 10, 10)),
         [](const Canvas &c) {
             EXPECT_EQ(c.At(5, 5), kBlue);
             // Black would mean that the default pen was still drawing the outline.
             EXPECT_EQ(c.Count(kBlack), 0);
         }},
        {"brush X: hollow", Picture{}.Add(Pen('R')).Add(Brush('X')).Add(Box(2, 2, 10, 10)),
         [](const Canvas &c) {
             EXPECT_EQ(c.At(2, 2), kRed);
             EXPECT_EQ(c.At(5, 5), kWhite);
         }},
        {"pen width 3", Picture{}.Add(Pen('R', PS_SOLID, 3)).Add(Line(0, 10, 20, 10)),
         [](const Canvas &c) {
             // Column 10 is cut through the middle of the line, away from its round ends. A width
             // of 3 centred on y 10 covers rows 9 to 11.
             EXPECT_EQ(c.Count(kRed, 10, 0, 11, 20), 3);
             EXPECT_EQ(c.At(10, 10), kRed);
         }},
        {"white for an unknown letter",
         Picture{}.Add(Brush('B')).Add(Box(0, 0, 20, 20)).Add(Pen('r')).Add(Line(0, 5, 20, 5)),
         [](const Canvas &c) { EXPECT_EQ(c.Count(kWhite, 1, 5, 19, 6), 18); }},
    };
    for (const Stage &stage : stages) {
        SCOPED_TRACE(stage.name);
        Canvas canvas(20, 20);
        Draw(canvas, stage.picture);
        stage.check(canvas);
    }
}

TEST_F(PictureScript, TextDrawsInTheSurfaceTextColourUntilAColourInstruction) {
    Canvas canvas(40, 20);
    // Set on the surface before the run, because the text colour is the part of the state that a
    // run takes over from its caller.
    SetTextColor(canvas.dc(), kGreen);
    Draw(canvas, Picture{}.Add(Text(0, 0, "H")).Add(TextColour('R')).Add(Text(20, 0, "H")));
    EXPECT_GT(canvas.Count(kGreen, 0, 0, 20, 20), 0);
    EXPECT_EQ(canvas.Count(kRed, 0, 0, 20, 20), 0);
    EXPECT_GT(canvas.Count(kRed, 20, 0, 40, 20), 0);
    // The canvas has 40 * 20 = 800 pixels. The sum also shows that the text is not smoothed, since
    // blended edge colours would be missing from it.
    EXPECT_EQ(canvas.Count(kWhite) + canvas.Count(kGreen) + canvas.Count(kRed), 800); // no box
    // The red set inside the script must not remain on the surface.
    EXPECT_EQ(GetTextColor(canvas.dc()), kGreen);
}

TEST_F(PictureScript, TextAdvancesByEachCharacterAndHandsRootsToThePainter) {
    // Widths are measured one character at a time and added, as the run advances, rather than
    // taken for the whole string at once.
    const int a = DefaultWidth("A");
    const int ab = a + DefaultWidth("B");
    // Two bytes that form one Big5 character have to move x once by their common width.
    const int big5 = DefaultWidth("\xA4\x40");
    // A high byte that is not a lead byte counts as one character of its own, so the FA behind it
    // still begins a root character.
    const int high = DefaultWidth("\x80");
    Canvas canvas(200, 20);
    Draw(canvas,
         Picture{}
             .Add(Text(3, 4, "AB\xFA\x40\xFA\x41"))
             .Add(Text(0, 5, "\xA4\x40\xFA\x42"))
             .Add(Text(0, 6, "\x80\xFA\x43"))
             .Add(Text(0, 7, "\xFA")), // a lead byte at the end is no character
         ProbePainter);
    // Two calls come from the first text and one each from the second and third. The lone FA in
    // the last text must cause none.
    ASSERT_EQ(probes.size(), 4U);
    EXPECT_EQ(probes[0].ch, 0x40FAU);
    EXPECT_EQ(probes[0].x, 3 + ab);
    EXPECT_EQ(probes[0].y, 4);
    EXPECT_EQ(probes[1].ch, 0x41FAU);
    // Text starts at 3, moves on by A and B, then by the 12 the painter returned for the first
    // root character.
    EXPECT_EQ(probes[1].x, 3 + ab + static_cast<int>(kProbeAdvance));
    EXPECT_EQ(probes[2].ch, 0x42FAU);
    EXPECT_EQ(probes[2].x, big5);
    EXPECT_EQ(probes[3].ch, 0x43FAU);
    EXPECT_EQ(probes[3].x, high);
    EXPECT_EQ(probes[3].y, 6);
}

TEST_F(PictureScript, RootsWithoutAPainterGoToTextOut) {
    // Without a painter the root character is drawn and measured as text: the letter after it
    // stands where TextOutA's advance put it.
    const int root = DefaultWidth("\xFA\x40");
    // With a width of zero the H would stand on top of the root character and the comparison below
    // would prove nothing about advancing.
    ASSERT_GT(root, 0);
    Canvas walked(60, 20);
    Draw(walked, Picture{}.Add(Text(0, 0, "\xFA\x40H")));
    Canvas placed(60, 20);
    Draw(placed, Picture{}.Add(Text(0, 0, "\xFA\x40")).Add(Text(root, 0, "H")));
    // One canvas lets the run advance by itself, the other places the H at the measured width;
    // equal pixels mean equal advances.
    EXPECT_EQ(walked.Pixels(), placed.Pixels());
    EXPECT_GT(walked.Count(kBlack), 0);
}

// ---- run state ----

TEST_F(PictureScript, ARunStartsFromTheDefaultStateAndGivesTheSurfaceBack) {
    // Pen, brush, text colour and background mode are all set to values unlike the run's defaults,
    // so a default that was not applied and a value that was not restored both show.
    Canvas canvas(20, 20);
    HPEN pen = CreatePen(PS_SOLID, 1, kGreen);
    HBRUSH brush = CreateSolidBrush(kGreen);
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    HGDIOBJ oldBrush = SelectObject(canvas.dc(), brush);
    HGDIOBJ font = GetCurrentObject(canvas.dc(), OBJ_FONT);
    SetTextColor(canvas.dc(), kBlue);
    SetBkMode(canvas.dc(), OPAQUE);

    Draw(canvas,
         Picture{}
             .Add(ProbeText())
             .Add(Pen('R'))
             .Add(Brush('B'))
             .Add(FontSize(20))
             .Add(TextColour('R'))
             .Add(ProbeText()),
         ProbePainter);
    ASSERT_EQ(probes.size(), 2U);
    // Used for the weight, which comes from the stock font; the face and size are compared with
    // literal values.
    const LOGFONTA expected = DefaultFont();
    EXPECT_STREQ(probes[0].font.lfFaceName, "細明體");
    EXPECT_EQ(probes[0].font.lfHeight, 16);
    EXPECT_EQ(probes[0].font.lfWidth, 8);
    EXPECT_EQ(probes[0].font.lfWeight, expected.lfWeight);
    EXPECT_EQ(probes[0].pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(probes[0].brush, GetStockObject(WHITE_BRUSH));
    // Unlike pen, brush and font, the text colour has no default of its own and comes from the
    // surface.
    EXPECT_EQ(probes[0].colour, kBlue);
    EXPECT_EQ(probes[0].bkMode, TRANSPARENT);
    EXPECT_EQ(probes[1].penInfo.lopnColor, kRed);
    EXPECT_EQ(probes[1].brushInfo.lbColor, kBlue);
    EXPECT_EQ(probes[1].font.lfHeight, 20);
    EXPECT_EQ(probes[1].colour, kRed);

    // Handles are compared, not descriptions: the caller must get back the very objects it had
    // selected, and an equal copy would not do.
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_FONT), font);
    EXPECT_EQ(GetTextColor(canvas.dc()), kBlue);
    EXPECT_EQ(GetBkMode(canvas.dc()), OPAQUE);
    // Everything the run created is released, the replaced objects included.
    for (HGDIOBJ made :
         {probes[0].fontHandle, probes[1].pen, probes[1].brush, probes[1].fontHandle})
        EXPECT_EQ(GetObjectType(made), 0U);
    // The default pen belongs to the system, so the run's clean-up may delete only what it
    // created.
    EXPECT_NE(GetObjectType(GetStockObject(BLACK_PEN)), 0U);
    // The canvas's first objects go back in before the test's own are deleted, as a selected pen
    // or brush should not be deleted.
    SelectObject(canvas.dc(), oldPen);
    SelectObject(canvas.dc(), oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

TEST_F(PictureScript, FontInstructionsChangeTheDescription) {
    Canvas canvas(20, 20);
    // Longer than the 32 bytes of lfFaceName, which hold 31 characters and the closing zero.
    const std::string longFace(40, 'F');
    // 30 ASCII bytes and a Big5 character that would end at byte 32: cut before it.
    const std::string straddling = std::string(30, 'G') + "體";
    Draw(canvas,
         Picture{}
             .Add(Face("標楷體"))
             .Add(FontSize(25))
             .Add(FontStyle(0x0F | 0xF0))
             .Add(ProbeText())
             .Add(FontStyle(0x04))
             .Add(ProbeText())
             .Add(Face(longFace))
             .Add(ProbeText())
             .Add(Face(straddling))
             .Add(ProbeText()),
         ProbePainter);
    ASSERT_EQ(probes.size(), 4U);
    EXPECT_STREQ(probes[0].font.lfFaceName, "標楷體");
    EXPECT_EQ(probes[0].font.lfHeight, 25);
    // The width is half the height, rounded down: 25 / 2 gives 12.
    EXPECT_EQ(probes[0].font.lfWidth, 12);
    // The style byte had all eight bits set, and the low four turn on bold, italic, underline and
    // strike-out.
    EXPECT_EQ(probes[0].font.lfWeight, FW_BOLD);
    EXPECT_TRUE(probes[0].font.lfItalic);
    EXPECT_TRUE(probes[0].font.lfUnderline);
    EXPECT_TRUE(probes[0].font.lfStrikeOut);
    // A style instruction replaces the earlier style and adds nothing to it: after 0x04 only the
    // underline is left.
    EXPECT_EQ(probes[1].font.lfWeight, FW_NORMAL);
    EXPECT_FALSE(probes[1].font.lfItalic);
    EXPECT_TRUE(probes[1].font.lfUnderline);
    EXPECT_FALSE(probes[1].font.lfStrikeOut);
    EXPECT_EQ(std::string(probes[2].font.lfFaceName), longFace.substr(0, 31));
    // With the last character kept whole the name would fill all 32 bytes and leave no room for
    // the zero. Cutting at 31 would leave half a character, so 30 bytes remain.
    EXPECT_EQ(std::string(probes[3].font.lfFaceName), straddling.substr(0, 30));
}

// ---- nested runs ----

TEST_F(PictureScript, ASubPictureRunsAtItsOriginFromTheDefaultStateAndRestoresTheOuter) {
    Picture inner;
    // The first probe sees the state the nested run starts with, the second the state after its
    // own colour and pen instructions.
    inner.Add(ProbeText(1, 2)).Add(TextColour('G')).Add(Pen('B')).Add(ProbeText());
    Picture outer;
    outer.Add(Pen('R'))
        .Add(Brush('B'))
        .Add(FontSize(30))
        .Add(TextColour('R'))
        .Add(ProbeText())
        .Add(SubPicture(10, 20, 0))
        .Add(ProbeText());
    // A sub-picture goes in as Build returns it, while a picture file on disk is written with
    // File. The last argument of SubPicture, 0, picks this first resource.
    outer.resources.push_back(inner.Build());
    HGLOBAL block = Load(outer.File());
    ASSERT_NE(block, nullptr);
    Canvas canvas(20, 20);
    auto *bytes = static_cast<BYTE *>(GlobalLock(block));
    // DrawOut is called directly because it takes an origin, which DrawDat does not. The address
    // skips the 2-byte length and the 4-byte leading value and so points at the table offset. It
    // is used while the block is locked.
    EXPECT_EQ(DrawOut(canvas.dc(), bytes + 6, 100, 0, ProbePainter), 1);
    GlobalUnlock(block);

    ASSERT_EQ(probes.size(), 4U);
    const Probe &before = probes[0], &in = probes[1], &changed = probes[2], &after = probes[3];
    EXPECT_EQ(before.x, 100);
    // The origins add up: 100 + 10 + 1 = 111 across and 0 + 20 + 2 = 22 down.
    EXPECT_EQ(in.x, 111);
    EXPECT_EQ(in.y, 22);
    EXPECT_EQ(in.pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(in.brush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(in.font.lfHeight, 16);
    EXPECT_EQ(in.colour, kRed); // the text colour carries over
    EXPECT_EQ(changed.colour, kGreen);
    // The same handles as before the nested run, so the outer pen, brush and font were kept alive
    // meanwhile and not made anew.
    EXPECT_EQ(after.pen, before.pen);
    EXPECT_EQ(after.brush, before.brush);
    EXPECT_EQ(after.fontHandle, before.fontHandle);
    EXPECT_EQ(after.font.lfHeight, 30);
    // The nested run had switched to green; its change of colour ends with it.
    EXPECT_EQ(after.colour, kRed);
    EXPECT_EQ(GetObjectType(changed.pen), 0U); // the nested run's pen is released
}

TEST_F(PictureScript, APictureFileRunsNestedAtItsOrigin) {
    // The file's own coordinates are moved by 5, 6: the text from 1, 1 to 6, 7 and the pixel from
    // 2, 2 to 7, 8.
    folder_.Write("inner.dat", Picture{}.Add(ProbeText(1, 1)).Add(Pixel(2, 2)).File());
    Canvas canvas(20, 20);
    Draw(canvas, Picture{}.Add(Pen('R')).Add(PictureFile(5, 6, "inner.dat")).Add(Pixel(0, 0)),
         ProbePainter);
    ASSERT_EQ(probes.size(), 1U);
    EXPECT_EQ(probes[0].x, 6);
    EXPECT_EQ(probes[0].y, 7);
    EXPECT_EQ(canvas.At(7, 8), kBlack); // default pen inside the file's run
    EXPECT_EQ(canvas.At(0, 0), kRed);   // the outer pen afterwards
}

TEST_F(PictureScript, DrawOutRefusesAnAddressOutsideEveryLoadedScript) {
    Bytes own = Picture{}.Add(Pixel(1, 1)).File();
    Canvas canvas(4, 4);
    // The bytes form a valid script and the address is past the 4-byte leading value, so the
    // refusal rests only on the memory not belonging to a loaded block.
    EXPECT_EQ(DrawOut(canvas.dc(), own.data() + 4, 0, 0, nullptr), 0);
    EXPECT_EQ(canvas.Count(kWhite), 16);
}

// ---- the end mark ----

TEST_F(PictureScript, AnUnknownCodeEndsThisAndEveryLaterRun) {
    for (uint8_t code : Bytes{16, 17, 23, 200, 255}) {
        SCOPED_TRACE(static_cast<int>(code));
        Picture picture;
        picture.Add(Pixel(1, 1)).Add({code, 1, 2, 3}).Add(Pixel(3, 3));
        HGLOBAL block = Load(picture.File());
        ASSERT_NE(block, nullptr);
        // The sum is 13, the index of the unknown code counted from the start of the block.
        const size_t at = 2 + 4 + 2 + 5; // length, header value, table offset, the pixel
        // The first run replaces the code with the end mark 0 in the block itself; the second run
        // then meets an ordinary end at the same place. Both must draw the same.
        for (int run = 0; run < 2; ++run) {
            Canvas canvas(5, 5);
            EXPECT_EQ(DrawDat(canvas.dc(), block, nullptr), 1);
            EXPECT_EQ(canvas.At(1, 1), kBlack);
            EXPECT_EQ(canvas.At(3, 3), kWhite);
            const auto *bytes = static_cast<const uint8_t *>(GlobalLock(block));
            EXPECT_EQ(bytes[at], 0);
            EXPECT_EQ(bytes[at + 1], 1); // only the code byte is overwritten
            GlobalUnlock(block);
        }
    }
}

// ---- bitmaps ----

// A 2 x 2 image in four distinct colours, bottom row first in the bits.
DibImage FourColours(uint16_t bitCount, uint32_t headerSize = 40) {
    DibImage dib;
    dib.headerSize = headerSize;
    dib.bitCount = bitCount;
    // Written as 0xRRGGBB, whereas a COLORREF has red in its low byte, so 0xFF0000 here is the red
    // that ExpectFourColours looks for.
    const uint32_t palette[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};
    if (bitCount == 24) {
        // bottom row: blue, yellow; top row: red, green (B, G, R bytes), rows padded to 4
        dib.bits = {0xFF, 0, 0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0};
        return dib;
    }
    const unsigned entries = 1U << bitCount;
    // Entries beyond the first four are grey, a colour the check does not accept, so a wrong index
    // shows.
    for (unsigned k = 0; k < entries; ++k)
        dib.colours.push_back(k < 4 ? palette[k] : 0x808080);
    // At 4 bits one byte holds two pixels, the left one in the high half: 0x23 is blue then yellow
    // for the bottom row, 0x01 red then green for the top. The zeros pad each row to 4 bytes.
    if (bitCount == 4)
        dib.bits = {0x23, 0, 0, 0, 0x01, 0, 0, 0};
    else if (bitCount == 8)
        dib.bits = {2, 3, 0, 0, 0, 1, 0, 0};
    return dib;
}

void ExpectFourColours(const Canvas &canvas, int x, int y) {
    EXPECT_EQ(canvas.At(x, y), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(x + 1, y), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(x, y + 1), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(x + 1, y + 1), RGB(255, 255, 0));
    // Exactly four pixels may differ from white, so the image was neither stretched nor drawn with
    // its padding.
    EXPECT_EQ(canvas.Count(kWhite), canvas.width() * canvas.height() - 4);
}

TEST_F(PictureScript, EmbeddedBitmapsDrawAtTheirOwnSize) {
    DibImage colours16 = FourColours(8);
    // Keeps 16 of the 256 entries an 8-bit image may have. A reader that always skipped 256
    // entries would look for the bits far beyond their place.
    colours16.colours.resize(16);
    colours16.coloursUsed = 16; // the bits follow 104 bytes after the header's start
    const std::pair<const char *, DibImage> cases[] = {
        {"4-bit info header", FourColours(4)},       {"8-bit, 16 colours used", colours16},
        {"24-bit info header", FourColours(24)},     {"4-bit core header", FourColours(4, 12)},
        {"24-bit core header", FourColours(24, 12)},
    };
    for (const auto &[name, dib] : cases) {
        SCOPED_TRACE(name);
        Picture picture;
        picture.Add(Bitmap(3, 4, 0));
        picture.resources.push_back(dib.File());
        Canvas canvas(8, 8);
        Draw(canvas, picture);
        ExpectFourColours(canvas, 3, 4);
    }
}

TEST_F(PictureScript, ATopDownBitmapDrawsItsFirstRowAtTheTop) {
    DibImage dib = FourColours(4);
    // A negative height means that the rows are stored from the top down, so the bits below have
    // the red and green row first, and the picture must come out the same.
    dib.height = -2;
    dib.bits = {0x01, 0, 0, 0, 0x23, 0, 0, 0};
    Picture picture;
    picture.Add(Bitmap(0, 0, 0));
    picture.resources.push_back(dib.File());
    Canvas canvas(4, 4);
    Draw(canvas, picture);
    ExpectFourColours(canvas, 0, 0);
}

TEST_F(PictureScript, BitmapFilesDrawAndBadOnesDrawNothing) {
    folder_.Write("good.bmp", FourColours(4).File());
    Bytes shortFile = FourColours(4).File();
    // 14 bytes are the BMP file header alone, with no image header behind it.
    shortFile.resize(14);
    folder_.Write("short.bmp", shortFile);
    Bytes notBmp = FourColours(4).File();
    notBmp[0] = 'X';
    folder_.Write("notbmp.bmp", notBmp);
    Bytes badHeader = FourColours(4).File();
    // Byte 14 is the low byte of the image header's size, which changes it from 40 to 14, neither
    // a core header's 12 nor an info header's 40.
    badHeader[14] = 14;
    folder_.Write("header14.bmp", badHeader);
    Bytes oneByteShort = FourColours(4).File();
    // The missing byte is only padding in the last stored row, yet the file must still be refused
    // as incomplete.
    oneByteShort.pop_back();
    folder_.Write("cut.bmp", oneByteShort);
    Bytes huge = FourColours(4).File();
    huge[5] = 0xFF; // a file size near 4 GiB: refused without allocating it
    folder_.Write("huge.bmp", huge);

    Canvas canvas(8, 8);
    Draw(canvas, Picture{}.Add(BitmapFile(1, 1, "good.bmp")).Add(Pixel(7, 7)));
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 0));
    // The last name was never written, so a missing file is covered too.
    for (const char *name :
         {"short.bmp", "notbmp.bmp", "header14.bmp", "cut.bmp", "huge.bmp", "none.bmp"}) {
        SCOPED_TRACE(name);
        Canvas bad(8, 8);
        Draw(bad, Picture{}.Add(BitmapFile(1, 1, name)).Add(Pixel(7, 7)));
        EXPECT_EQ(bad.At(7, 7), kBlack); // the run goes on
        EXPECT_EQ(bad.Count(kWhite), 63);
    }
}

// ---- messages ----

// Message boxes logged by the headless backend, one line each: caption, text, buttons.
class DrawMessages : public PictureScript {
  protected:
    void SetUp() override {
        // The base class goes first so that the probes are cleared as usual. The variables are set
        // before a test loads or draws anything that could open a message box.
        PictureScript::SetUp();
        log_ = std::filesystem::current_path() / "messages.log";
        setenv("QX_BACKEND", "headless", 1);
        setenv("QX_MSGBOX_LOG", log_.c_str(), 1);
    }
    void TearDown() override {
        unsetenv("QX_MSGBOX_LOG");
        PictureScript::TearDown();
    }
    // If no box was shown there may be no log to open; reading then yields an empty list, and the
    // size check in the test fails cleanly.
    std::vector<std::string> Lines() const {
        std::ifstream in(log_);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // The log is compared as UTF-8, so the expected text is written as a u8 literal, whose char8_t
    // type has to be viewed as char to make a std::string.
    static std::string Utf8(const char8_t *text) { return reinterpret_cast<const char *>(text); }

    std::filesystem::path log_;
};

TEST_F(DrawMessages, LoadDatOfAMissingFileSaysSoInABoxCaptionedDraw) {
    EXPECT_EQ(LoadDat("missing.dat"), nullptr);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 1U);
    // rfind with position 0 tests for a prefix: caption and text must match, and the buttons after
    // the last tab are left open.
    EXPECT_EQ(lines[0].rfind(Utf8(u8"Draw\t檔案開啟錯誤！\t"), 0), 0U) << lines[0];
}

TEST_F(DrawMessages, AMissingPictureFileIsReportedAndTheRunGoesOn) {
    Canvas canvas(4, 4);
    Draw(canvas, Picture{}.Add(PictureFile(0, 0, "missing.dat")).Add(Pixel(1, 1)));
    EXPECT_EQ(canvas.At(1, 1), kBlack);
    const std::vector<std::string> lines = Lines();
    // One line, so the missing file is reported once and not again by the outer run.
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_EQ(lines[0].rfind(Utf8(u8"Draw\t檔案開啟錯誤！\t"), 0), 0U) << lines[0];
}

// ---- bounds ----

// The instructions that have operands, each whole; a file that ends inside one must end the
// run there without reading past the block.
std::vector<Bytes> WholeInstructions() {
    return {Pen('R'),
            Brush('B'),
            Line(1, 1, 5, 5),
            RoundBox(0, 0, 9, 9, 2, 2),
            Op(7, {0, 0, 9, 9, 9, 5, 5, 0}),
            Points({0, 0, 5, 0, 0, 5}),
            Pixel(2, 2),
            Face("Face"),
            FontSize(20),
            FontStyle(1),
            TextColour('R'),
            Bitmap(0, 0, 0),
            BitmapFile(0, 0, "x.bmp"),
            SubPicture(0, 0, 0),
            PictureFile(0, 0, "x.dat"),
            Text(0, 0, "AB")};
}

TEST_F(PictureScript, AScriptEndingInsideAnInstructionEndsTheRun) {
    for (const Bytes &whole : WholeInstructions()) {
        // Starts at 1, the bare code byte, and stops one byte short of the whole. A pixel
        // instruction of 5 bytes is thus tried with 1, 2, 3 and 4 bytes.
        for (size_t cut = 1; cut < whole.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << "code " << int{whole[0]} << " cut at " << cut);
            Picture picture;
            // No 0 byte is added, as it could pass for the missing operand or end the run in the
            // ordinary way.
            picture.endMark = false;
            picture.Add(Pixel(1, 1)).Add(Bytes(whole.begin(), whole.begin() + cut));
            Canvas canvas(10, 10);
            Draw(canvas, picture, ProbePainter);
            // The complete instruction in front must still be drawn; only the cut one is dropped.
            EXPECT_EQ(canvas.At(1, 1), kBlack);
            EXPECT_TRUE(probes.empty());
        }
    }
}

TEST_F(PictureScript, CountsAndOffsetsBeyondTheBlockDrawNothing) {
    // The count promises 32767 points of 4 bytes each, 131068 bytes, but only two points follow.
    Bytes hugePolygon = Op(10, {32767, 1, 1, 5, 5});
    Bytes negativePolygon = Op(10, {-1});
    const std::pair<const char *, Picture> ending[] = {
        {"polygon count past the block", Picture{}.Add(hugePolygon).Add(Pixel(2, 2))},
        {"negative polygon count", Picture{}.Add(negativePolygon).Add(Pixel(2, 2))},
    };
    for (const auto &[name, picture] : ending) {
        SCOPED_TRACE(name);
        Canvas canvas(10, 10);
        Draw(canvas, picture);
        // The pixel after the polygon stays undrawn as well: with an impossible count there is no
        // way to find the next instruction, so the run ends.
        EXPECT_EQ(canvas.Count(kWhite), 100);
    }

    // A resource table or entry outside the block: the instruction draws nothing, the run goes
    // on.
    auto withTable = [](int table, int entry, const Bytes &instruction) {
        // Built by hand so that table offset and entry can take values a well-formed picture would
        // not have: leading value, table offset, instruction, pixel, end mark, then one table
        // entry.
        Bytes file;
        Put32(file, 0);
        Put16(file, table);
        file.insert(file.end(), instruction.begin(), instruction.end());
        const Bytes pixel = Pixel(2, 2);
        file.insert(file.end(), pixel.begin(), pixel.end());
        file.push_back(0);
        Put16(file, entry); // the table, when table points here
        return file;
    };
    // 14, counted from the table offset's own first byte and not from the start of the file or
    // block.
    const int here = 2 + 6 + 5 + 1; // table offset, the instruction, the pixel, the end mark
    // An entry is a 16-bit offset from the table. The last case stores 65536 - 14 - 8 = 65514,
    // which reads as -22 and leads from 14 to -8. The block begins 6 bytes before the picture, so
    // that is 2 bytes outside it.
    const std::tuple<const char *, int, int> tables[] = {
        {"table past the block", 0x7FFF, 0},
        {"table before the block", -200, 0},
        {"entry past the block", here, 0x7000},
        {"entry before the block", here, 0x10000 - here - 8},
    };
    // Both codes take their data from the resource table by index.
    for (uint8_t code : Bytes{18, 20}) {
        for (const auto &[name, table, entry] : tables) {
            SCOPED_TRACE(testing::Message() << name << ", code " << int{code});
            HGLOBAL block = Load(withTable(table, entry, Placed(code, 0, 0, 0)));
            Canvas canvas(10, 10);
            EXPECT_EQ(DrawDat(canvas.dc(), block, nullptr), 1);
            // Unlike the polygon with a bad count, these instructions have a known length, so the
            // run can step over them and draw the pixel.
            EXPECT_EQ(canvas.At(2, 2), kBlack);
            EXPECT_EQ(canvas.Count(kWhite), 99);
        }
    }
}

TEST_F(PictureScript, BitmapsWhoseHeadersReachPastTheirBytesDrawNothing) {
    std::vector<std::pair<const char *, DibImage>> cases;
    DibImage wide = FourColours(4);
    // At 4 bits a row of 30000 pixels takes 15000 bytes, so two rows would need 30000 where the
    // bits hold 8.
    wide.width = 30000;
    cases.emplace_back("width past the bits", wide);
    DibImage tall = FourColours(4);
    // Negative, so the size check has to use the absolute value: 30000 rows of 4 bytes are 120000
    // bytes.
    tall.height = -30000;
    cases.emplace_back("height past the bits", tall);
    DibImage colours = FourColours(4);
    // Times 4 bytes an entry this wraps in 32 bits to 0xFFFFFFFC, which as a signed number is -4,
    // so a check done in 32 bits could take the table for a small one.
    colours.coloursUsed = 0xFFFFFFFF;
    cases.emplace_back("colour table past the bits", colours);
    DibImage deep = FourColours(4);
    deep.bitCount = 16;
    cases.emplace_back("16 bits a pixel", deep);
    DibImage compressed = FourColours(8);
    compressed.compression = 1; // BI_RLE8
    cases.emplace_back("compressed", compressed);
    cases.emplace_back("header size past the bits", FourColours(4));
    for (const auto &[name, dib] : cases) {
        SCOPED_TRACE(name);
        Picture picture;
        picture.Add(Bitmap(0, 0, 0)).Add(Pixel(7, 7));
        // The header size is altered in the finished bytes, past the 14-byte file header, so that
        // the rest of the file is still laid out for the ordinary size of 40.
        Bytes file = dib.File();
        if (std::string(name) == "header size past the bits")
            file[14 + 3] = 0x7F; // header size 0x7F000028
        picture.resources.push_back(file);
        Canvas canvas(8, 8);
        Draw(canvas, picture);
        EXPECT_EQ(canvas.At(7, 7), kBlack);
        EXPECT_EQ(canvas.Count(kWhite), 63);
    }
}

TEST_F(PictureScript, ASelfNestingSubPictureStopsAtTheNestingLimit) {
    // The picture's own table entry 0 points back at the picture's start.
    Bytes file;
    Put32(file, 0);
    Bytes body = ProbeText();
    const Bytes nest = SubPicture(1, 0, 0);
    body.insert(body.end(), nest.begin(), nest.end());
    // The table follows the 2-byte offset, the body and the end mark, measured from the picture's
    // start.
    const int table = 2 + static_cast<int>(body.size()) + 1;
    Put16(file, table);
    file.insert(file.end(), body.begin(), body.end());
    file.push_back(0);
    // This is -table in 16 bits, so table plus entry comes to 0, the picture's own first byte.
    Put16(file, 0x10000 - table);
    HGLOBAL block = Load(file);
    Canvas canvas(4, 4);
    EXPECT_EQ(DrawDat(canvas.dc(), block, ProbePainter), 1);
    // The top-level run and 8 nested ones each call the painter once, 9 calls in all. Reaching the
    // limit is no failure, as DrawDat still returns 1.
    ASSERT_EQ(probes.size(), static_cast<size_t>(1 + kMaxNesting));
    // Each level lies one pixel further right than the one around it, so the deepest is at x 8.
    EXPECT_EQ(probes.back().x, kMaxNesting);
}

TEST_F(PictureScript, PictureFilesNamingThemselvesStopAtTheNestingLimit) {
    folder_.Write("self.dat", Picture{}.Add(ProbeText()).Add(PictureFile(0, 0, "self.dat")).File());
    // The two files name each other in turn, which shows that the limit counts depth and does not
    // depend on a file naming itself directly.
    folder_.Write("a.dat", Picture{}.Add(ProbeText()).Add(PictureFile(0, 1, "b.dat")).File());
    folder_.Write("b.dat", Picture{}.Add(ProbeText()).Add(PictureFile(1, 0, "a.dat")).File());
    for (const char *name : {"self.dat", "a.dat"}) {
        SCOPED_TRACE(name);
        // Both names run within one test, so the first one's calls would otherwise be counted with
        // the second's.
        probes.clear();
        // The files are already on disk, so LoadDat is called without Load. The block is then not
        // in blocks_ and is freed below.
        HGLOBAL block = LoadDat(name);
        ASSERT_NE(block, nullptr);
        Canvas canvas(4, 4);
        EXPECT_EQ(DrawDat(canvas.dc(), block, ProbePainter), 1);
        GlobalFree(block);
        EXPECT_EQ(probes.size(), static_cast<size_t>(1 + kMaxNesting));
    }
}

TEST_F(PictureScript, StringsWithoutTheirEndEndTheRun) {
    for (uint8_t code : Bytes{12, 19, 21, 22}) {
        SCOPED_TRACE(static_cast<int>(code));
        Picture picture;
        picture.endMark = false;
        // Code 12 has its string directly behind the code byte; the other three have two 16-bit
        // coordinates before it.
        Bytes unterminated = code == 12 ? Bytes{12} : Op(code, {0, 0});
        // 40 letters and no closing zero up to the end of the script, more than a face name can
        // hold.
        unterminated.insert(unterminated.end(), 40, 'A');
        picture.Add(Pixel(1, 1)).Add(unterminated);
        Canvas canvas(10, 10);
        Draw(canvas, picture, ProbePainter);
        EXPECT_EQ(canvas.At(1, 1), kBlack);
        // Only the first pixel is drawn. For the text code this means that not even the letters
        // present appear: the string must be found complete before any of it is used.
        EXPECT_EQ(canvas.Count(kWhite), 99);
    }
}

} // namespace
