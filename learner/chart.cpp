// chart.cpp - the line chart of speed and accuracy over time.

#include "learner_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kIntervals = 4; // grid lines above the baseline, shared by both axes

// The margins inside the box: room for the labels of both axes, the titles and the dates.
constexpr int kLeft = 40, kRight = 40, kTop = 26, kBottom = 22;

// The smallest of 1, 2, 2.5, 5 times a power of ten that reaches at least raw; 1 for what is no
// positive finite number (the search would never end at infinity).
double NiceStep(double raw) {
    if (!std::isfinite(raw) || raw <= 0)
        return 1;
    double power = 1;
    while (power * 10 <= raw)
        power *= 10;
    for (const double factor : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (factor * power >= raw)
            return factor * power;
    return 10 * power;
}

// The accuracy axis runs from its low end to 100 in four equal steps of 5, 10, 15, 20 or 25.
double AccuracyFloor(const std::vector<LearnerPoint> &points) {
    double lowest = 100;
    for (const LearnerPoint &p : points)
        lowest = std::min(lowest, p.accuracy);
    for (const double step : {5.0, 10.0, 15.0, 20.0})
        if (100 - kIntervals * step <= lowest)
            return 100 - kIntervals * step;
    return 0;
}

// Month and day of a time, at the given offset from UTC (the civil calendar from days since
// 1970, after Howard Hinnant's days_from_civil inverse).
void MonthDay(std::int64_t when, int offset, int *month, int *day) {
    std::int64_t days = (when + offset) / 86400;
    if ((when + offset) % 86400 < 0)
        --days;
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    *day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
}

void Text(HDC dc, int x, int y, const char *text, UINT align) {
    SIZE size{};
    const int length = static_cast<int>(std::strlen(text));
    GetTextExtentPointA(dc, text, length, &size);
    if (align == DT_RIGHT)
        x -= size.cx;
    else if (align == DT_CENTER)
        x -= size.cx / 2;
    TextOutA(dc, x, y - size.cy / 2, text, length);
}

void Line(HDC dc, int x0, int y0, int x1, int y1) {
    MoveToEx(dc, x0, y0, nullptr);
    LineTo(dc, x1, y1);
}

struct Plot {
    RECT area; // the plotting area inside the axes
    size_t count;
    int X(size_t i) const {
        const int width = static_cast<int>(area.right - area.left);
        if (count < 2)
            return static_cast<int>(area.left) + width / 2;
        return static_cast<int>(area.left + static_cast<LONG>(static_cast<long long>(width) *
                                                              static_cast<long long>(i) /
                                                              static_cast<long long>(count - 1)));
    }
    int Y(double value, double low, double high) const {
        const double height = static_cast<double>(area.bottom - area.top);
        const double ratio = (value - low) / (high - low);
        const double share = std::isnan(ratio) ? 0.0 : std::clamp(ratio, 0.0, 1.0);
        return static_cast<int>(std::lround(static_cast<double>(area.bottom) - share * height));
    }
};

void DrawAxes(HDC dc, const Plot &plot, double speedTop, double accuracyLow,
              const LearnerChartLook &look) {
    const RECT &a = plot.area;
    const HPEN gridPen = CreatePen(PS_SOLID, 1, look.grid);
    const HPEN framePen = CreatePen(PS_SOLID, 1, look.frame);
    const HGDIOBJ oldPen = SelectObject(dc, gridPen);
    char label[16];
    for (int i = 0; i <= kIntervals; ++i) {
        const int y = static_cast<int>(a.bottom - (a.bottom - a.top) * i / kIntervals);
        if (i > 0)
            Line(dc, static_cast<int>(a.left) + 1, y, static_cast<int>(a.right), y);
        SetTextColor(dc, look.speed);
        std::snprintf(label, sizeof label, "%g", speedTop * i / kIntervals);
        Text(dc, static_cast<int>(a.left) - 5, y, label, DT_RIGHT);
        SetTextColor(dc, look.accuracy);
        std::snprintf(label, sizeof label, "%g",
                      accuracyLow + (100 - accuracyLow) * i / kIntervals);
        Text(dc, static_cast<int>(a.right) + 5, y, label, DT_LEFT);
    }
    SelectObject(dc, framePen);
    Line(dc, static_cast<int>(a.left), static_cast<int>(a.top), static_cast<int>(a.left),
         static_cast<int>(a.bottom));
    LineTo(dc, static_cast<int>(a.right), static_cast<int>(a.bottom));
    LineTo(dc, static_cast<int>(a.right), static_cast<int>(a.top) - 1);
    SelectObject(dc, oldPen);
    DeleteObject(framePen);
    DeleteObject(gridPen);

    // The titles stand a text line above the top labels, which are centred on the top line.
    SIZE line{};
    GetTextExtentPointA(dc, "0", 1, &line);
    const int titleY = static_cast<int>(a.top) - static_cast<int>(line.cy);
    SetTextColor(dc, look.speed);
    Text(dc, static_cast<int>(a.left) - 30, titleY, look.speedTitle, DT_LEFT);
    SetTextColor(dc, look.accuracy);
    Text(dc, static_cast<int>(a.right) + 30, titleY, "正確率（%）", DT_RIGHT);
}

// The dates of the first, middle and last points under the baseline.
void DrawDates(HDC dc, const Plot &plot, const std::vector<LearnerPoint> &points, int offset) {
    const size_t last = points.size() - 1;
    const size_t shown[3] = {0, last / 2, last};
    char label[16];
    for (size_t k = 0; k < 3; ++k) {
        if (k > 0 && shown[k] == shown[k - 1])
            continue;
        int month = 0, day = 0;
        MonthDay(points[shown[k]].when, offset, &month, &day);
        std::snprintf(label, sizeof label, "%d/%d", month, day);
        const UINT align = points.size() == 1 ? DT_CENTER
                           : k == 0           ? DT_LEFT
                           : k == 2           ? DT_RIGHT
                                              : DT_CENTER;
        Text(dc, plot.X(shown[k]), static_cast<int>(plot.area.bottom) + 11, label, align);
    }
}

// One series: the line through its points, and a mark on each while they are 6 pixels apart.
void DrawSeries(HDC dc, const Plot &plot, const std::vector<LearnerPoint> &points,
                double LearnerPoint::*value, double low, double high, COLORREF colour, bool round) {
    const HPEN pen = CreatePen(PS_SOLID, 2, colour);
    const HBRUSH brush = CreateSolidBrush(colour);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    for (size_t i = 0; i < points.size(); ++i) {
        const int x = plot.X(i), y = plot.Y(points[i].*value, low, high);
        if (i == 0)
            MoveToEx(dc, x, y, nullptr);
        else
            LineTo(dc, x, y);
    }
    if (points.size() < 2 || plot.X(1) - plot.X(0) >= 6) {
        for (size_t i = 0; i < points.size(); ++i) {
            const int x = plot.X(i), y = plot.Y(points[i].*value, low, high);
            if (round)
                Ellipse(dc, x - 3, y - 3, x + 4, y + 4);
            else
                Rectangle(dc, x - 3, y - 3, x + 4, y + 4);
        }
    }
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
}

} // namespace

void LearnerDrawChart(HDC dc, const RECT &box, const std::vector<LearnerPoint> &points,
                      const LearnerChartLook &look) {
    const HGDIOBJ oldFont = look.font != nullptr ? SelectObject(dc, look.font) : nullptr;
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF colour = GetTextColor(dc);

    double fastest = 0;
    for (const LearnerPoint &p : points)
        if (std::isfinite(p.speed))
            fastest = std::max(fastest, p.speed);
    const double speedTop = kIntervals * NiceStep(std::max(fastest, 1.0) / kIntervals);
    const double accuracyLow = AccuracyFloor(points);
    const Plot plot{{box.left + kLeft, box.top + kTop, box.right - kRight, box.bottom - kBottom},
                    points.size()};
    DrawAxes(dc, plot, speedTop, accuracyLow, look);
    if (!points.empty()) {
        DrawSeries(dc, plot, points, &LearnerPoint::accuracy, accuracyLow, 100, look.accuracy,
                   true);
        DrawSeries(dc, plot, points, &LearnerPoint::speed, 0, speedTop, look.speed, false);
        SetTextColor(dc, look.frame);
        DrawDates(dc, plot, points, look.offset);
    }

    SetTextColor(dc, colour);
    SetBkMode(dc, mode);
    if (look.font != nullptr)
        SelectObject(dc, oldFont);
}
