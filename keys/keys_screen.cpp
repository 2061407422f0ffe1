/*
 * keys_screen.cpp - the lesson's back buffer and repaint.
 */

#include "keys_screen.h"

#include "root_glyph.h"
#include "root_keys.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr COLORREF kMessage = RGB(0, 0, 128);
constexpr COLORREF kMissMessage = RGB(192, 0, 0);
constexpr COLORREF kCounters = RGB(0, 0, 128);
constexpr COLORREF kRootName = RGB(0, 0, 128);
constexpr COLORREF kWrongMark = RGB(224, 0, 0);
constexpr COLORREF kIntroKey = RGB(255, 244, 168); // a key carrying a root being introduced
constexpr COLORREF kIntroPanel = RGB(0, 255, 255); // the run's panel, under the group's note
constexpr DWORD kPatAnd = 0x00A000C9; // D & P: the key's face takes the tint, its label darkens
constexpr int kSlowScale = 2;         // the slowest roots' glyphs, twice their cell

void Text(HDC dc, int x, int y, const char *text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

int KeyOfRoot(const KeysView &view, int root) {
    return root >= 1 && root <= static_cast<int>(view.roots->size())
               ? (*view.roots)[static_cast<size_t>(root - 1)].keyChar
               : 0;
}

// The key's name when it says more than the key's letter, else empty.
void KeyNameText(const KeysView &view, int root, char *text) {
    const WORD name = (*view.roots)[static_cast<size_t>(root - 1)].keyName;
    const bool letter = KeyNameIsItsLetter(name, static_cast<BYTE>(KeyOfRoot(view, root)));
    text[0] = letter ? '\0' : static_cast<char>(LOBYTE(name));
    text[1] = static_cast<char>(HIBYTE(name));
    text[2] = '\0';
}

// The message line: what to do, a miss and its right key, a new group, or the input method.
void PaintMessage(HDC dc, const KeysView &view) {
    const KeysRun &run = *view.run;
    const KeysConfig &config = *view.config;
    char text[160];
    SetTextColor(dc, kMessage);
    switch (run.message) {
    case KeysMessage::press:
        std::snprintf(text, sizeof text, "請按下這個字根所在的鍵");
        break;
    case KeysMessage::miss: {
        char name[3];
        KeyNameText(view, run.root, name);
        SetTextColor(dc, kMissMessage);
        std::snprintf(text, sizeof text,
                      name[0] != '\0' ? "按錯了！這個字根在 %c 鍵（%s）"
                                      : "按錯了！這個字根在 %c 鍵%s",
                      KeyOfRoot(view, run.root), name);
        break;
    }
    case KeysMessage::unlocked:
        std::snprintf(
            text, sizeof text, "很好！新的字根組：%s",
            view.lesson->groups[static_cast<size_t>(view.lesson->unlockedGroups - 1)].name.c_str());
        break;
    case KeysMessage::inputMethod:
        SetTextColor(dc, kMissMessage);
        std::snprintf(text, sizeof text, "請關閉輸入法，直接按鍵盤上的鍵");
        break;
    }
    Text(dc, config.messagePos.x, config.messagePos.y, text);
}

void PaintCounters(HDC dc, const KeysView &view) {
    const KeysConfig &config = *view.config;
    const KeysLesson &lesson = *view.lesson;
    const KeysRun &run = *view.run;
    SetTextColor(dc, kCounters);
    char text[160];
    const int misses = static_cast<int>(std::count_if(
        run.answers.begin(), run.answers.end(), [](const KeysAnswer &a) { return !a.right; }));
    std::snprintf(text, sizeof text, "第 %d / %d 題　錯 %d", static_cast<int>(run.answers.size()),
                  config.runLength, misses);
    Text(dc, config.countPos.x, config.countPos.y, text);
    int length =
        std::snprintf(text, sizeof text, "字根組 %d / %d：%s", lesson.unlockedGroups,
                      static_cast<int>(lesson.groups.size()),
                      lesson.groups[static_cast<size_t>(lesson.unlockedGroups - 1)].name.c_str());
    // The last one or two roots that keep the next group locked are named, so that a slip does
    // not look like a lock without a reason.
    const std::vector<int> blocking = BlockingRoots(lesson);
    if (lesson.unlockedGroups < static_cast<int>(lesson.groups.size()) && !blocking.empty() &&
        blocking.size() <= 2 && length > 0 && length < 120) {
        length +=
            std::snprintf(text + length, sizeof text - static_cast<size_t>(length), "　再練熟：");
        for (const int root : blocking) {
            const size_t r = static_cast<size_t>(root - 1);
            if (r < config.rootNames.size() && length + 3 < static_cast<int>(sizeof text)) {
                text[length++] = static_cast<char>(LOBYTE(config.rootNames[r]));
                text[length++] = static_cast<char>(HIBYTE(config.rootNames[r]));
                text[length] = '\0';
            }
        }
    }
    Text(dc, config.groupPos.x, config.groupPos.y, text);
}

void PaintRoot(HDC dc, const KeysView &view) {
    const KeysConfig &config = *view.config;
    const int root = view.run->root;
    if (root == 0)
        return;
    DrawLargeGlyph(dc, config.rootPos.x, config.rootPos.y, No2Ch(20000u + static_cast<DWORD>(root)),
                   config.rootScale);
    if (root > static_cast<int>(config.rootNames.size()))
        return;
    const WORD name = config.rootNames[static_cast<size_t>(root - 1)];
    const char text[2] = {static_cast<char>(LOBYTE(name)), static_cast<char>(HIBYTE(name))};
    const HGDIOBJ old = SelectObject(dc, view.nameFont);
    SetTextColor(dc, kRootName);
    TextOutA(dc, config.namePos.x, config.namePos.y, text, 2);
    SelectObject(dc, old);
}

// The wrong key framed and crossed out in red.
void MarkWrongKey(HDC dc, KeysScreen *screen, const KeysView &view) {
    RECT key{};
    if (view.run->wrongLabel == 0 || !KeyRectangle(dc, screen, view.run->wrongLabel, &key))
        return;
    OffsetRect(&key, view.config->keyboardPos.x, view.config->keyboardPos.y);
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 2, kWrongMark));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, key.left - 1, key.top - 1, key.right + 1, key.bottom + 1);
    MoveToEx(dc, key.left + 3, key.top + 3, nullptr);
    LineTo(dc, key.right - 3, key.bottom - 3);
    MoveToEx(dc, key.right - 3, key.top + 3, nullptr);
    LineTo(dc, key.left + 3, key.bottom - 3);
    SelectObject(dc, oldBrush);
    DeleteObject(SelectObject(dc, oldPen));
}

// The keyboard without hands, each key of an answered root tinted by how unsure the learner is
// of the roots on it (the least sure of them).
void PaintHeatMap(HDC dc, KeysScreen *screen, const KeysView &view) {
    const POINT at = view.config->keyboardPos;
    const DWORD size = GetKeyboardSize();
    const HDC keyboard = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap =
        SelectObject(keyboard, CreateCompatibleBitmap(dc, LOWORD(size), HIWORD(size)));
    ShowKeyboard(keyboard, 0);
    std::vector<int> unsure(256, -1);
    for (size_t r = 1; r < view.lesson->stats.size() && r <= view.roots->size(); ++r) {
        const BYTE label = (*view.roots)[r - 1].keyChar;
        unsure[label] =
            std::max(unsure[label], Unsureness(view.lesson->stats[r], view.lesson->targetMs));
    }
    for (int label = 1; label < 256; ++label) {
        RECT key{};
        if (unsure[static_cast<size_t>(label)] < 0 ||
            !KeyRectangle(dc, screen, static_cast<BYTE>(label), &key))
            continue;
        const HGDIOBJ oldBrush = SelectObject(
            keyboard, CreateSolidBrush(HeatColour(unsure[static_cast<size_t>(label)])));
        PatBlt(keyboard, key.left, key.top, key.right - key.left, key.bottom - key.top, kPatAnd);
        DeleteObject(SelectObject(keyboard, oldBrush));
    }
    BitBlt(dc, at.x, at.y, LOWORD(size), HIWORD(size), keyboard, 0, 0, SRCCOPY);
    DeleteObject(SelectObject(keyboard, oldBitmap));
    DeleteDC(keyboard);
}

// Before a group's first question: each of its roots' glyphs on its key over the keyboard, the
// roots with their keys in the root's panel, the group's memory aid in the run's panel.
void PaintIntro(HDC dc, KeysScreen *screen, const KeysView &view) {
    const KeysConfig &config = *view.config;
    const KeysLesson &lesson = *view.lesson;
    const int g = view.run->introGroup;
    if (g < 0 || g >= static_cast<int>(lesson.groups.size()))
        return;
    const KeysGroup &group = lesson.groups[static_cast<size_t>(g)];
    // The root's panel is cleared of its question: these roots are shown, not asked.
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    const HGDIOBJ oldPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 36, 64, 294, 212);
    const HBRUSH keyFace = CreateSolidBrush(kIntroKey);
    SelectObject(dc, keyFace);
    const int cell = LOWORD(GetFontSize());
    int shown = 0;
    for (const int root : group.roots) {
        const BYTE label = static_cast<BYTE>(KeyOfRoot(view, root));
        const WORD glyph = No2Ch(20000u + static_cast<DWORD>(root));
        RECT key;
        if (label != 0 && KeyRectangle(dc, screen, label, &key)) {
            OffsetRect(&key, config.keyboardPos.x, config.keyboardPos.y);
            Rectangle(dc, key.left + 2, key.top + 2, key.right - 1, key.bottom - 1);
            DrawLargeGlyph(dc, (key.left + key.right - cell) / 2, (key.top + key.bottom - cell) / 2,
                           glyph, 1);
        }
        // Four to a row in the panel: the glyph twice its cell, then its key.
        const int x = 48 + shown % 4 * 62;
        const int y = 70 + shown / 4 * 46;
        DrawLargeGlyph(dc, x, y, glyph, kSlowScale);
        char text[4] = {static_cast<char>(label), '\0'};
        SetTextColor(dc, kCounters);
        Text(dc, x + cell * kSlowScale + 4, y + cell / 2, text);
        ++shown;
    }
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(keyFace);
    char text[160];
    SetTextColor(dc, kCounters);
    std::snprintf(text, sizeof text, "新的字根組 %d / %d：%s", g + 1,
                  static_cast<int>(lesson.groups.size()), group.name.c_str());
    Text(dc, config.groupPos.x, config.groupPos.y, text);
    if (static_cast<size_t>(g) < config.notes.size() &&
        !config.notes[static_cast<size_t>(g)].empty()) {
        RECT box = {config.countPos.x, config.countPos.y, 600, 212};
        // The panel's own lines under the counters give way to the note.
        const HGDIOBJ panelBrush = SelectObject(dc, GetStockObject(NULL_PEN));
        const HBRUSH ground = CreateSolidBrush(kIntroPanel);
        const HGDIOBJ oldGround = SelectObject(dc, ground);
        Rectangle(dc, box.left - 2, box.top - 2, box.right + 1, box.bottom + 1);
        SelectObject(dc, oldGround);
        SelectObject(dc, panelBrush);
        DeleteObject(ground);
        DrawTextA(dc, config.notes[static_cast<size_t>(g)].c_str(), -1, &box,
                  DT_LEFT | DT_WORDBREAK);
    }
    SetTextColor(dc, kMessage);
    Text(dc, config.messagePos.x, config.messagePos.y,
         "先看這組字根在鍵盤上的位置，記好後按 Enter 開始練習");
}

void PaintFigures(HDC dc, const KeysView &view) {
    const KeysConfig &config = *view.config;
    const KeysFigures figures = RunFigures(*view.run);
    char text[160];
    SetTextColor(dc, kMessage);
    std::snprintf(text, sizeof text, "%u.%u 個字根/分",
                  static_cast<unsigned>(figures.rootsPerMinute / 10),
                  static_cast<unsigned>(figures.rootsPerMinute % 10));
    Text(dc, config.speedPos.x, config.speedPos.y, text);
    std::snprintf(text, sizeof text, "%u.%u%%", static_cast<unsigned>(figures.accuracy / 10),
                  static_cast<unsigned>(figures.accuracy % 10));
    Text(dc, config.accuracyPos.x, config.accuracyPos.y, text);
    const int cell = LOWORD(GetFontSize()) * kSlowScale;
    int x = config.slowPos.x;
    for (int i = 0; i < 3 && figures.slowRoots[i] != 0; ++i) {
        const int root = figures.slowRoots[i];
        DrawLargeGlyph(dc, x, config.slowPos.y, No2Ch(20000u + static_cast<DWORD>(root)),
                       kSlowScale);
        char name[3];
        KeyNameText(view, root, name);
        std::snprintf(text, sizeof text, name[0] != '\0' ? "%c %s" : "%c%s", KeyOfRoot(view, root),
                      name);
        Text(dc, x + cell + 6, config.slowPos.y, text);
        if (figures.slowMisses[i] > 0)
            std::snprintf(text, sizeof text, "錯 %u 次",
                          static_cast<unsigned>(figures.slowMisses[i]));
        else
            std::snprintf(text, sizeof text, "%u.%u 秒",
                          static_cast<unsigned>(figures.slowMs[i] / 1000),
                          static_cast<unsigned>(figures.slowMs[i] % 1000 / 100));
        Text(dc, x + cell + 6, config.slowPos.y + cell / 2 + 2, text);
        x += cell + 90;
    }
    if (config.showCourse && !view.run->courseLine.empty()) {
        SetTextColor(dc, kCounters);
        Text(dc, config.coursePos.x, config.coursePos.y, view.run->courseLine.c_str());
    }
}

} // namespace

void ResizeKeysScreen(HWND window, KeysScreen *screen, const KeysConfig &config, int width,
                      int height) {
    ResizeLessonScreen(window, screen, config.mainPicture, width, height);
    const HDC windowDc = GetDC(window);
    const HDC back = CreateCompatibleDC(windowDc);
    const HDC keyboard = CreateCompatibleDC(windowDc);
    const DWORD size = GetKeyboardSize();
    const HBITMAP keyboardBitmap = CreateCompatibleBitmap(windowDc, LOWORD(size), HIWORD(size));
    ReleaseDC(window, windowDc);
    const HGDIOBJ oldBack = SelectObject(back, screen->background);
    const HGDIOBJ oldKeyboard = SelectObject(keyboard, keyboardBitmap);
    ShowKeyboard(keyboard, 1);
    BitBlt(back, config.keyboardPos.x, config.keyboardPos.y, LOWORD(size), HIWORD(size), keyboard,
           0, 0, SRCCOPY);
    SelectObject(keyboard, oldKeyboard);
    SelectObject(back, oldBack);
    DeleteObject(keyboardBitmap);
    DeleteDC(keyboard);
    DeleteDC(back);
}

BOOL PrepareKeyPair(HWND window, KeysScreen *screen, BYTE label) {
    const HDC dc = GetDC(window);
    const DWORD placed = SetKey(dc, screen->pair, label, 0, 0, 1);
    ReleaseDC(window, dc);
    return placed != 0;
}

BOOL KeyRectangle(HDC dc, KeysScreen *screen, BYTE label, RECT *key) {
    // Without hands and without an overlay, the pair's area is the key and the two rows above
    // it that its face sinks into.
    if (SetKey(dc, screen->probe, label, 0, 0, 0) == 0)
        return FALSE;
    const PicRecord &area = screen->probe[0];
    SetRect(key, area.x, area.y + 2, area.x + area.w, area.y + area.h);
    return TRUE;
}

void PaintKeysScreen(HDC dc, KeysScreen *screen, const KeysView &view) {
    const KeysConfig &config = *view.config;
    const KeysRun &run = *view.run;
    const LessonFrame frame = BeginLessonFrame(dc, *screen, view.messageFont);
    const HDC back = frame.dc;
    if (run.state == KeysState::finished) {
        DrawDat(back, config.endPicture, nullptr);
        PaintHeatMap(back, screen, view);
        PaintFigures(back, view);
    } else if (run.state == KeysState::introducing) {
        PaintIntro(back, screen, view);
    } else {
        if (run.keyLabel != 0) // the key pair, pressed or as it is, over the keyboard
            ShowPic(back, &screen->pair[run.phase % 2 == 0 ? 1 : 0], -config.keyboardPos.x,
                    -config.keyboardPos.y, -1);
        MarkWrongKey(back, screen, view);
        PaintRoot(back, view);
        PaintCounters(back, view);
        PaintMessage(back, view);
    }
    EndLessonFrame(dc, frame);
}

void FreeKeysScreen(KeysScreen *screen) {
    FreeLessonScreen(screen);
    for (HBITMAP *bitmap : {&screen->pair[0].bitmap, &screen->pair[1].bitmap,
                            &screen->probe[0].bitmap, &screen->probe[1].bitmap}) {
        if (*bitmap != nullptr)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
}
