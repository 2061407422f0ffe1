// window_dc_none.cpp - painting in a build without the drawing layer: no DC can be had, so the
// default WM_PAINT validates the update region and nothing is erased.

#include "user/painting.h"

namespace qx::user {

void paint_default(HWND window) {
    ValidateRect(window, nullptr);
}

LRESULT paint_erase_background(HWND, HDC) {
    return 0;
}

void paint_release_window_dcs(HWND) {}

} // namespace qx::user
