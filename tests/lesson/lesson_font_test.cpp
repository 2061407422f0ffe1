// The lessons' fonts: the fixed system font's attributes with the face and height asked for.

#include "lesson_font.h"

#include <gtest/gtest.h>

namespace {

TEST(LessonFont, FixedSystemFontWithFaceHeightAndHalfWidth) {
    LOGFONTA system{};
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof system, &system);
    const struct {
        const char *face; // null: the system font's own
        int height;
        const char *madeFace;
        int width;
    } cases[] = {
        {"標楷體", 25, "標楷體", 12},
        {"細明體", 16, "細明體", 8},
        {nullptr, 16, system.lfFaceName, 8},
        {"A face name longer than a LOGFONT holds", 32, "A face name longer than a LOGFO", 16},
    };
    for (const auto &c : cases) {
        HFONT font = CreateLessonFont(c.face, c.height);
        ASSERT_NE(font, nullptr) << c.madeFace;
        LOGFONTA made{};
        GetObjectA(font, sizeof made, &made);
        EXPECT_STREQ(made.lfFaceName, c.madeFace);
        EXPECT_EQ(made.lfHeight, c.height) << c.madeFace;
        EXPECT_EQ(made.lfWidth, c.width) << c.madeFace;
        EXPECT_EQ(made.lfWeight, system.lfWeight) << c.madeFace;
        EXPECT_EQ(made.lfCharSet, system.lfCharSet) << c.madeFace;
        EXPECT_EQ(made.lfPitchAndFamily, system.lfPitchAndFamily) << c.madeFace;
        HFONT none = nullptr;
        DeleteLessonFonts({&font, &none});
        EXPECT_EQ(font, nullptr);
    }
}

} // namespace
