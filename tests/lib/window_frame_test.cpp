// The main window frame, the hand-back, stored rectangles and the raised box, on the headless
// backend's 800 x 600 screen.

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace {

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

LRESULT CALLBACK RefusingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CREATE)
        return -1;
    return DefWindowProcA(window, message, wParam, lParam);
}

void Register(const char *name, WNDPROC procedure) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = procedure;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClassA(&wc);
}

class WindowFrame : public ::testing::Test {
  protected:
    void TearDown() override { QxTestReset(); }
};

TEST_F(WindowFrame, ClientIs640By442AndTheFrameIsCentred) {
    Register("FrameTest", PlainProc);
    const HWND window = CreateMainWindow("FrameTest", "title", SW_SHOWNORMAL);
    ASSERT_NE(window, nullptr);
    RECT client{};
    RECT frame{};
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 442);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    EXPECT_EQ(frame.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    EXPECT_EQ(frame.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_EQ(GetWindowLongA(window, GWL_STYLE) & (WS_THICKFRAME | WS_MAXIMIZEBOX), 0);
}

TEST_F(WindowFrame, RefusedCreationGivesNone) {
    Register("FrameRefused", RefusingProc);
    EXPECT_EQ(CreateMainWindow("FrameRefused", "title", SW_SHOWNORMAL), nullptr);
}

TEST_F(WindowFrame, ReturnMainWindowShowsAndRaisesTheNamedWindow) {
    Register("FrameStarter", PlainProc);
    for (const char *suffix : {"", "xyz", " tail"}) {
        const HWND starter = CreateWindowExA(0, "FrameStarter", "starter", WS_OVERLAPPEDWINDOW, 0,
                                             0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(starter, nullptr);
        ShowWindow(starter, SW_HIDE);
        const auto value = reinterpret_cast<uintptr_t>(starter);
        for (const uintptr_t number : {value & 0xFFFF, value}) {
            ShowWindow(starter, SW_HIDE);
            const std::string text = "  " + std::to_string(number) + suffix;
            ReturnMainWindow(text.c_str());
            EXPECT_TRUE(IsWindowVisible(starter)) << text;
            EXPECT_NE(GetWindowLongA(starter, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << text;
        }
        DestroyWindow(starter);
    }
    ReturnMainWindow(nullptr); // nothing to do
    ReturnMainWindow("");      // window 0: both calls fail quietly
}

TEST(StoredRectangle, WidensWithoutSign) {
    const WORD stored[4] = {0xFFFF, 10, 20, 30};
    RECT rect{};
    SetUserRect(&rect, stored);
    EXPECT_EQ(rect.left, 65535);
    EXPECT_EQ(rect.top, 10);
    EXPECT_EQ(rect.right, 20);
    EXPECT_EQ(rect.bottom, 30);
}

TEST(RaisedBox, WhiteTopLeftGreyBottomRightPenRestored) {
    const HDC screen = GetDC(nullptr);
    const HDC dc = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    PatBlt(dc, 0, 0, 8, 8, BLACKNESS);
    const HGDIOBJ ownPen = GetCurrentObject(dc, OBJ_PEN);
    DrawBox(dc, 1, 1, 6, 6);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), ownPen);
    const COLORREF white = RGB(255, 255, 255);
    const COLORREF grey = RGB(128, 128, 128);
    EXPECT_EQ(GetPixel(dc, 1, 1), white); // top-left corner, drawn by the white pen last
    EXPECT_EQ(GetPixel(dc, 3, 1), white);
    EXPECT_EQ(GetPixel(dc, 1, 3), white);
    EXPECT_EQ(GetPixel(dc, 6, 3), grey);
    EXPECT_EQ(GetPixel(dc, 3, 6), grey);
    EXPECT_EQ(GetPixel(dc, 6, 6), grey);
    EXPECT_EQ(GetPixel(dc, 6, 1), grey);  // the grey start; the white top line stops before it
    EXPECT_EQ(GetPixel(dc, 1, 6), white); // the white start; the grey bottom line stops before it
    EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0));
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

} // namespace
