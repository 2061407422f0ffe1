/*
 * drill_screen.cpp - the drill's back buffer, saved background and repaint.
 */

#include "drill_screen.h"

#include "qxshare.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr COLORREF kTextRow = RGB(0, 0, 0);
constexpr COLORREF kTypedRow = RGB(0, 0, 128);
constexpr COLORREF kCursorCell = RGB(0, 0, 255);
constexpr COLORREF kCounters = RGB(0, 128, 128);
constexpr COLORREF kComment = RGB(0, 0, 255);

void PaintGrid(HDC dc, const DrillView &view) {
    const DrillConfig &config = *view.config;
    const DrillGrid &grid = *view.grid;
    const int size = config.fontSize;
    const HFONT old = static_cast<HFONT>(SelectObject(dc, view.gridFont));
    for (int row = 0; row < grid.rows; ++row) {
        SetTextColor(dc, row % 2 == 0 ? kTextRow : kTypedRow);
        const auto *text = reinterpret_cast<LPCSTR>(
            &grid.cells[static_cast<size_t>(row) * static_cast<size_t>(grid.columns)]);
        TextOutA(dc, config.gridBox.left, config.gridBox.top + row * size, text, 2 * grid.columns);
    }
    const int cursor = view.run->cursor;
    const int x = config.gridBox.left + cursor % grid.columns * size;
    const int y = config.gridBox.top + cursor / grid.columns * size;
    SetTextColor(dc, kCursorCell);
    TextOutA(dc, x, y, reinterpret_cast<LPCSTR>(&grid.cells[static_cast<size_t>(cursor)]), 2);
    SelectObject(dc, old);

    const HGLOBAL prompt = config.promptPictures[PromptOfClass(view.run->tableHint.words[3])];
    if (auto *bytes = static_cast<LPBYTE>(GlobalLock(prompt))) {
        DrawOut(dc, bytes + 6, x, y + size, nullptr);
        GlobalUnlock(prompt);
    }
}

void PaintCounters(HDC dc, const DrillView &view) {
    const DrillConfig &config = *view.config;
    const DrillRun &run = *view.run;
    const HFONT old = static_cast<HFONT>(SelectObject(dc, view.messageFont));
    SetTextColor(dc, kCounters);
    const DWORD speed = RunSpeed(run.count, run.elapsed);
    char text[4][32];
    const int lengths[4] = {
        std::snprintf(text[0], sizeof text[0], "%2d", view.timeLimit),
        std::snprintf(text[1], sizeof text[1], "%02u:%02u", static_cast<unsigned>(run.elapsed / 60),
                      static_cast<unsigned>(run.elapsed % 60)),
        std::snprintf(text[2], sizeof text[2], "%5d", run.count),
        std::snprintf(text[3], sizeof text[3], "%3u.%1u", static_cast<unsigned>(speed / 10),
                      static_cast<unsigned>(speed % 10)),
    };
    const POINT places[4] = {config.timeLimitPos, config.elapsedPos, config.countPos,
                             config.speedPos};
    for (int i = 0; i < 4; ++i)
        TextOutA(dc, places[i].x, places[i].y, text[i], lengths[i]);
    SelectObject(dc, old);
}

void PaintAccuracy(HDC dc, POINT at, const DrillRun &run) {
    const DWORD accuracy = RunAccuracy(run.count, run.misses);
    char text[40];
    const int length = std::snprintf(text, sizeof text, "正確率 %u.%u%%  錯 %d 字",
                                     static_cast<unsigned>(accuracy / 10),
                                     static_cast<unsigned>(accuracy % 10), run.misses);
    TextOutA(dc, at.x, at.y, text, length);
}

void PaintOverlay(HDC dc, const DrillView &view) {
    const DrillConfig &config = *view.config;
    const DrillRun &run = *view.run;
    if (run.state == RunState::typing)
        return;
    const HFONT old = static_cast<HFONT>(SelectObject(dc, view.messageFont));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = SetTextColor(dc, kComment);
    if (run.state == RunState::finished) {
        DrawDat(dc, config.finishPicture, nullptr);
        RECT box = config.messageBox;
        DrawTextA(dc, run.comment, -1, &box, DT_LEFT | DT_WORDBREAK);
        if (config.showsAccuracy)
            PaintAccuracy(dc, config.accuracyPos, run);
        if (config.showsCourse && !run.courseLine.empty()) {
            RECT course = config.courseBox;
            DrawTextA(dc, run.courseLine.c_str(), -1, &course, DT_LEFT | DT_WORDBREAK);
        }
    } else {
        DrawDat(dc, config.startPicture, nullptr);
    }
    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

} // namespace

DWORD CALLBACK DrillGlyphPainter(HDC dc, int x, int y, DWORD ch, COLORREF colour) {
    ShowFont(dc, x, y, ch, static_cast<LONG>(colour));
    return GetFontSize();
}

void ResizeDrillScreen(HWND window, DrillScreen *screen, const DrillConfig &config, int width,
                       int height) {
    FreeDrillScreen(screen);
    const RECT &grid = config.gridBox;
    const RECT &score = config.scoreBox;
    const LONG bandTop = config.restoreArea[1];
    const LONG bandWidth = config.restoreArea[2];
    const LONG bandHeight = config.restoreArea[3];
    screen->x0 = static_cast<int>(std::min(score.left, grid.left - bandWidth));
    screen->y0 = static_cast<int>(std::min({score.top, grid.top, bandTop}));
    screen->x1 = static_cast<int>(std::max(score.right, grid.right + bandWidth));
    screen->y1 = static_cast<int>(std::max({score.bottom, grid.bottom, bandTop + bandHeight}));

    const HDC windowDc = GetDC(window);
    screen->backBuffer = CreateCompatibleBitmap(windowDc, width, height);
    screen->background = CreateCompatibleBitmap(windowDc, screen->x1, screen->y1);
    const HDC back = CreateCompatibleDC(windowDc);
    const HDC saved = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    const HGDIOBJ oldBack = SelectObject(back, screen->backBuffer);
    const HGDIOBJ oldSaved = SelectObject(saved, screen->background);
    DrawDat(back, config.mainPicture, DrillGlyphPainter);
    BitBlt(saved, 0, 0, screen->x1, screen->y1, back, screen->x0, screen->y0, SRCCOPY);
    SelectObject(saved, oldSaved);
    SelectObject(back, oldBack);
    DeleteDC(saved);
    DeleteDC(back);
}

void PaintDrillScreen(HDC dc, const DrillScreen &screen, const DrillView &view) {
    const DrillConfig &config = *view.config;
    const HDC back = CreateCompatibleDC(dc);
    const HDC saved = CreateCompatibleDC(dc);
    const HGDIOBJ oldBack = SelectObject(back, screen.backBuffer);
    const HGDIOBJ oldSaved = SelectObject(saved, screen.background);
    BitBlt(back, screen.x0, screen.y0, screen.x1, screen.y1, saved, 0, 0, SRCCOPY);
    SelectObject(saved, oldSaved);
    DeleteDC(saved);

    const int mode = SetBkMode(back, TRANSPARENT);
    if (view.run->list != nullptr)
        PaintGrid(back, view);
    PaintCounters(back, view);
    SetBkMode(back, mode);

    BITMAP size{};
    GetObjectA(screen.backBuffer, sizeof size, &size);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, back, 0, 0, SRCCOPY);
    SelectObject(back, oldBack);
    DeleteDC(back);

    if (view.run->list != nullptr)
        DrawRootHint(dc, config.rootHintPos.x, config.rootHintPos.y, view.run->rootHint);
    if (view.hasHintTable)
        DrawTableHint(dc, config.tableHintPos.x, config.tableHintPos.y, view.run->tableHint);
    PaintOverlay(dc, view);
}

void FreeDrillScreen(DrillScreen *screen) {
    if (screen->backBuffer != nullptr)
        DeleteObject(screen->backBuffer);
    if (screen->background != nullptr)
        DeleteObject(screen->background);
    screen->backBuffer = nullptr;
    screen->background = nullptr;
}
