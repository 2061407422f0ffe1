// Around a lesson's window procedure: the function keys every lesson gives the same meaning, the
// one warning that the record is not kept, and the back buffer a frame is composed in.

#include "lesson_screen.h"
#include "lesson_window.h"

#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Log() {
    std::string text(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(QxTestReadLog(text.data(), static_cast<int>(text.size()))));
    return text;
}

class LessonWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        QxTestReset();
        ASSERT_TRUE(RegisterLessonClass(GetModuleHandleA(nullptr), DefWindowProcA, "lesson"));
        window_ = CreateWindowExA(0, "lesson", "lesson", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        QxTestClearLog();
    }
    void TearDown() override {
        DestroyWindow(window_);
        UnregisterClassA("lesson", GetModuleHandleA(nullptr));
    }
    // The messages posted to the window since the last call, as (message, wParam).
    std::vector<std::pair<UINT, WPARAM>> Posted() {
        std::vector<std::pair<UINT, WPARAM>> posted;
        MSG msg;
        while (PeekMessageA(&msg, window_, 0, 0, PM_REMOVE))
            if (msg.message == WM_CLOSE || msg.message == WM_COMMAND)
                posted.emplace_back(msg.message, msg.wParam);
        return posted;
    }
    HWND window_ = nullptr;
};

TEST_F(LessonWindow, FunctionKeysCloseFinishAndAskForHelp) {
    using Posts = std::vector<std::pair<UINT, WPARAM>>;
    const struct {
        WPARAM key;
        WPARAM finish; // 0: no run to finish
        Posts posted;
    } cases[] = {
        {VK_F4, 12, {{WM_CLOSE, 0}}},
        {VK_F5, 12, {{WM_COMMAND, 12}}},
        {VK_F5, 0, {}},
        {VK_F2, 12, {}},
        {VK_RETURN, 12, {}},
    };
    for (const auto &c : cases) {
        LessonFunctionKey(window_, c.key, "", c.finish);
        EXPECT_EQ(Posted(), c.posted) << c.key;
    }
    EXPECT_EQ(Log(), "");
    LessonFunctionKey(window_, VK_F1, "", 12); // no help command: a beep
    EXPECT_EQ(Log(), "beep\t0");
    EXPECT_TRUE(Posted().empty());
}

TEST_F(LessonWindow, TheRecordWarningIsShownOncePerSession) {
    QxTestAnswerMessageBox(IDOK);
    BOOL warned = FALSE;
    WarnRecordUnwritten(window_, "lesson", &warned);
    WarnRecordUnwritten(window_, "lesson", &warned);
    EXPECT_TRUE(warned);
    const std::string log = Log();
    EXPECT_EQ(log.find("msgbox"), log.rfind("msgbox")) << log;
    EXPECT_NE(log.find("msgbox\tlesson\t"), std::string::npos) << log;
}

TEST_F(LessonWindow, AFrameStartsAsTheBackgroundAndGoesToTheWindowWhole) {
    const HDC windowDc = GetDC(window_);
    LessonScreen screen;
    screen.backBuffer = CreateCompatibleBitmap(windowDc, 8, 4);
    screen.background = CreateCompatibleBitmap(windowDc, 8, 4);
    const HDC paint = CreateCompatibleDC(windowDc);
    const HGDIOBJ old = SelectObject(paint, screen.background);
    const RECT all{0, 0, 8, 4};
    const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(paint, &all, red);
    DeleteObject(red);
    SelectObject(paint, old);

    const HFONT font = static_cast<HFONT>(GetStockObject(SYSTEM_FIXED_FONT));
    const LessonFrame frame = BeginLessonFrame(windowDc, screen, font);
    EXPECT_EQ(frame.width, 8);
    EXPECT_EQ(frame.height, 4);
    EXPECT_EQ(GetBkMode(frame.dc), TRANSPARENT);
    EXPECT_EQ(GetCurrentObject(frame.dc, OBJ_FONT), font);
    EXPECT_EQ(GetPixel(frame.dc, 7, 3), RGB(255, 0, 0)); // the background, copied in
    SetPixel(frame.dc, 1, 1, RGB(0, 0, 255));            // what the lesson draws
    // The frame goes into another bitmap standing for the window.
    const HBITMAP target = CreateCompatibleBitmap(windowDc, 8, 4);
    const HGDIOBJ oldTarget = SelectObject(paint, target);
    EndLessonFrame(paint, frame);
    EXPECT_EQ(GetPixel(paint, 1, 1), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(paint, 0, 0), RGB(255, 0, 0));
    SelectObject(paint, oldTarget);
    DeleteObject(target);
    DeleteDC(paint);
    ReleaseDC(window_, windowDc);
    FreeLessonScreen(&screen);
    EXPECT_EQ(screen.backBuffer, nullptr);
    EXPECT_EQ(screen.background, nullptr);
}

} // namespace
