// rules_screen.h - the lesson's window picture: the main picture in a back buffer; on a rule's
// page its heading, its text and two worked examples; for a character the character large, the
// keys typed, and once answered the parts with their codes (head and body in two colours) and
// the diagnosis of a wrong code; at the end the run's figures.
#pragma once

#include <windows.h>

#include "lesson_screen.h"
#include "rules_config.h"
#include "rules_lesson.h"
#include "rules_run.h"

struct RulesScreen : LessonScreen {};

// What a repaint draws.
struct RulesView {
    const RulesConfig *config;
    const RulesRun *run;
    const RulesLesson *lesson;
    const int *rootOfKey; // per key character (0-127), its root number; 0 for none
    HFONT messageFont;
    HFONT charFont;  // the character asked
    HFONT smallFont; // a worked example's character and the part labels
};

constexpr COLORREF kRulesHead = RGB(0, 64, 176);       // the head, its frame and its codes
constexpr COLORREF kRulesBody = RGB(176, 80, 0);       // the body
constexpr COLORREF kRulesWhole = RGB(0, 120, 60);      // a connected shape, one part
constexpr COLORREF kRulesWrong = RGB(192, 0, 0);       // the diagnosis
constexpr COLORREF kRulesSkipped = RGB(150, 150, 150); // a root whose code is not taken

// Rebuilds the back buffer and the background for a client area of width x height.
void ResizeRulesScreen(HWND window, RulesScreen *screen, const RulesConfig &config, int width,
                       int height);

// Composes the whole picture into the back buffer and copies it onto dc.
void PaintRulesScreen(HDC dc, RulesScreen *screen, const RulesView &view);

// Draws an example worked out at (x, y): the character, then each part framed in its role's
// colour with its label, its roots' glyphs and their keys (the taken ones in colour), then the
// code. The width it took.
int DrawWorkedExample(HDC dc, int x, int y, const qxrules::Example &example, const RulesView &view);

void FreeRulesScreen(RulesScreen *screen);
