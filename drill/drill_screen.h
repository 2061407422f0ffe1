// drill_screen.h - the drill's window picture: the main picture in a back buffer, the area that
// changes restored from a saved background, the grid, the counters, the hints and the start
// and finish pictures.
#pragma once

#include <windows.h>

#include "drill_config.h"
#include "drill_grid.h"
#include "drill_run.h"

struct DrillScreen {
    HBITMAP backBuffer = nullptr;       // the client area: main picture, grid and counters
    HBITMAP background = nullptr;       // the changing area as the main picture left it
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // the changing area's corner and its extent
};

// What a repaint draws.
struct DrillView {
    const DrillConfig *config;
    const DrillGrid *grid;
    const DrillRun *run;
    WORD timeLimit;
    HFONT gridFont;
    HFONT messageFont;
    BOOL hasHintTable;
};

// The glyph painter of the main picture: the root glyph font's character, its cell's advance.
DWORD CALLBACK DrillGlyphPainter(HDC dc, int x, int y, DWORD ch, COLORREF colour);

// Rebuilds the back buffer for a client area of width x height and the saved background, with
// the main picture drawn once into it.
void ResizeDrillScreen(HWND window, DrillScreen *screen, const DrillConfig &config, int width,
                       int height);

// The whole repaint, onto the window's paint surface.
void PaintDrillScreen(HDC dc, const DrillScreen &screen, const DrillView &view);

// Deletes the bitmaps.
void FreeDrillScreen(DrillScreen *screen);
