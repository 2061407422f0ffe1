// painting.h - the parts of painting that the default window procedure uses.
#pragma once

#include <windows.h>

namespace qx::user {

// WM_PAINT by default: BeginPaint (erasing when owed) and EndPaint, which validates.
void paint_default(HWND window);
// WM_ERASEBKGND by default: fills the DC's clip with the class background brush; 1 when
// erased, 0 for a class without a brush.
LRESULT paint_erase_background(HWND window, HDC dc);

} // namespace qx::user
