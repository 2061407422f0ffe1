/*
 * rules_screen.cpp - the lesson's back buffer and repaint: the page, the character asked, the
 * answer worked out, the end of a run.
 */

#include "rules_screen.h"

#include "root_glyph.h"

#include "qxshare.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kCharacter = RGB(0, 0, 0);
constexpr int kPageLineStep = 19;
constexpr int kPartGap = 10; // between two parts' frames
constexpr int kGlyphGap = 2; // between two glyphs of a part
constexpr int kLabelHeight = 16;
constexpr int kKeyHeight = 16;

void Text(HDC dc, int x, int y, const std::string &text) {
    TextOutA(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

COLORREF RoleColour(qxrules::Role role) {
    return role == qxrules::Role::head   ? kRulesHead
           : role == qxrules::Role::body ? kRulesBody
                                         : kRulesWhole;
}

WORD RootCharOf(const RulesView &view, char key) {
    const auto k = static_cast<unsigned char>(key);
    const int root = k < 128 ? view.rootOfKey[k] : 0;
    return root > 0 ? No2Ch(static_cast<WORD>(20000 + root)) : 0;
}

int CellWidth(const RulesView &view) {
    return LOWORD(GetFontSize()) * view.config->glyphScale;
}
int CellHeight(const RulesView &view) {
    return HIWORD(GetFontSize()) * view.config->glyphScale;
}

// A part: its label, its frame in the colour of its role, its roots' glyphs and their keys,
// the keys whose codes are taken (taken[i]) in that colour and the others grey.
int DrawPart(HDC dc, int x, int y, const qxrules::Part &part, const std::vector<bool> &taken,
             const RulesView &view) {
    const std::string roots = qxrules::Roots(part.sequence);
    const int cw = CellWidth(view);
    const int ch = CellHeight(view);
    const int width = static_cast<int>(roots.size()) * (cw + kGlyphGap) - kGlyphGap + 8;
    const COLORREF colour = RoleColour(part.role);
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 2, colour));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    RoundRect(dc, x, y + kLabelHeight, x + width, y + kLabelHeight + ch + kKeyHeight + 8, 8, 8);
    SelectObject(dc, oldBrush);
    DeleteObject(SelectObject(dc, oldPen));
    const HGDIOBJ oldFont = SelectObject(dc, view.smallFont);
    SetTextColor(dc, colour);
    Text(dc, x + 2, y, part.label + (part.shape ? "＊" : ""));
    SelectObject(dc, oldFont);
    for (size_t i = 0; i < roots.size(); ++i) {
        const int gx = x + 4 + static_cast<int>(i) * (cw + kGlyphGap);
        const WORD glyph = RootCharOf(view, roots[i]);
        if (glyph != 0)
            DrawLargeGlyph(dc, gx, y + kLabelHeight + 4, glyph, view.config->glyphScale);
        SetTextColor(dc, taken[i] ? colour : kRulesSkipped);
        Text(dc, gx + cw / 2 - 4, y + kLabelHeight + ch + 6, std::string(1, roots[i]));
    }
    return width;
}

void PaintCounters(HDC dc, const RulesView &view) {
    const RulesRun &run = *view.run;
    const RuleState &state = view.lesson->rules[static_cast<size_t>(run.rule)];
    char text[200];
    SetTextColor(dc, kText);
    std::snprintf(text, sizeof text, "最近 %d 題答對 %d 題（目標 %d 題）%s",
                  static_cast<int>(state.last.size()), RightCount(state), view.lesson->goalRight,
                  state.reached ? "　已達成" : "");
    Text(dc, view.config->countPos.x, view.config->countPos.y, text);
}

void PaintHeading(HDC dc, const RulesView &view) {
    const qxrules::Rule &rule = view.config->rules.rules[static_cast<size_t>(view.run->rule)];
    char text[300];
    std::snprintf(text, sizeof text, "規則 %d／%d　%s：%s", view.run->rule + 1,
                  static_cast<int>(view.config->rules.rules.size()), rule.name.c_str(),
                  rule.title.c_str());
    SetTextColor(dc, kText);
    Text(dc, view.config->titlePos.x, view.config->titlePos.y, text);
}

void PaintPage(HDC dc, const RulesView &view) {
    const RulesConfig &config = *view.config;
    const qxrules::Rule &rule = config.rules.rules[static_cast<size_t>(view.run->rule)];
    SetTextColor(dc, kCharacter);
    int y = config.pagePos.y;
    for (const std::string &line : rule.page) {
        Text(dc, config.pagePos.x, y, line);
        y += kPageLineStep;
    }
    // The first two examples worked out, one under the other.
    const int step = kLabelHeight + CellHeight(view) + kKeyHeight + 10;
    for (size_t e = 0; e < rule.examples.size() && e < 2; ++e)
        DrawWorkedExample(dc, config.workedPos.x, config.workedPos.y + static_cast<int>(e) * step,
                          rule.examples[e], view);
    SetTextColor(dc, kText);
    Text(dc, config.messagePos.x, config.messagePos.y, "按 Enter 開始練習這條規則；← → 換一條規則");
}

void PaintAsking(HDC dc, const RulesView &view) {
    const RulesConfig &config = *view.config;
    const RulesRun &run = *view.run;
    const qxrules::Rule &rule = config.rules.rules[static_cast<size_t>(run.rule)];
    const qxrules::Example &example = rule.examples[static_cast<size_t>(run.example)];
    const HGDIOBJ old = SelectObject(dc, view.charFont);
    SetTextColor(dc, kCharacter);
    Text(dc, config.charPos.x, config.charPos.y, example.ch);
    SelectObject(dc, old);
    SetTextColor(dc, kText);
    const std::string ask = rule.id == "quick" ? "速成碼：" : "倉頡碼：";
    std::string typed = run.typed;
    if (run.state == RulesState::asking)
        typed += "_";
    Text(dc, config.typedPos.x, config.typedPos.y, ask + typed);
    if (run.state == RulesState::answered) {
        DrawWorkedExample(dc, config.partsPos.x, config.partsPos.y, example, view);
        const bool right = run.diagnosis.kind == RulesMistake::none;
        SetTextColor(dc, right ? kRulesWhole : kRulesWrong);
        Text(dc, config.typedPos.x, config.typedPos.y + 26,
             right ? "答對了！" : run.diagnosis.message);
        SetTextColor(dc, kText);
        Text(dc, config.messagePos.x, config.messagePos.y, "按 Enter 看下一個字");
    } else {
        Text(dc, config.messagePos.x, config.messagePos.y,
             run.inputMethod ? "請關閉輸入法，直接按鍵盤上的鍵"
                             : "依規則打出這個字的碼，按 Enter 送出；Backspace 刪去一碼");
    }
}

void PaintEnd(HDC dc, const RulesView &view) {
    const RulesConfig &config = *view.config;
    const RulesRun &run = *view.run;
    char text[200];
    SetTextColor(dc, kText);
    std::snprintf(text, sizeof text, "本次 %d 字，答對 %d 字，答錯 %d 字",
                  static_cast<int>(run.answers.size()),
                  static_cast<int>(run.answers.size()) - WrongCount(run), WrongCount(run));
    Text(dc, config.pagePos.x, config.pagePos.y, text);
    const int next = view.lesson->current;
    const int rules = static_cast<int>(config.rules.rules.size());
    int reached = 0;
    for (const RuleState &state : view.lesson->rules)
        reached += state.reached;
    std::string stands;
    if (run.goalReached && next != run.rule)
        stands =
            "這條規則已達成目標！下一條：" + config.rules.rules[static_cast<size_t>(next)].name;
    else if (run.goalReached)
        stands = "這條規則已達成目標！";
    else
        stands = "目標：最近 " + std::to_string(view.lesson->goalWindow) + " 題答對 " +
                 std::to_string(view.lesson->goalRight) + " 題";
    std::snprintf(text, sizeof text, "%s　已學會 %d／%d 條規則", stands.c_str(), reached, rules);
    Text(dc, config.pagePos.x, config.pagePos.y + 30, text);
    int y = config.pagePos.y + 64;
    for (const RulesAnswer &a : run.answers) {
        if (a.kind == RulesMistake::none)
            continue;
        SetTextColor(dc, kRulesWrong);
        Text(dc, config.pagePos.x, y, a.ch + "　打了 " + a.given + "，應是 " + a.expected);
        y += kPageLineStep;
        if (y > config.messagePos.y - 30)
            break;
    }
    SetTextColor(dc, kText);
    Text(dc, config.messagePos.x, config.messagePos.y, "按 Enter 再練一次；F4 離開");
}

} // namespace

int DrawWorkedExample(HDC dc, int x, int y, const qxrules::Example &example,
                      const RulesView &view) {
    const HGDIOBJ old = SelectObject(dc, view.smallFont);
    SetTextColor(dc, kCharacter);
    Text(dc, x, y + kLabelHeight + 4, example.ch + "＝");
    SelectObject(dc, old);
    const qxrules::Taking taking = qxrules::TakeCodes(example.parts);
    int px = x + 60;
    for (size_t p = 0; p < example.parts.size(); ++p) {
        std::vector<bool> taken(qxrules::Roots(example.parts[p].sequence).size(), false);
        for (size_t k = 0; k < taking.from.size(); ++k)
            if (taking.from[k] == static_cast<int>(p) &&
                taking.at[k] < static_cast<int>(taken.size()))
                taken[static_cast<size_t>(taking.at[k])] = true;
        px += DrawPart(dc, px, y, example.parts[p], taken, view) + kPartGap;
    }
    for (size_t i = 0; i < example.code.size(); ++i) {
        const int from = i < taking.from.size() ? taking.from[i] : 0;
        SetTextColor(dc, RoleColour(example.parts[static_cast<size_t>(from)].role));
        Text(dc, px + static_cast<int>(i) * 12, y + kLabelHeight + 10,
             std::string(1, example.code[i]));
    }
    return px + static_cast<int>(example.code.size()) * 12 - x;
}

void ResizeRulesScreen(HWND window, RulesScreen *screen, const RulesConfig &config, int width,
                       int height) {
    ResizeLessonScreen(window, screen, config.mainPicture, width, height);
}

void PaintRulesScreen(HDC dc, RulesScreen *screen, const RulesView &view) {
    const LessonFrame frame = BeginLessonFrame(dc, *screen, view.messageFont);
    PaintHeading(frame.dc, view);
    switch (view.run->state) {
    case RulesState::page:
        PaintPage(frame.dc, view);
        break;
    case RulesState::asking:
    case RulesState::answered:
        PaintAsking(frame.dc, view);
        PaintCounters(frame.dc, view);
        break;
    case RulesState::finished:
        PaintEnd(frame.dc, view);
        break;
    }
    EndLessonFrame(dc, frame);
}

void FreeRulesScreen(RulesScreen *screen) {
    FreeLessonScreen(screen);
}
