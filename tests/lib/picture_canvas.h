// picture_canvas.h - a small drawing surface for the library's drawing tests: a memory DC over a
// 32-bit bitmap, filled or patterned, read back pixel by pixel.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace qxtest {

class Canvas {
  public:
    Canvas(int width, int height)
        : width_(width), height_(height), dc_(CreateCompatibleDC(nullptr)),
          bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
          previous_(SelectObject(dc_, bitmap_)) {
        Fill(RGB(255, 255, 255));
    }
    ~Canvas() {
        SelectObject(dc_, previous_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    HDC dc() const { return dc_; }
    int width() const { return width_; }
    int height() const { return height_; }

    void Fill(COLORREF colour) {
        Paint([colour](int, int) { return colour; });
    }

    // Two colours in a checkerboard of single pixels: a stencil that writes its background
    // shows at once.
    void Checker(COLORREF even, COLORREF odd) {
        Paint([=](int x, int y) { return (x + y) % 2 == 0 ? even : odd; });
    }

    void Paint(const std::function<COLORREF(int, int)> &colourAt) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                SetPixel(dc_, x, y, colourAt(x, y));
    }

    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

    std::vector<COLORREF> Pixels() const {
        std::vector<COLORREF> out;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                out.push_back(At(x, y));
        return out;
    }

    // Pixels of the given colour inside [left, right) x [top, bottom).
    int Count(COLORREF colour, int left, int top, int right, int bottom) const {
        int count = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                count += At(x, y) == colour ? 1 : 0;
        return count;
    }
    int Count(COLORREF colour) const { return Count(colour, 0, 0, width_, height_); }

  private:
    int width_;
    int height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ previous_;
};

} // namespace qxtest
