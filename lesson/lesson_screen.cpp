// lesson_screen.cpp - a lesson window's back buffer and background.

#include "lesson_screen.h"

#include "qxshare.h"

#include <initializer_list>

void ResizeLessonScreen(HWND window, LessonScreen *screen, HGLOBAL mainPicture, int width,
                        int height) {
    FreeLessonScreen(screen);
    const HDC windowDc = GetDC(window);
    screen->backBuffer = CreateCompatibleBitmap(windowDc, width, height);
    screen->background = CreateCompatibleBitmap(windowDc, width, height);
    const HDC back = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    const HGDIOBJ old = SelectObject(back, screen->background);
    DrawDat(back, mainPicture, nullptr);
    SelectObject(back, old);
    DeleteDC(back);
}

void FreeLessonScreen(LessonScreen *screen) {
    for (HBITMAP *bitmap : {&screen->backBuffer, &screen->background}) {
        if (*bitmap != nullptr)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}

LessonFrame BeginLessonFrame(HDC windowDc, const LessonScreen &screen, HFONT font) {
    LessonFrame frame{};
    frame.dc = CreateCompatibleDC(windowDc);
    frame.oldBitmap = SelectObject(frame.dc, screen.backBuffer);
    BITMAP size{};
    GetObjectA(screen.backBuffer, sizeof size, &size);
    frame.width = size.bmWidth;
    frame.height = size.bmHeight;
    const HDC source = CreateCompatibleDC(windowDc);
    const HGDIOBJ oldSource = SelectObject(source, screen.background);
    BitBlt(frame.dc, 0, 0, frame.width, frame.height, source, 0, 0, SRCCOPY);
    SelectObject(source, oldSource);
    DeleteDC(source);
    frame.oldMode = SetBkMode(frame.dc, TRANSPARENT);
    frame.oldFont = SelectObject(frame.dc, font);
    return frame;
}

void EndLessonFrame(HDC windowDc, const LessonFrame &frame) {
    SelectObject(frame.dc, frame.oldFont);
    SetBkMode(frame.dc, frame.oldMode);
    BitBlt(windowDc, 0, 0, frame.width, frame.height, frame.dc, 0, 0, SRCCOPY);
    SelectObject(frame.dc, frame.oldBitmap);
    DeleteDC(frame.dc);
}
