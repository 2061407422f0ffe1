// record_screen.h - the progress window's picture: the figures of the history composed once
// into a back buffer over the main picture, copied to the window on every repaint.
#pragma once

#include <windows.h>

#include "learner_drawing.h"
#include "learner_figures.h"
#include "record_config.h"

// Drill runs above this count are charted a point a day.
constexpr size_t kChartRunsByDay = 60;

// The lessons whose runs the chart shows, one at a time, switched with Tab or the arrow keys.
struct RecordLesson {
    const char *program;    // as the history names it
    const char *name;       // Big5, as the menu names it
    const char *speedTitle; // the chart's left axis
};
constexpr int kRecordLessonCount = 3;
extern const RecordLesson kRecordLessons[kRecordLessonCount];

// What the window shows, from the history.
struct RecordFigures {
    bool empty = true;                  // no run of any lesson yet
    int lesson = 0;                     // the lesson charted, in kRecordLessons
    std::vector<LearnerPoint> series;   // its speed and accuracy over time
    LearnerWeek week;                   // this week's runs and minutes, every lesson
    std::vector<LearnerBookEntry> book; // the error book, weakest first
    LearnerHeat heat{};                 // misses per key letter
};

struct RecordScreen {
    HBITMAP backBuffer = nullptr; // the client area, composed
    HBITMAP keyboard = nullptr;   // ShowKeyboard's picture, untinted
    LearnerKeyBoxes keys{};       // each letter's key in that picture
};

// The history's digest as the window reads it, now, at the local time's offset from UTC.
LearnerDigest ReadRecordDigest(const std::string &path, std::int64_t now, int offset);

RecordFigures ComputeRecordFigures(const LearnerDigest &digest, int lesson = 0);

// Charts another lesson of the same history: only the lesson and its series change.
void ChartRecordLesson(const LearnerDigest &digest, int lesson, RecordFigures *figures);

// Rebuilds the back buffer for a client area of width x height, and the keyboard picture with
// its key boxes.
void ResizeRecordScreen(HWND window, RecordScreen *screen, int width, int height);

// Draws the main picture and the figures into the back buffer.
void ComposeRecordScreen(HWND window, const RecordScreen &screen, const RecordConfig &config,
                         const RecordFigures &figures, HFONT font, int offset);

// Copies the back buffer to the window's paint surface.
void PaintRecordScreen(HDC dc, const RecordScreen &screen);

void FreeRecordScreen(RecordScreen *screen);
