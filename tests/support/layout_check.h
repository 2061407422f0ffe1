// layout_check.h - what a lesson screen shows badly, from qxwin's layout log: text outside the
// window, text cut by its box, text across a frame's edge, text drawn over other text. A test
// starts the log before it opens the window (the pictures' text is drawn then), brings the
// screen to the state it checks and repaints it whole.
#pragma once

#include "qxwin_testing.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace qxsupport {

struct LayoutEntry {
    bool text = true;
    RECT rect{};
    RECT box{};
    std::string utf8;
    std::vector<RECT> covered; // painted over since: what lies there is hidden, not overlapped
};

inline RECT ParseLayoutRect(const std::string &field) {
    int l = 0, t = 0, r = 0, b = 0;
    std::sscanf(field.c_str(), "%d,%d,%d,%d", &l, &t, &r, &b);
    return {l, t, r, b};
}

inline std::vector<LayoutEntry> ReadLayout(HWND window) {
    std::string text(static_cast<size_t>(QxTestReadLayout(window, nullptr, 0)) + 1, '\0');
    text.resize(
        static_cast<size_t>(QxTestReadLayout(window, text.data(), static_cast<int>(text.size()))));
    std::vector<LayoutEntry> entries;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::istringstream split(line);
        for (std::string field; std::getline(split, field, '\t');)
            fields.push_back(field);
        if (fields.size() == 5 && fields[0] == "text") {
            LayoutEntry entry{
                true, ParseLayoutRect(fields[1]), ParseLayoutRect(fields[2]), fields[4], {}};
            std::istringstream covers(fields[3]);
            for (std::string cover; std::getline(covers, cover, ';');)
                entry.covered.push_back(ParseLayoutRect(cover));
            entries.push_back(std::move(entry));
        } else if (fields.size() == 2 && fields[0] == "frame")
            entries.push_back(
                {false, ParseLayoutRect(fields[1]), ParseLayoutRect(fields[1]), {}, {}});
    }
    return entries;
}

inline bool RectInside(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline bool RectsMeet(const RECT &a, const RECT &b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A text's own pixels: its cell without the blank columns that spaces at its ends leave (a
// character outside ASCII takes two columns, as Big5 text does).
inline RECT InkedRect(const LayoutEntry &e) {
    RECT r = e.rect;
    const size_t first = e.utf8.find_first_not_of(' ');
    if (first == std::string::npos)
        return {r.left, r.top, r.left, r.bottom};
    const size_t trailing = e.utf8.size() - 1 - e.utf8.find_last_not_of(' ');
    long columns = 0;
    for (const char c : e.utf8) {
        const auto byte = static_cast<unsigned char>(c);
        columns += byte < 0x80 ? 1 : (byte >= 0xC0 ? 2 : 0);
    }
    const auto perColumn = static_cast<LONG>(columns > 0 ? (r.right - r.left) / columns : 0);
    r.left += static_cast<LONG>(first) * perColumn;
    r.right -= static_cast<LONG>(trailing) * perColumn;
    return r;
}

// The part of a text lying between two x positions, by its columns (a character outside ASCII
// takes two); empty when the positions fall inside a character.
inline std::string TextBetween(const LayoutEntry &e, LONG left, LONG right) {
    long columns = 0;
    for (const char c : e.utf8) {
        const auto byte = static_cast<unsigned char>(c);
        columns += byte < 0x80 ? 1 : (byte >= 0xC0 ? 2 : 0);
    }
    if (columns == 0 || (e.rect.right - e.rect.left) % columns != 0)
        return {};
    const long perColumn = (e.rect.right - e.rect.left) / columns;
    std::string part;
    long x = e.rect.left;
    for (size_t i = 0; i < e.utf8.size();) {
        const auto byte = static_cast<unsigned char>(e.utf8[i]);
        const size_t length = byte < 0x80 ? 1 : byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        const long width = (byte < 0x80 ? 1 : 2) * perColumn;
        if (x >= left && x + width <= right)
            part += e.utf8.substr(i, length);
        else if (x < right && x + width > left)
            return {};
        x += width;
        i += length;
    }
    return part;
}

inline std::string DescribeRect(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "-" + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

inline std::string DescribeText(const LayoutEntry &e) {
    return "\"" + e.utf8 + "\" at " + DescribeRect(e.rect);
}

// One line per fault; none when the screen reads whole. A text counts as over another when
// their cells overlap, unless it is the same text shifted a pixel or two (a shadow).
inline std::vector<std::string> LayoutFaults(HWND window, int width, int height) {
    const std::vector<LayoutEntry> entries = ReadLayout(window);
    std::vector<std::string> faults;
    if (std::none_of(entries.begin(), entries.end(), [](const LayoutEntry &e) { return e.text; }))
        faults.push_back("no text on the window: was the layout log started before it opened?");
    const RECT screen{0, 0, width, height};
    for (size_t i = 0; i < entries.size(); ++i) {
        const LayoutEntry &a = entries[i];
        if (!a.text)
            continue;
        const RECT inked = InkedRect(a);
        if (inked.left >= inked.right)
            continue;
        if (!RectInside(inked, screen))
            faults.push_back(DescribeText(a) + " leaves the window");
        else if (!RectInside(inked, a.box))
            faults.push_back(DescribeText(a) + " is cut by its box");
        // A frame drawn after the text lies over it (a panel over the picture): only text drawn
        // over a frame's edge is cut by it.
        for (size_t k = 0; k < i; ++k) {
            const LayoutEntry &frame = entries[k];
            if (frame.text || !RectsMeet(inked, frame.rect) || RectInside(inked, frame.rect) ||
                RectInside(frame.rect, inked))
                continue;
            faults.push_back(DescribeText(a) + " crosses the frame " + DescribeRect(frame.rect));
        }
        for (size_t j = i + 1; j < entries.size(); ++j) {
            const LayoutEntry &b = entries[j];
            if (!b.text || !RectsMeet(inked, InkedRect(b)))
                continue;
            const bool shadow = a.utf8 == b.utf8 && std::abs(a.rect.left - b.rect.left) <= 2 &&
                                std::abs(a.rect.top - b.rect.top) <= 2;
            const RECT both{std::max(inked.left, b.rect.left), std::max(inked.top, b.rect.top),
                            std::min(inked.right, b.rect.right),
                            std::min(inked.bottom, b.rect.bottom)};
            const bool hidden = std::any_of(a.covered.begin(), a.covered.end(),
                                            [&](const RECT &c) { return RectInside(both, c); });
            // The same characters drawn again where they stand: a cursor's colour, not overlap.
            const bool recoloured = a.rect.top == b.rect.top && a.rect.bottom == b.rect.bottom &&
                                    TextBetween(a, b.rect.left, b.rect.right) == b.utf8;
            if (!shadow && !hidden && !recoloured)
                faults.push_back(DescribeText(a) + " lies under " + DescribeText(b));
        }
    }
    return faults;
}

inline std::string JoinFaults(const std::vector<std::string> &faults) {
    std::string all;
    for (const std::string &f : faults)
        all += "\n  " + f;
    return all;
}

} // namespace qxsupport
