// painting_test.cpp - update regions and WM_PAINT: made from the invalid area, once, parents
// before children, not for hidden windows; validation; UpdateWindow at once; redraw on resize
// by class style.

#include "user_fixture.h"

using namespace qxtest;

namespace {

int paints_of(HWND h) {
    int n = 0;
    for (const Record &r : records())
        if (r.hwnd == h && r.message == WM_PAINT)
            ++n;
    return n;
}

RECT update_of(HWND h) {
    RECT r{};
    GetUpdateRect(h, &r, FALSE);
    return r;
}

bool same(const RECT &a, const RECT &b) {
    return EqualRect(&a, &b) != FALSE;
}

} // namespace

TEST_F(UserTest, InvalidAreasCollectIntoOnePaint) {
    HWND h = main_window(WS_VISIBLE);
    pump();
    records().clear();
    const RECT a{10, 10, 20, 20};
    const RECT b{100, 50, 110, 60};
    InvalidateRect(h, &a, FALSE);
    InvalidateRect(h, &b, FALSE);
    EXPECT_TRUE(same(update_of(h), RECT{10, 10, 110, 60}));
    pump();
    EXPECT_EQ(paints_of(h), 1);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));

    // Invalid parts outside the client area are dropped.
    const RECT outside{700, 500, 900, 700};
    InvalidateRect(h, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(UserTest, ValidateRectRemovesPartOfTheRegion) {
    HWND h = main_window(WS_VISIBLE);
    pump();
    const RECT a{0, 0, 100, 100};
    InvalidateRect(h, &a, FALSE);
    const RECT left{0, 0, 50, 100};
    ValidateRect(h, &left);
    EXPECT_TRUE(same(update_of(h), RECT{50, 0, 100, 100}));
    ValidateRect(h, nullptr);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE));
}

TEST_F(UserTest, HiddenWindowsGetNoPaintAndShowingPaintsAll) {
    HWND h = main_window();
    InvalidateRect(h, nullptr, TRUE);
    pump();
    EXPECT_EQ(paints_of(h), 0);
    ShowWindow(h, SW_SHOW);
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_TRUE(same(update_of(h), client));
    pump();
    EXPECT_EQ(paints_of(h), 1);
}

TEST_F(UserTest, ShowingAParentPaintsItsChildrenToo) {
    HWND parent = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent,
                                 nullptr, nullptr, nullptr);
    pump();
    ShowWindow(parent, SW_HIDE);
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
    records().clear();
    pump();
    EXPECT_EQ(paints_of(parent), 1);
    EXPECT_EQ(paints_of(child), 1);
}

TEST_F(UserTest, ParentsPaintBeforeChildrenAndUpdateWindowPaintsAtOnce) {
    HWND parent = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent,
                                 nullptr, nullptr, nullptr);
    records().clear();
    InvalidateRect(child, nullptr, FALSE);
    InvalidateRect(parent, nullptr, FALSE);
    UpdateWindow(parent);
    std::vector<HWND> order;
    for (const Record &r : records())
        if (r.message == WM_PAINT)
            order.push_back(r.hwnd);
    EXPECT_EQ(order, (std::vector<HWND>{parent, child}));
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(UserTest, HidingAChildInvalidatesTheParentUnderIt) {
    HWND parent = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 20, 50, 40, parent,
                                 nullptr, nullptr, nullptr);
    pump();
    ShowWindow(child, SW_HIDE);
    EXPECT_TRUE(same(update_of(parent), RECT{10, 20, 60, 60}));
    EXPECT_FALSE(IsWindowVisible(child));
}

TEST_F(UserTest, ResizeRedrawsAllOnlyForRedrawClasses) {
    register_class("Plain", 0);
    struct Case {
        const char *cls;
        RECT expected; // after growing the client area by 10 x 10 from 100 x 100
    };
    const Case cases[] = {{"Recorder", {0, 0, 110, 110}}, {"Plain", {0, 0, 110, 110}}};
    for (const Case &c : cases) {
        HWND h = CreateWindowExA(0, c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        pump();
        MoveWindow(h, 0, 0, 110, 110, TRUE);
        EXPECT_TRUE(same(update_of(h), c.expected)) << c.cls;
        ValidateRect(h, nullptr);
        // Shrinking exposes nothing new: only a redraw class repaints.
        MoveWindow(h, 0, 0, 105, 105, TRUE);
        EXPECT_EQ(GetUpdateRect(h, nullptr, FALSE) != FALSE, std::string(c.cls) == "Recorder")
            << c.cls;
        DestroyWindow(h);
    }
    // A plain class grown only sideways repaints the new strip alone.
    HWND h = CreateWindowExA(0, "Plain", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                             nullptr, nullptr, nullptr);
    pump();
    MoveWindow(h, 0, 0, 120, 100, TRUE);
    EXPECT_TRUE(same(update_of(h), RECT{100, 0, 120, 100}));
    ValidateRect(h, nullptr);
    MoveWindow(h, 0, 0, 130, 100, FALSE);
    EXPECT_FALSE(GetUpdateRect(h, nullptr, FALSE)) << "no repaint asked";
}
