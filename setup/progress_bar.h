// progress_bar.h - the copy dialog's bar: a sunken frame, the percentage in blue, and the
// finished part turned blue by an XOR fill in yellow.
#pragma once

#include <windows.h>

// copied * 100 / total, at most 100; 100 when there is nothing to copy (total 0 or below).
int ProgressPercent(long long copied, long long total);

// Draws the bar at percent into the client area of control.
void PaintProgress(HWND control, int percent);
