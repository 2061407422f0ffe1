/*
 * split_screen.cpp - the lesson's back buffer and repaint, its glyphs drawn large and in
 * outline, and the help box over the window.
 */

#include "split_screen.h"

#include "rules_file.h"

#include "root_glyph.h"
#include "root_keys.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kWrongText = RGB(192, 0, 0);
constexpr COLORREF kCharacter = RGB(0, 0, 0);
constexpr COLORREF kSlotFrame = RGB(128, 128, 128);
constexpr int kSlotGap = 24;  // between two slots
constexpr int kListScale = 2; // the missed characters' root glyphs, twice their cell
constexpr int kListRows = 4;  // rows of missed characters in each of the two columns; the
                              // course line lies below them
constexpr int kListRowStep = 40;
constexpr int kListColumnStep = 282;

void Text(HDC dc, int x, int y, const char *text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

// A root's key: its letter, and the pack's name for the key when that says more.
void KeyText(const RootInfo &roots, int i, char *text, size_t size) {
    if (KeyNameIsItsLetter(roots.keyName[i], roots.keyChar[i]))
        std::snprintf(text, size, "%c", roots.keyChar[i]);
    else
        std::snprintf(text, size, "%c %c%c", roots.keyChar[i], LOBYTE(roots.keyName[i]),
                      HIBYTE(roots.keyName[i]));
}

void PaintSlots(HDC dc, const SplitView &view) {
    const SplitConfig &config = *view.config;
    const SplitRun &run = *view.run;
    const int size = SlotSize(config);
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_DOT, 1, kSlotFrame));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetTextColor(dc, kText);
    for (int i = 0; i < run.roots.rootCount; ++i) {
        const POINT at = SlotCorner(config, i);
        Rectangle(dc, at.x - 6, at.y - 6, at.x + size + 6, at.y + size + 6);
        if (i < run.typed) {
            DrawLargeGlyph(dc, at.x, at.y, run.roots.rootChar[i], config.slotScale);
            char text[16];
            KeyText(run.roots, i, text, sizeof text);
            Text(dc, at.x, at.y + size + 10, text);
        } else if (i == run.outline) {
            DrawOutlineGlyph(dc, at.x, at.y, run.roots.rootChar[i], config.slotScale,
                             kSplitOutline);
        }
    }
    SelectObject(dc, oldBrush);
    DeleteObject(SelectObject(dc, oldPen));
}

void PaintCharacter(HDC dc, const SplitView &view) {
    const WORD ch = view.run->ch;
    if (ch == 0)
        return;
    const char text[2] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
    const HGDIOBJ old = SelectObject(dc, view.charFont);
    SetTextColor(dc, kCharacter);
    TextOutA(dc, view.config->charPos.x, view.config->charPos.y, text, 2);
    SelectObject(dc, old);
}

void PaintCounters(HDC dc, const SplitView &view) {
    const SplitConfig &config = *view.config;
    const SplitRun &run = *view.run;
    char text[160];
    SetTextColor(dc, kText);
    const int asked = static_cast<int>(run.answers.size()) + (run.state == SplitState::asking);
    std::snprintf(text, sizeof text, "第 %d / %d 字　答錯 %d 字", asked, config.runLength,
                  MissedCount(run));
    Text(dc, config.countPos.x, config.countPos.y, text);
    std::snprintf(text, sizeof text, "已學會 %d 字", SplitLearnedCount(*view.turns));
    Text(dc, config.learnedPos.x, config.learnedPos.y, text);
}

void PaintMessage(HDC dc, const SplitView &view) {
    const SplitRun &run = *view.run;
    const char *text = "";
    SetTextColor(dc, kText);
    switch (run.message) {
    case SplitMessage::type:
        text = "依序按下這個字每個字根所在的鍵";
        break;
    case SplitMessage::wrongKey: {
        SetTextColor(dc, kWrongText);
        const std::string part = PartOfSlot(view.config->rules, run.ch, run.outline);
        if (!part.empty()) {
            const std::string hint = "按錯了！框中的字根是下一個，取自「" + part + "」";
            Text(dc, view.config->messagePos.x, view.config->messagePos.y, hint.c_str());
            return;
        }
        text = "按錯了！框中的字根是下一個";
        break;
    }
    case SplitMessage::helpBox:
        SetTextColor(dc, kWrongText);
        text = "看看提示框：這個字的字根和鍵";
        break;
    case SplitMessage::inputMethod:
        SetTextColor(dc, kWrongText);
        text = "請關閉輸入法，直接按鍵盤上的鍵";
        break;
    case SplitMessage::done:
        text = "很好！";
        break;
    }
    Text(dc, view.config->messagePos.x, view.config->messagePos.y, text);
}

// One missed character: the character, its roots' glyphs, their keys.
void PaintMissed(HDC dc, const SplitView &view, const SplitAnswer &answer, int x, int y) {
    const char ch[2] = {static_cast<char>(LOBYTE(answer.ch)), static_cast<char>(HIBYTE(answer.ch))};
    const HGDIOBJ old = SelectObject(dc, view.listFont);
    SetTextColor(dc, kCharacter);
    TextOutA(dc, x, y, ch, 2);
    SelectObject(dc, old);
    RootInfo roots{};
    if (!GetRootInfo(answer.ch, &roots))
        return;
    const int cell = LOWORD(GetFontSize()) * kListScale;
    int gx = x + 40;
    std::string keys;
    for (int i = 0; i < roots.rootCount; ++i) {
        DrawLargeGlyph(dc, gx, y, roots.rootChar[i], kListScale);
        gx += cell + 2;
        char key[16];
        KeyText(roots, i, key, sizeof key);
        keys += keys.empty() ? key : std::string("　") + key;
    }
    SetTextColor(dc, kText);
    Text(dc, gx + 8, y + cell / 2 - 8, keys.c_str());
}

void PaintEnd(HDC dc, const SplitView &view) {
    const SplitConfig &config = *view.config;
    const SplitRun &run = *view.run;
    DrawDat(dc, config.endPicture, nullptr);
    const DWORD seconds = (run.endTick - run.startTick) / 1000;
    char text[160];
    SetTextColor(dc, kText);
    std::snprintf(text, sizeof text, "本次 %d 字，答錯 %d 字，用時 %u 分 %u 秒",
                  static_cast<int>(run.answers.size()), MissedCount(run),
                  static_cast<unsigned>(seconds / 60), static_cast<unsigned>(seconds % 60));
    Text(dc, config.summaryPos.x, config.summaryPos.y, text);
    std::snprintf(text, sizeof text, "已學會 %d 字（最近三次都不看提示就答對）",
                  SplitLearnedCount(*view.turns));
    Text(dc, config.summaryPos.x, config.summaryPos.y + 24, text);
    int shown = 0;
    std::vector<WORD> listed;
    for (const SplitAnswer &a : run.answers) {
        if (a.hints < 2 || std::find(listed.begin(), listed.end(), a.ch) != listed.end())
            continue;
        listed.push_back(a.ch);
        if (shown == 2 * kListRows)
            continue;
        PaintMissed(dc, view, a, config.missPos.x + shown / kListRows * kListColumnStep,
                    config.missPos.y + shown % kListRows * kListRowStep);
        ++shown;
    }
    if (listed.empty()) {
        Text(dc, config.missPos.x, config.missPos.y, "這次沒有答錯的字。");
    } else if (static_cast<int>(listed.size()) > shown) {
        std::snprintf(text, sizeof text, "……還有 %d 字", static_cast<int>(listed.size()) - shown);
        Text(dc, config.missPos.x + kListColumnStep, config.missPos.y + kListRows * kListRowStep,
             text);
    }
    if (config.showCourse && !run.courseLine.empty()) {
        SetTextColor(dc, kText);
        Text(dc, config.coursePos.x, config.coursePos.y, run.courseLine.c_str());
    }
}

} // namespace

std::string PartOfSlot(const qxrules::RulesFile &rules, WORD ch, int slot) {
    const std::string big5{static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
    const qxrules::Example *example = FindRulesExample(rules, big5, nullptr);
    if (example == nullptr || slot < 0)
        return {};
    const qxrules::Taking taking = qxrules::TakeCodes(example->parts);
    if (static_cast<size_t>(slot) >= taking.from.size())
        return {};
    return example->parts[static_cast<size_t>(taking.from[static_cast<size_t>(slot)])].label;
}

int SlotSize(const SplitConfig &config) {
    return LOWORD(GetFontSize()) * config.slotScale;
}

POINT SlotCorner(const SplitConfig &config, int i) {
    return POINT{config.slotPos.x + i * (SlotSize(config) + kSlotGap), config.slotPos.y};
}

POINT HelpTarget(const SplitConfig &config) {
    return POINT{config.charPos.x + config.charSize * 7 / 8,
                 config.charPos.y + config.charSize / 2};
}

std::vector<BOOL> GlyphInk(HDC dc, WORD rootChar, int *width, int *height) {
    const DWORD cell = GetFontSize();
    *width = LOWORD(cell);
    *height = HIWORD(cell);
    if (*width == 0 || *height == 0)
        return {};
    const std::vector<DWORD> mask =
        GlyphPixels(dc, rootChar, WHITENESS, 0, *width, *height); // black ink on white
    std::vector<BOOL> ink(mask.size());
    for (size_t i = 0; i < mask.size(); ++i)
        ink[i] = (mask[i] & 0xFFFFFF) == 0;
    return ink;
}

void DrawOutlineGlyph(HDC dc, int x, int y, WORD rootChar, int scale, COLORREF colour) {
    int w = 0, h = 0;
    const std::vector<BOOL> ink = GlyphInk(dc, rootChar, &w, &h);
    if (ink.empty())
        return;
    // The strokes scaled up, then every pixel outside them that touches one (of its eight
    // neighbours) is the line; a frame of one pixel around the cell keeps the line whole at
    // the cell's edges.
    const int sw = w * scale + 2;
    const int sh = h * scale + 2;
    auto inkAt = [&](int px, int py) {
        px -= 1;
        py -= 1;
        if (px < 0 || py < 0 || px >= w * scale || py >= h * scale)
            return false;
        return ink[static_cast<size_t>(py / scale * w + px / scale)] != FALSE;
    };
    const DWORD rgb = static_cast<DWORD>(GetRValue(colour)) << 16 |
                      static_cast<DWORD>(GetGValue(colour)) << 8 | GetBValue(colour);
    std::vector<DWORD> mask(static_cast<size_t>(sw) * static_cast<size_t>(sh), 0xFFFFFF);
    std::vector<DWORD> colours(mask.size(), 0);
    for (int py = 0; py < sh; ++py)
        for (int px = 0; px < sw; ++px) {
            if (inkAt(px, py))
                continue;
            bool edge = false;
            for (int dy = -1; dy <= 1 && !edge; ++dy)
                for (int dx = -1; dx <= 1 && !edge; ++dx)
                    edge = inkAt(px + dx, py + dy);
            if (edge) {
                mask[static_cast<size_t>(py * sw + px)] = 0;
                colours[static_cast<size_t>(py * sw + px)] = rgb;
            }
        }
    DrawMasked(dc, x - 1, y - 1, sw, sh, 1, mask, colours);
}

void ResizeSplitScreen(HWND window, SplitScreen *screen, const SplitConfig &config, int width,
                       int height) {
    ResizeLessonScreen(window, screen, config.mainPicture, width, height);
}

BOOL ShowSplitHelp(HWND window, SplitScreen *screen, const SplitView &view) {
    if (screen->help.bitmap != nullptr)
        DeleteObject(screen->help.bitmap); // a repaint has covered the box already
    screen->help = PicRecord{};
    const POINT target = HelpTarget(*view.config);
    screen->helpShown = HelpBox(window, view.run->ch, view.config->helpPos.x,
                                view.config->helpPos.y, target.x, target.y, &screen->help) != 0;
    return screen->helpShown;
}

void HideSplitHelp(HWND window, SplitScreen *screen) {
    if (screen->helpShown && screen->help.bitmap != nullptr) {
        const HDC dc = GetDC(window);
        ShowPic(dc, &screen->help, 0, 0, -1);
        ReleaseDC(window, dc);
    }
    if (screen->help.bitmap != nullptr)
        DeleteObject(screen->help.bitmap);
    screen->help = PicRecord{};
    screen->helpShown = FALSE;
}

void PaintSplitScreen(HWND window, HDC dc, SplitScreen *screen, const SplitView &view) {
    const LessonFrame frame = BeginLessonFrame(dc, *screen, view.messageFont);
    if (view.run->state == SplitState::finished) {
        PaintEnd(frame.dc, view);
    } else {
        PaintCharacter(frame.dc, view);
        PaintSlots(frame.dc, view);
        PaintCounters(frame.dc, view);
        PaintMessage(frame.dc, view);
    }
    EndLessonFrame(dc, frame);
    if (screen->helpShown)
        ShowSplitHelp(window, screen, view);
}

void FreeSplitScreen(SplitScreen *screen) {
    FreeLessonScreen(screen);
    if (screen->help.bitmap != nullptr)
        DeleteObject(screen->help.bitmap);
    screen->help.bitmap = nullptr;
    screen->helpShown = FALSE;
}
