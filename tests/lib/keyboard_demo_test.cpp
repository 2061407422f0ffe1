// The default pack's keyboard in a 640 x 442 window, as a lesson shows it: both hands at rest, the
// A key pressed with its reaching hand, and a help box for 明 pointing at it. Compared with its
// golden hash; the golden picture is keyboard_demo_golden.png beside this file. A mismatch
// leaves the window's picture as keyboard_demo.png in the temporary folder for inspection.

#include "lib_fixture.h"
#include "qxwin_testing.h"

namespace {

// FNV-1a over the 0x00BBGGRR value of every client pixel, rows top to bottom.
constexpr uint64_t kDemoHash = 0xa15d065a6e93abd6;

LRESULT CALLBACK PlainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(window, message, wParam, lParam);
}

TEST(KeyboardDemo, DrawsAsItsGolden) {
    setenv("QX_FONTS", "unifont", 1); // the pinned font set: pixels independent of the host
    const std::filesystem::path pack = QX_PACKAGE_DIR;
    for (const char *name : {"KeyBoard.dat", "Hand.dat", "qx.tab", "qxglyf.dat"})
        if (!std::filesystem::exists(pack / name))
            GTEST_SKIP() << "no default pack built";
    qxtest::DataFolder folder;
    qxtest::WriteResidentData(folder);
    for (const char *name : {"KeyBoard.dat", "Hand.dat", "qx.tab", "qxglyf.dat"})
        std::filesystem::copy_file(pack / name, name,
                                   std::filesystem::copy_options::overwrite_existing);
    qxtest::Attached lib;
    ASSERT_TRUE(lib.ok());

    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "KeyboardDemo";
    RegisterClassA(&wc);
    const HWND window = CreateWindowExA(0, "KeyboardDemo", "keyboard", WS_POPUP | WS_VISIBLE, 0, 0,
                                        640, 442, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const RECT all{0, 0, 640, 442};
    FillRect(dc, &all, white);
    ASSERT_EQ(ShowKeyboard(dc, 1), 1);
    PicRecord pair[2]{};
    const DWORD corner = SetKey(dc, pair, 'A', 0, 0, 1);
    ASSERT_NE(pair[1].bitmap, nullptr);
    ASSERT_EQ(ShowPic(dc, &pair[1], 0, 0, -1), 1);
    PicRecord box{};
    const int keyX = pair[1].x + static_cast<short>(LOWORD(corner));
    const int keyY = pair[1].y + static_cast<short>(HIWORD(corner));
    ASSERT_EQ(HelpBox(window, qxtest::Big5("明"), keyX + 90, keyY + 110, keyX, keyY, &box), 1);

    uint64_t hash = 0xCBF29CE484222325ULL;
    for (int y = 0; y < 442; ++y)
        for (int x = 0; x < 640; ++x) {
            const COLORREF pixel = GetPixel(dc, x, y);
            for (int shift = 0; shift < 32; shift += 8) {
                hash ^= pixel >> shift & 0xFF;
                hash *= 0x100000001B3ULL;
            }
        }
    if (hash != kDemoHash) {
        const auto out = std::filesystem::temp_directory_path() / "keyboard_demo.png";
        QxTestScreenshot(window, out.string().c_str());
        ADD_FAILURE() << "picture differs from its golden (hash 0x" << std::hex << hash << "); see "
                      << out.string();
    }
    ReleaseDC(window, dc);
    DeleteObject(box.bitmap);
    for (PicRecord &r : pair)
        DeleteObject(r.bitmap);
    QxTestReset();
}

} // namespace
