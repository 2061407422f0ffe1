// lesson_screen.h - a lesson window's back buffer and background: the background holds the main
// picture (and whatever a lesson adds to it once per size), and each frame starts as a copy of
// it in the back buffer, is drawn on there and goes to the window in one copy, so that a repaint
// never flickers.
#pragma once

#include <windows.h>

struct LessonScreen {
    HBITMAP backBuffer = nullptr; // the client area as last composed
    HBITMAP background = nullptr; // the main picture, at the client area's size
};

// Makes both bitmaps width × height for window and draws the main picture into the background;
// the bitmaps made before are freed.
void ResizeLessonScreen(HWND window, LessonScreen *screen, HGLOBAL mainPicture, int width,
                        int height);

// Frees both bitmaps.
void FreeLessonScreen(LessonScreen *screen);

// A frame being composed: a memory DC on the back buffer, the background copied in, text drawn
// transparent in the lesson's font.
struct LessonFrame {
    HDC dc;
    int width, height;
    HGDIOBJ oldBitmap, oldFont;
    int oldMode;
};

LessonFrame BeginLessonFrame(HDC windowDc, const LessonScreen &screen, HFONT font);

// The composed frame onto windowDc at (0, 0); the frame's DC restored and deleted.
void EndLessonFrame(HDC windowDc, const LessonFrame &frame);
