// user_frame_bench.cpp - one typed byte to a painted and presented 640 x 442 frame on the
// headless backend: WM_CHAR invalidates the client area, WM_PAINT copies the back buffer to the
// window with BitBlt, and the idle loop presents the picture.

#include <qxwin_testing.h>
#include <windows.h>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

const bool headless = [] {
    setenv("QX_BACKEND", "headless", 1);
    return true;
}();

HDC back_buffer;
HBITMAP back_bitmap;
HGDIOBJ back_previous;
long chars_seen;

LRESULT CALLBACK frame_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    switch (m) {
    case WM_CHAR:
        ++chars_seen;
        InvalidateRect(h, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        BitBlt(dc, 0, 0, 640, 442, back_buffer, 0, 0, SRCCOPY);
        EndPaint(h, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(h, m, w, l);
    }
}

void BM_TypedByteToPresentedFrame(benchmark::State &state) {
    (void)headless;
    WNDCLASSA wc{};
    wc.lpfnWndProc = frame_proc;
    wc.lpszClassName = "FrameBench";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "FrameBench", "frame", WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 77, 66,
                             646, 467, nullptr, nullptr, nullptr, nullptr);
    HDC window_dc = GetDC(h);
    back_buffer = CreateCompatibleDC(window_dc);
    back_bitmap = CreateCompatibleBitmap(window_dc, 640, 442);
    ReleaseDC(h, window_dc);
    back_previous = SelectObject(back_buffer, back_bitmap);
    PatBlt(back_buffer, 0, 0, 640, 442, WHITENESS);
    QxTestRunUntilIdle(nullptr);
    const DWORD frames_before = QxTestFramesPresented();
    for (auto _ : state) {
        QxTestImeCommitBig5("a");
        QxTestRunUntilIdle(nullptr);
    }
    state.counters["frames"] = static_cast<double>(QxTestFramesPresented() - frames_before);
    benchmark::DoNotOptimize(chars_seen);
    SelectObject(back_buffer, back_previous);
    DeleteObject(back_bitmap);
    DeleteDC(back_buffer);
    DestroyWindow(h);
}
BENCHMARK(BM_TypedByteToPresentedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
