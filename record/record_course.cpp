/*
 * record_course.cpp - the progress window's course page: the steps' standing and the daily
 * practice, drawn over the window's picture.
 */

#include "record_course.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kHeading = RGB(0, 64, 192);
constexpr COLORREF kDone = RGB(0, 128, 0);
constexpr COLORREF kNote = RGB(96, 96, 96);
constexpr COLORREF kBar = RGB(0, 160, 224);
constexpr RECT kPanel = {16, 48, 624, 412};
constexpr int kLeft = 32;
constexpr int kRowsTop = 132;
constexpr int kRowHeight = 26;

std::string Date(std::int64_t when, int offset) {
    return when == 0 ? "—" : LearnerShortDate(when, offset);
}

std::string Padded(std::string text, size_t columns) {
    while (text.size() < columns)
        text += ' ';
    return text;
}

void Text(HDC dc, int x, int y, const std::string &text, COLORREF colour) {
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

} // namespace

RecordCourse ComputeRecordCourse(const course_format::Course &course,
                                 const LearnerCourseHistory &history, std::int64_t now,
                                 int offset) {
    RecordCourse page;
    page.course = course;
    page.standings = LearnerStandings(course, history);
    page.daily = LearnerDaily(history, now, offset);
    return page;
}

std::string RecordCourseRow(const RecordCourse &page, size_t step, int offset) {
    if (step >= page.course.steps.size() || step >= page.standings.size())
        return {};
    const LearnerStanding &s = page.standings[step];
    char number[8];
    std::snprintf(number, sizeof number, "%2u ", static_cast<unsigned>(step + 1));
    char minutes[16];
    std::snprintf(minutes, sizeof minutes, "%d 分", (s.seconds + 59) / 60);
    std::string row = number + Padded(page.course.steps[step].title, 16) + " " +
                      Padded(Date(s.begun, offset), 7) + Padded(Date(s.done, offset), 7) +
                      Padded(s.begun != 0 ? minutes : "—", 8);
    if (s.state == LearnerStepState::done)
        row += "√ 完成";
    else if (s.state == LearnerStepState::underWay)
        row += s.progress;
    else
        row += "尚未開始";
    return row;
}

std::string RecordDailyLine(const LearnerDailyPractice &daily) {
    char text[160];
    if (daily.daysInRow > 0)
        std::snprintf(text, sizeof text, "今天練了 %d 分鐘，每日目標 %d 分鐘；已連續 %d 天練習",
                      daily.minutesToday, daily.goalMinutes, daily.daysInRow);
    else
        std::snprintf(text, sizeof text, "今天練了 %d 分鐘，每日目標 %d 分鐘", daily.minutesToday,
                      daily.goalMinutes);
    return text;
}

int NextDailyGoal(int goal, bool up) {
    const int moved = up ? goal + kDailyGoalStep : goal - kDailyGoalStep;
    return std::clamp(moved, kDailyGoalLeast, kDailyGoalMost);
}

BOOL SaveDailyGoal(int minutes) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    LearnerEntries entries;
    entries.states.push_back({LearnerNow(), "record", kLearnerDailyState, std::to_string(minutes)});
    return LearnerAppend(LearnerHistoryPath(), entries);
}

void PaintRecordCourse(HDC dc, const RecordCourse &page, int offset) {
    const HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    const HPEN frame = CreatePen(PS_SOLID, 2, kText);
    const HGDIOBJ oldBrush = SelectObject(dc, white);
    const HGDIOBJ oldPen = SelectObject(dc, frame);
    RoundRect(dc, kPanel.left, kPanel.top, kPanel.right, kPanel.bottom, 14, 14);
    Text(dc, kLeft, 58, "我的課程", kHeading);
    // The daily practice: the line, and a bar of today's minutes against the goal.
    const LearnerDailyPractice &daily = page.daily;
    Text(dc, kLeft, 82, RecordDailyLine(daily), kText);
    const int barRight = 592;
    const int filled = kLeft + (barRight - kLeft) *
                                   std::min(daily.minutesToday, daily.goalMinutes) /
                                   std::max(daily.goalMinutes, 1);
    const HBRUSH bar = CreateSolidBrush(kBar);
    const HPEN thin = CreatePen(PS_SOLID, 1, kText);
    SelectObject(dc, thin);
    SelectObject(dc, white);
    Rectangle(dc, kLeft, 104, barRight, 114);
    SelectObject(dc, bar);
    if (filled > kLeft)
        Rectangle(dc, kLeft, 104, filled, 114);
    // The steps.
    const std::string head = "   " + Padded("步驟", 17) + Padded("開始", 7) + Padded("完成", 7) +
                             Padded("用時", 8) + "進度";
    Text(dc, kLeft, kRowsTop - 2, head, kNote);
    const size_t next = LearnerNextStep(page.standings);
    for (size_t i = 0; i < page.course.steps.size(); ++i) {
        const int y = kRowsTop + 22 + static_cast<int>(i) * kRowHeight;
        const bool done = page.standings[i].state == LearnerStepState::done;
        Text(dc, kLeft, y, RecordCourseRow(page, i, offset),
             done        ? kDone
             : i == next ? kHeading
                         : kText);
    }
    if (page.course.steps.empty())
        Text(dc, kLeft, kRowsTop + 22, "這套資料沒有課程。", kText);
    Text(dc, kLeft, 390, "F5 回到學習記錄　＋／－ 調整每日目標", kNote);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(frame);
    DeleteObject(thin);
    DeleteObject(bar);
}
