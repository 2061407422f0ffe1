// guide_screen.h - the help program's window picture: the main picture and the page tabs in a
// back buffer, then the page: its lines, the keyboard with the roots, or the code lookup.
#pragma once

#include <windows.h>

#include "code_lookup.h"
#include "guide_config.h"

// none: the prompt; outside: pasted text that starts with a character no Big5 table holds.
enum class QueryKind { none, character, keys, outside };

// What the lookup page was asked.
struct GuideQuery {
    QueryKind kind = QueryKind::none;
    WORD ch = 0;                      // a character typed through the input method
    char keys[kMaxCodeKeys + 1] = {}; // root keys typed
    BYTE leadByte = 0;                // lead byte waiting for its trail byte
};

// What a repaint draws.
struct GuideView {
    const GuideConfig *config;
    int page; // the page shown
    const GuideQuery *query;
    const CodeIndex *index;
    HFONT textFont;  // pages, tabs and keys
    HFONT largeFont; // the character looked up
    HFONT listFont;  // the characters of a code
};

// The tab strip: page i's tab spans [TabLeft(i), TabLeft(i + 1)) between kTabTop and kTabBottom;
// each tab's share of the strip goes with the length of its title, so that more pages still
// leave every title room.
constexpr int kTabTop = 52;
constexpr int kTabBottom = 74;
int TabLeft(int page, const GuidePages &pages);
// The page whose tab holds the point; -1 for none.
int TabAt(int x, int y, const GuidePages &pages);

// Where the character looked up is drawn, and the help box's corner and pointer.
constexpr RECT kLookupCharBox = {24, 84, 112, 172};
constexpr POINT kHelpBoxCorner = {128, 190};
constexpr POINT kHelpBoxTarget = {100, 168};

// The back buffer of width x height.
HBITMAP CreateBackBuffer(HWND window, int width, int height);

// The whole picture into the back buffer, then onto the window's paint surface; the help box
// of a character looked up is drawn by the caller over the window afterwards.
void PaintGuide(HDC dc, HBITMAP backBuffer, const GuideView &view);

// The text of the version line of the about page.
LPCSTR GuideVersion();
