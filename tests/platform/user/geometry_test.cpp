// geometry_test.cpp - frames and the system metrics, centring a 640 x 442 client area,
// minimising and restoring, and the topmost band.

#include "user_fixture.h"

using namespace qxtest;

namespace {

std::vector<std::pair<WPARAM, LPARAM>> sizes_of(HWND h) {
    std::vector<std::pair<WPARAM, LPARAM>> out;
    for (const Record &r : records())
        if (r.hwnd == h && r.message == WM_SIZE)
            out.emplace_back(r.wParam, r.lParam);
    return out;
}

} // namespace

TEST_F(UserTest, MainWindowFrameCentresOnTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    HWND h = main_window();
    RECT window{};
    RECT client{};
    GetWindowRect(h, &window);
    GetClientRect(h, &client);
    // The programs' frame code: grow the window by what the client area lacks, then centre.
    const int width = (window.right - window.left) + 640 - client.right;
    const int height = (window.bottom - window.top) + 442 - client.bottom;
    EXPECT_EQ(width, 646);
    EXPECT_EQ(height, 467);
    const int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    records().clear();
    MoveWindow(h, x, y, width, height, TRUE);
    EXPECT_EQ(sizes_of(h),
              (std::vector<std::pair<WPARAM, LPARAM>>{{SIZE_RESTORED, MAKELPARAM(640, 442)}}));
    GetWindowRect(h, &window);
    EXPECT_EQ(window.left, 77);
    EXPECT_EQ(window.top, 66);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    EXPECT_EQ(origin.x, 80);
    EXPECT_EQ(origin.y, 88);
    RECT adjusted{0, 0, 640, 442};
    AdjustWindowRectEx(&adjusted, WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, FALSE, 0);
    EXPECT_EQ(adjusted.right - adjusted.left, 646);
    EXPECT_EQ(adjusted.bottom - adjusted.top, 467);
}

TEST_F(UserTest, MinimiseAndRestoreReportSizes) {
    HWND h = CreateWindowExA(0, "Recorder", "", WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 77, 66,
                             646, 467, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(h, SW_SHOWNORMAL);
    pump();
    records().clear();
    EXPECT_TRUE(ShowWindow(h, SW_MINIMIZE)) << "it was visible";
    EXPECT_TRUE(IsIconic(h));
    RECT client{};
    GetClientRect(h, &client);
    EXPECT_EQ(client.right, 0);
    EXPECT_EQ(GetFocus(), nullptr);
    ShowWindow(h, SW_RESTORE);
    EXPECT_FALSE(IsIconic(h));
    EXPECT_EQ(sizes_of(h), (std::vector<std::pair<WPARAM, LPARAM>>{
                               {SIZE_MINIMIZED, 0}, {SIZE_RESTORED, MAKELPARAM(640, 442)}}));
    RECT window{};
    GetWindowRect(h, &window);
    EXPECT_EQ(window.left, 77);
    EXPECT_EQ(window.bottom, 66 + 467);
    EXPECT_EQ(GetFocus(), h);
    pump();
    int paints = 0;
    for (const Record &r : records())
        paints += r.message == WM_PAINT ? 1 : 0;
    EXPECT_EQ(paints, 1) << "restoring repaints";
}

TEST_F(UserTest, ShowAndTopmostAsTheHandBackUsesThem) {
    HWND h = main_window(WS_VISIBLE);
    HWND other = main_window(WS_VISIBLE);
    EXPECT_EQ(GetActiveWindow(), other);
    EXPECT_TRUE(ShowWindow(h, SW_HIDE));
    EXPECT_FALSE(ShowWindow(h, SW_HIDE)) << "already hidden";
    EXPECT_FALSE(ShowWindow(h, SW_SHOW));
    EXPECT_TRUE(IsWindowVisible(h));
    EXPECT_EQ(GetActiveWindow(), h);
    RECT before{};
    GetWindowRect(h, &before);
    EXPECT_TRUE(SetWindowPos(h, HWND_TOPMOST, 1, 2, 3, 4, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_NE(GetWindowLongA(h, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    RECT after{};
    GetWindowRect(h, &after);
    EXPECT_TRUE(EqualRect(&before, &after));
    // The other window cannot come above the topmost one without being topmost itself.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(GetWindowLongA(other, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // A handle written without its upper bits names the same window.
    HWND low = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(h) & 0xFFFF);
    EXPECT_TRUE(IsWindow(low));
    EXPECT_TRUE(ShowWindow(low, SW_HIDE));
    EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(UserTest, RectHelpersFollowTheirContracts) {
    RECT a{0, 0, 10, 10};
    RECT b{5, 5, 20, 20};
    RECT r{};
    EXPECT_TRUE(IntersectRect(&r, &a, &b));
    const RECT both{5, 5, 10, 10};
    EXPECT_TRUE(EqualRect(&r, &both));
    const RECT c{20, 20, 30, 30};
    EXPECT_FALSE(IntersectRect(&r, &a, &c));
    EXPECT_TRUE(IsRectEmpty(&r));
    EXPECT_TRUE(UnionRect(&r, &a, &b));
    const RECT whole{0, 0, 20, 20};
    EXPECT_TRUE(EqualRect(&r, &whole));
    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5})) << "right edge excluded";
}
