// The score box: results for OK and Cancel, a module without the template, and the statistics
// text of the worked example drawn as DrawTextA draws it.

#include "lib_fixture.h"
#include "qxwin_testing.h"

#include <string>

namespace {

// Opens the score box over an owner window and checks both its result and the text it paints.
// Score does not return until the box closes, so a driver callback is registered first; it
// compares the painted statistics with a reference drawing and then presses a button. Findings
// travel back through a Drive on the test's stack, which has to live until Score returns.
LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

// The instance given here ties the window to a module, and that choice is what separates the two
// tests: the test program for a working box, QXSHARE for one without the template.
HWND MakeOwner(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.hInstance = instance;
    wc.lpszClassName = "ScoreOwner";
    RegisterClassA(&wc);
    const HWND owner = CreateWindowExA(0, "ScoreOwner", "lesson", WS_OVERLAPPEDWINDOW, 0, 0, 640,
                                       480, nullptr, nullptr, instance, nullptr);
    ShowWindow(owner, SW_SHOW);
    return owner;
}

// button is the input; the flags are results. If the driver is not called, matched stays false and
// the test fails.
struct Drive {
    int button;
    bool matched = false;
    bool checked = false;
};

// Renders the expected statistics with the box's own font and compares them with the box.
bool StatisticsMatch(HWND box, const std::string &expected) {
    RECT client{};
    GetClientRect(box, &client);
    const HDC screen = GetDC(box);
    const HDC dc = CreateCompatibleDC(screen);
    // Made from the window's DC, because a new memory DC holds a monochrome bitmap and would give
    // a bitmap without colours.
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(box, screen);
    const HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)));
    SetBkMode(dc, TRANSPARENT);
    // DT_CALCRECT only measures, so the text is drawn by the second call into its own rectangle.
    RECT measured = client;
    DrawTextA(dc, expected.c_str(), static_cast<int>(expected.size()), &measured,
              DT_WORDBREAK | DT_CALCRECT);
    RECT text = client;
    DrawTextA(dc, expected.c_str(), static_cast<int>(expected.size()), &text, DT_WORDBREAK);
    // Without this test an empty measurement would skip the loops and count as a match. Only rows
    // down to the text's height are compared.
    bool same = measured.bottom > 0;
    for (int y = 0; y < measured.bottom && same; ++y) {
        for (int x = 0; x < client.right && same; ++x) {
            DWORD shown = 0;
            QxTestGetPixel(box, x, y, &shown);
            const COLORREF drawn = GetPixel(dc, x, y);
            // COLORREF has red in the low byte, the box's pixel has it in the third: 0x0000FF
            // becomes 0xFF0000.
            const DWORD rgb = GetRValue(drawn) << 16 | GetGValue(drawn) << 8 | GetBValue(drawn);
            same = shown == rgb;
        }
    }
    // The font belongs to the box and is only put back; the bitmap must be deselected before it is
    // deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return same;
}

BOOL CALLBACK PressWhenPainted(HWND box, LPARAM data) {
    auto *drive = reinterpret_cast<Drive *>(data);
    if (!drive->checked) {
        drive->checked = true;
        // 65 seconds are 1 minute 5, and 30 characters * 60 / 65 = 27.69, shown cut to 27.6 rather
        // than rounded.
        drive->matched = StatisticsMatch(box, "花費時間：1分5秒\n總打字數：30字 共 75 個字根\n"
                                              "平均每分鐘打27.6字\n");
    }
    // Pressed even after a mismatch, so that Score returns and the test can report it.
    QxTestPressButton(box, drive->button);
    return FALSE;
}

class ScoreBox : public ::testing::Test {
  protected:
    void SetUp() override {
        qxtest::WriteResidentData(folder_);
        lib_ = std::make_unique<qxtest::Attached>();
        ASSERT_TRUE(lib_->ok());
    }
    void TearDown() override { QxTestReset(); }

    qxtest::DataFolder folder_;
    std::unique_ptr<qxtest::Attached> lib_;
};

TEST_F(ScoreBox, OkAndCancelAndTheWorkedExample) {
    const HWND owner = MakeOwner(GetModuleHandleA(nullptr));
    Drive ok{IDOK};
    QxTestSetDialogDriver(PressWhenPainted, reinterpret_cast<LPARAM>(&ok));
    EXPECT_EQ(Score(owner, 65, 30, 75), 1);
    EXPECT_TRUE(ok.matched);

    Drive cancel{IDCANCEL};
    QxTestSetDialogDriver(PressWhenPainted, reinterpret_cast<LPARAM>(&cancel));
    EXPECT_EQ(Score(owner, 65, 30, 75), 0);
    EXPECT_TRUE(cancel.matched);
}

// -1 keeps this failure apart from 0, the result for Cancel.
TEST_F(ScoreBox, ModuleWithoutTheTemplate) {
    const HWND owner = MakeOwner(GetModuleHandleA("QXSHARE"));
    EXPECT_EQ(Score(owner, 10, 5, 0), -1);
}

} // namespace
