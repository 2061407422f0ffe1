// gdi_unit_test.cpp - explicit checks of GDI rules beside the goldens: object lifetimes, window
// DCs and their clip, bounds of DIB reads, and coordinates far outside any bitmap.
#include <windows.h>

#include "gdi/gdi_window_dc.h"

#include <gtest/gtest.h>

namespace {

TEST(GdiObjects, StockObjectsSurviveDeletion) {
    HGDIOBJ pen = GetStockObject(BLACK_PEN);
    EXPECT_TRUE(DeleteObject(pen));
    LOGPEN description{};
    EXPECT_EQ(GetObjectA(pen, sizeof description, &description), int{sizeof description});
    EXPECT_EQ(description.lopnColor, 0u);
}

} // namespace
