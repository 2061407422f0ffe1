// The record's drawing and export: the heat map's tint on a known picture, the chart's marks
// where its scale puts them, and the CSV a spreadsheet reads.

#include "learner_drawing.h"
#include "learner_export.h"
#include "learner_figures.h"
#include "learner_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct Canvas {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap;
    HGDIOBJ old;
    Canvas(int w, int h) : bitmap(CreateCompatibleBitmap(GetDC(nullptr), w, h)) {
        old = SelectObject(dc, bitmap);
        PatBlt(dc, 0, 0, w, h, WHITENESS);
    }
    ~Canvas() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// A 20 x 10 picture: white, with a black pixel at (1, 1) in the key at (0, 0)-(10, 10).
HBITMAP KeyboardPicture() {
    Canvas picture(20, 10);
    SetPixel(picture.dc, 1, 1, RGB(0, 0, 0));
    SelectObject(picture.dc, picture.old);
    const HBITMAP kept = picture.bitmap;
    picture.bitmap = CreateCompatibleBitmap(GetDC(nullptr), 1, 1); // the canvas frees this one
    picture.old = SelectObject(picture.dc, picture.bitmap);
    return kept;
}

TEST(LearnerDrawing, HeatTintsTheMissedKeysFaceAndKeepsItsDarkPixels) {
    const HBITMAP keyboard = KeyboardPicture();
    LearnerKeyBoxes keys{};
    keys[0] = RECT{0, 0, 10, 10};  // A: missed
    keys[1] = RECT{10, 0, 20, 10}; // B: never missed
    LearnerHeat heat{};
    heat[0] = 3;
    Canvas screen(40, 20);
    ASSERT_TRUE(LearnerDrawHeat(screen.dc, 5, 5, keyboard, keys, heat));
    const COLORREF face = GetPixel(screen.dc, 5 + 5, 5 + 5);
    EXPECT_EQ(GetRValue(face), 224); // the most missed key takes the full tint
    EXPECT_EQ(GetGValue(face), 32);
    EXPECT_EQ(GetPixel(screen.dc, 5 + 1, 5 + 1), RGB(0, 0, 0));        // a label stays dark
    EXPECT_EQ(GetPixel(screen.dc, 5 + 15, 5 + 5), RGB(255, 255, 255)); // untouched key
    EXPECT_EQ(GetPixel(screen.dc, 4, 4), RGB(255, 255, 255));          // outside the picture
    heat[1] = 6; // now A has half the most: a lighter tint
    ASSERT_TRUE(LearnerDrawHeat(screen.dc, 5, 5, keyboard, keys, heat));
    EXPECT_GT(GetGValue(GetPixel(screen.dc, 10, 10)), 32);
    EXPECT_FALSE(LearnerDrawHeat(screen.dc, 0, 0, nullptr, keys, heat));
    DeleteObject(keyboard);
}

TEST(LearnerDrawing, ChartPutsTheFastestRunAtTheTopOfItsScale) {
    // Speeds 10 and 40: a scale of 0 to 40 in four steps, the second point on its top line.
    const std::vector<LearnerPoint> points{{1740787200, 10, 90, 1}, {1740873600, 40, 100, 1}};
    Canvas screen(400, 200);
    LearnerChartLook look;
    look.speed = RGB(255, 0, 0);
    LearnerDrawChart(screen.dc, RECT{0, 0, 400, 200}, points, look);
    // The plot spans x 40 to 360 and y 24 to 178: the last point's mark is centred at (360, 24).
    EXPECT_EQ(GetPixel(screen.dc, 360, 24), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(screen.dc, 40, 178 - 154 / 4), RGB(255, 0, 0)); // 10 of 40
}

TEST(LearnerDrawing, ChartOfSpeedsNoRunCanHaveStillDrawsItsScale) {
    // Points made by hand, not read: infinity and NaN take no part in the scale.
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<LearnerPoint> points{
        {1740787200, inf, 90, 1}, {1740830400, std::nan(""), 90, 1}, {1740873600, 40, 100, 1}};
    Canvas screen(400, 200);
    LearnerChartLook look;
    look.speed = RGB(255, 0, 0);
    LearnerDrawChart(screen.dc, RECT{0, 0, 400, 200}, points, look);
    EXPECT_EQ(GetPixel(screen.dc, 360, 24), RGB(255, 0, 0)); // 40 at the top of 0 to 40
}

TEST(LearnerExport, CsvHoldsARowARunWithItsMissesInUtf8) {
    LearnerHistory h;
    h.runs.push_back({1740816309, "drill", "A,B.TXT", 300, 30, 2, 6.0, "default"});
    h.runs.push_back({1740800000, "keys", "home row", 60, 10, 0, 10.0, "default"});
    h.misses.push_back({1740816309, "drill", "永", "水", 1250});
    h.misses.push_back({1740816309, "drill", "許", "x", 80});
    const std::string csv = LearnerCsv(h, 8 * 3600);
    const std::string expected = reinterpret_cast<const char *>(
        u8"\uFEFF時間,課程,練習檔,秒數,正確字數,錯字數,速度（字/"
        u8"分）,正確率（%）,打錯的字,資料套件\r\n"
        u8"2025-03-01 11:33:20,keys,home row,60,10,0,10.0,100.0,,default\r\n"
        u8"2025-03-01 16:05:09,drill,\"A,B.TXT\",300,30,2,6.0,93.8,永許,default\r\n");
    EXPECT_EQ(csv, expected);
}

class LearnerExportFile : public LearnerFolder {};

TEST_F(LearnerExportFile, WritesTheCsvWholeOrNotAtAll) {
    LearnerHistory h;
    h.runs.push_back({1740816309, "drill", "W2000.TXT", 300, 30, 2, 6.0, "default"});
    const std::string path = Path("export.csv");
    ASSERT_TRUE(LearnerWriteCsv(path, h, 0));
    EXPECT_EQ(Contents(path), LearnerCsv(h, 0));
    EXPECT_FALSE(LearnerWriteCsv(Path("missing/export.csv"), h, 0));
}

TEST_F(LearnerExportFile, ALinkPlantedAtATemporaryNameIsNeverWrittenThrough) {
    LearnerHistory h;
    h.runs.push_back({1740816309, "drill", "W2000.TXT", 300, 30, 2, 6.0, "default"});
    const std::vector<LearnerBookEntry> book{{"永", 2, 0, 1740816309}};
    const std::string victim = Path("victim");
    Write(victim, "untouched");
    std::filesystem::create_symlink(victim, Path("export.csv.new"));
    std::filesystem::create_symlink(victim, Path("book.txt.new"));
    EXPECT_TRUE(LearnerWriteCsv(Path("export.csv"), h, 0));
    EXPECT_TRUE(LearnerWriteBookText(Path("book.txt"), book, "的", 3));
    EXPECT_EQ(Contents(victim), "untouched");
    EXPECT_EQ(Contents(Path("export.csv")), LearnerCsv(h, 0));
    EXPECT_FALSE(std::filesystem::is_symlink(Path("book.txt")));
}

} // namespace
