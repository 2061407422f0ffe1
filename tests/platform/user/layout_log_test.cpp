// layout_log_test.cpp - the layout log and its check: what a window shows where, carried through
// a back buffer, and each fault the check names, with what it lets pass.

#include "support/layout_check.h"

#include <windows.h>

#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

std::function<void(HDC)> paintWith;

LRESULT CALLBACK LayoutWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        const HDC dc = BeginPaint(hwnd, &ps);
        // Through a back buffer, as the lessons draw: the log follows the pixels.
        const HDC back = CreateCompatibleDC(dc);
        const HBITMAP bitmap = CreateCompatibleBitmap(dc, 200, 100);
        const HGDIOBJ old = SelectObject(back, bitmap);
        PatBlt(back, 0, 0, 200, 100, WHITENESS);
        SetBkMode(back, TRANSPARENT);
        paintWith(back);
        BitBlt(dc, 0, 0, 200, 100, back, 0, 0, SRCCOPY);
        DeleteObject(SelectObject(back, old));
        DeleteDC(back);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

std::vector<std::string> FaultsOf(std::function<void(HDC)> paint) {
    QxTestReset();
    static const ATOM atom = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = LayoutWndProc;
        wc.lpszClassName = "layout test";
        return RegisterClassA(&wc);
    }();
    EXPECT_NE(atom, 0);
    paintWith = std::move(paint);
    QxTestLayoutLog(TRUE);
    const HWND window = CreateWindowExA(0, "layout test", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100,
                                        nullptr, nullptr, nullptr, nullptr);
    QxTestRunUntilIdle(nullptr);
    std::vector<std::string> faults = qxsupport::LayoutFaults(window, 200, 100);
    QxTestLayoutLog(FALSE);
    DestroyWindow(window);
    return faults;
}

void Out(HDC dc, int x, int y, const char *text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

TEST(LayoutLog, NamesEachFaultAndLetsThroughWhatReadsWhole) {
    struct Case {
        const char *name;
        std::function<void(HDC)> paint;
        const char *fault; // a part of the one fault expected; null for none
    } cases[] = {
        {"apart",
         [](HDC dc) {
             Out(dc, 10, 10, "one");
             Out(dc, 10, 40, "two");
         },
         nullptr},
        {"off the right edge", [](HDC dc) { Out(dc, 180, 10, "wide text"); }, "leaves the window"},
        {"over another",
         [](HDC dc) {
             Out(dc, 10, 10, "one");
             Out(dc, 20, 14, "two");
         },
         "\"one\" at 10,10-34,26 lies under \"two\""},
        {"across a frame's edge",
         [](HDC dc) {
             Rectangle(dc, 50, 5, 150, 30);
             Out(dc, 40, 10, "edge");
         },
         "crosses the frame"},
        {"inside a frame",
         [](HDC dc) {
             Rectangle(dc, 5, 5, 150, 30);
             Out(dc, 10, 10, "in");
         },
         nullptr},
        {"under a panel drawn later",
         [](HDC dc) {
             Out(dc, 10, 10, "under the panel");
             Rectangle(dc, 40, 5, 150, 40);
             Out(dc, 60, 12, "on");
         },
         nullptr},
        {"cut by its box",
         [](HDC dc) {
             RECT box{10, 10, 30, 30};
             DrawTextA(dc, "longer than its box", -1, &box, DT_SINGLELINE);
         },
         "is cut by its box"},
        {"recoloured in place",
         [](HDC dc) {
             Out(dc, 10, 10, "abc");
             Out(dc, 18, 10, "b");
         },
         nullptr},
    };
    for (const Case &c : cases) {
        const std::vector<std::string> faults = FaultsOf(c.paint);
        if (c.fault == nullptr) {
            EXPECT_TRUE(faults.empty()) << c.name << ":" << qxsupport::JoinFaults(faults);
        } else {
            ASSERT_EQ(faults.size(), 1u) << c.name << ":" << qxsupport::JoinFaults(faults);
            EXPECT_NE(faults[0].find(c.fault), std::string::npos) << c.name << ": " << faults[0];
        }
    }
}

} // namespace
