// split_screen.h - the lesson's window picture: the main picture in a back buffer, the
// character asked drawn large, a slot for each of its roots (the roots typed in their own
// colours with their keys, the due root in outline after a wrong key), the counters and the
// message line; the help box over the window; at the end the run's figures and the characters
// missed with their roots and keys.
#pragma once

#include <windows.h>

#include "lesson_screen.h"
#include "root_glyph.h"

#include "split_config.h"
#include "split_queue.h"
#include "split_run.h"

#include "qxshare.h"

#include <string>

// The back buffer, and the background: the main picture.
struct SplitScreen : LessonScreen {
    PicRecord help = {};    // what the help box covers, while it is shown
    BOOL helpShown = FALSE; // the help box is over the window
};

// What a repaint draws.
struct SplitView {
    const SplitConfig *config;
    const SplitRun *run;
    const SplitTurns *turns;
    HFONT messageFont;
    HFONT charFont; // the character asked
    HFONT listFont; // the characters missed, at the end
};

constexpr COLORREF kSplitOutline = RGB(0, 128, 128); // the due root's outline: the hint colour

// Rebuilds the back buffer and the background for a client area of width x height.
void ResizeSplitScreen(HWND window, SplitScreen *screen, const SplitConfig &config, int width,
                       int height);

// Composes the whole picture into the back buffer and copies it onto dc; a help box that is
// shown is drawn again over it (what it covers saved anew).
void PaintSplitScreen(HWND window, HDC dc, SplitScreen *screen, const SplitView &view);

// Shows the help box for the character asked, pointing at it. FALSE when it has no roots.
BOOL ShowSplitHelp(HWND window, SplitScreen *screen, const SplitView &view);

// Puts back what the help box covered and lets its picture go.
void HideSplitHelp(HWND window, SplitScreen *screen);

// The top-left corner of slot i.
POINT SlotCorner(const SplitConfig &config, int i);
int SlotSize(const SplitConfig &config);

// Where the help box's pointer ends: on the character.
POINT HelpTarget(const SplitConfig &config);

// The same glyph hollow: a line of one pixel in colour around its scaled strokes, which stay
// as the surface is.
void DrawOutlineGlyph(HDC dc, int x, int y, WORD rootChar, int scale, COLORREF colour);

// The pixels of a root's glyph at its cell size: TRUE for ink. Empty without a font.
std::vector<BOOL> GlyphInk(HDC dc, WORD rootChar, int *width, int *height);

// The part of ch (as the rules file takes it apart) that the root of slot gives, as the
// file names it (Big5); empty when the file has no example of ch or the slot is not one of its
// codes.
std::string PartOfSlot(const qxrules::RulesFile &rules, WORD ch, int slot);

// Deletes the bitmaps.
void FreeSplitScreen(SplitScreen *screen);
