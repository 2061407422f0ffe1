/*
 * guide_screen.cpp - drawing the pages of the help program.
 */

#include "guide_screen.h"
#include "character_numbering.h"

#include "rules_file.h"

#include "character_numbering.h"
#include "qxshare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#ifndef QX_VERSION
#define QX_VERSION "0"
#endif

namespace {

constexpr int kTabsLeft = 14;
constexpr int kTabsWidth = 612;
constexpr int kPageLeft = 24;
constexpr int kPageRight = 608;
constexpr int kHangRight = 626; // closing punctuation may hang past the right edge up to here
constexpr int kPageTop = 84;
constexpr int kPageBottom = 430;
constexpr int kLineHeight = 20;
constexpr int kKeyColumn = 150; // where a key line's text starts

constexpr COLORREF kHeading = RGB(255, 0, 0);
constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kKey = RGB(0, 128, 128);
constexpr COLORREF kTabFace = RGB(192, 192, 192);
constexpr COLORREF kTabShown = RGB(255, 255, 255);
constexpr COLORREF kNavy = RGB(0, 0, 128);
constexpr COLORREF kGroupColours[] = {RGB(220, 40, 40), RGB(0, 150, 0),    RGB(0, 80, 220),
                                      RGB(230, 130, 0), RGB(150, 50, 180), RGB(0, 140, 140),
                                      RGB(140, 90, 40), RGB(100, 100, 100)};

// The pages the program draws more of than their lines.
const char szLookup[] = "lookup";
const char szRoots[] = "roots";
const char szAbout[] = "about";

SIZE Extent(HDC dc, LPCSTR text, int count) {
    SIZE size{};
    GetTextExtentPointA(dc, text, count, &size);
    return size;
}

void Text(HDC dc, int x, int y, LPCSTR text, COLORREF colour) {
    SetTextColor(dc, colour);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

void FillBox(HDC dc, const RECT &box, COLORREF face, COLORREF frame) {
    const HBRUSH brush = CreateSolidBrush(face);
    const HPEN pen = CreatePen(PS_SOLID, 1, frame);
    const HGDIOBJ oldBrush = SelectObject(dc, brush);
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
}

// The length of the next piece that a line may break after: one Big5 character, one blank, or
// a run of other ASCII (a word).
int PieceLength(LPCSTR text) {
    const auto b = static_cast<BYTE>(text[0]);
    if (qxnumbering::IsLeadByte(b))
        return text[1] != '\0' ? 2 : 1;
    if (b == ' ')
        return 1;
    int n = 0;
    while (text[n] != '\0' && text[n] != ' ' && static_cast<BYTE>(text[n]) < 0x81)
        ++n;
    return n;
}

// Punctuation that never starts a line: it hangs at the end of the line before.
bool Closing(LPCSTR piece, int n) {
    static const char szClosing[] = "，。、；：！？）」』";
    if (n != 2)
        return false;
    for (size_t i = 0; i + 1 < sizeof szClosing; i += 2)
        if (piece[0] == szClosing[i] && piece[1] == szClosing[i + 1])
            return true;
    return false;
}

// The text from left to right, wrapped between pieces; the y below its last line.
int Wrapped(HDC dc, LPCSTR text, int left, int right, int y, COLORREF colour) {
    SetTextColor(dc, colour);
    int x = left;
    for (LPCSTR at = text; *at != '\0';) {
        const int n = PieceLength(at);
        const int width = Extent(dc, at, n).cx;
        const bool hangs = Closing(at, n) && x + width <= kHangRight;
        if (x + width > right && x > left && !hangs) {
            x = left;
            y += kLineHeight;
            if (*at == ' ') {
                at += n;
                continue;
            }
        }
        if (y + kLineHeight > kPageBottom)
            return y;
        TextOutA(dc, x, y, at, n);
        x += width;
        at += n;
    }
    return y + kLineHeight;
}

// The lines of a page from y down.
int PaintLines(HDC dc, const GuidePage &page, int y) {
    for (const PageLine &line : page.lines) {
        if (y + kLineHeight > kPageBottom)
            break;
        switch (line.kind) {
        case LineKind::head:
            y = Wrapped(dc, line.first, kPageLeft, kPageRight, y + 2, kHeading) + 2;
            break;
        case LineKind::text:
            y = Wrapped(dc, line.first, kPageLeft, kPageRight, y, kText);
            break;
        default:
            Text(dc, kPageLeft + 16, y, line.first, kKey);
            y = Wrapped(dc, line.second, kKeyColumn, kPageRight, y, kText);
            break;
        }
    }
    return y;
}

void PaintTabs(HDC dc, const GuideView &view) {
    const auto &pages = view.config->pages.pages;
    const int count = static_cast<int>(pages.size());
    for (int i = 0; i < count; ++i) {
        const bool shown = i == view.page;
        const RECT tab{TabLeft(i, view.config->pages), kTabTop - (shown ? 2 : 0),
                       TabLeft(i + 1, view.config->pages) - 2, kTabBottom};
        FillBox(dc, tab, shown ? kTabShown : kTabFace, kNavy);
        const int width =
            Extent(dc, pages[i].title, static_cast<int>(std::strlen(pages[i].title))).cx;
        Text(dc, (tab.left + tab.right - width) / 2, kTabTop + 3, pages[i].title,
             shown ? kHeading : kText);
    }
}

// The key's rectangle in the keyboard picture, found through a key pair.
BOOL KeyRect(HDC dc, PicRecord *pair, BYTE keyChar, RECT *key) {
    DWORD found = SetKey(dc, pair, keyChar, 0, 0, 0);
    if (found == 0 && keyChar >= 'A' && keyChar <= 'Z')
        found = SetKey(dc, pair, keyChar - 'A' + 'a', 0, 0, 0);
    if (found == 0)
        return FALSE;
    // Without hands and overlay the pair spans the key and the two rows above it.
    *key = {pair[0].x, pair[0].y + 2, pair[0].x + pair[0].w, pair[0].y + pair[0].h};
    return TRUE;
}

COLORREF GroupColour(int group) {
    return kGroupColours[static_cast<size_t>(group) % std::size(kGroupColours)];
}

// The keyboard with each root's glyph on its key and its group's colour around the key.
void PaintKeyboard(HDC dc, const GuideConfig &config, int left, int top) {
    const DWORD size = GetKeyboardSize();
    const int width = LOWORD(size);
    const int height = HIWORD(size);
    if (width == 0 || height == 0)
        return;
    const HDC board = CreateCompatibleDC(dc);
    const HBITMAP picture = CreateCompatibleBitmap(dc, width, height);
    const HGDIOBJ old = SelectObject(board, picture);
    ShowKeyboard(board, 0);
    PicRecord pair[2] = {};
    const HGDIOBJ oldBrush = SelectObject(board, GetStockObject(NULL_BRUSH));
    for (int r = 1; r <= config.keys.count; ++r) {
        RECT key{};
        if (!KeyRect(board, pair, config.keys.keyChar[r], &key))
            continue;
        const int group = GroupOfRoot(config.groups, r);
        if (group >= 0) {
            const HPEN pen = CreatePen(PS_SOLID, 2, GroupColour(group));
            const HGDIOBJ oldPen = SelectObject(board, pen);
            Rectangle(board, key.left + 1, key.top + 1, key.right, key.bottom);
            SelectObject(board, oldPen);
            DeleteObject(pen);
        }
        ShowFont(board, key.right - 17, key.bottom - 17, No2Ch(20000u + static_cast<DWORD>(r)), -1);
    }
    SelectObject(board, oldBrush);
    for (PicRecord &record : pair)
        if (record.bitmap != nullptr)
            DeleteObject(record.bitmap);
    BitBlt(dc, left, top, width, height, board, 0, 0, SRCCOPY);
    SelectObject(board, old);
    DeleteObject(picture);
    DeleteDC(board);
}

// One line per group: its colour, its name, and each root's glyph, name and key.
int PaintGroups(HDC dc, const GuideConfig &config, int y) {
    const RootGroups &groups = config.groups;
    const DWORD cell = GetFontSize();
    const int glyph = LOWORD(cell);
    for (int g = 0; g < groups.count && y + kLineHeight <= kPageBottom; ++g, y += kLineHeight) {
        const RootGroup &group = groups.groups[g];
        FillBox(dc, {kPageLeft, y + 3, kPageLeft + 12, y + 15}, GroupColour(g), kNavy);
        Text(dc, kPageLeft + 18, y, group.name, GroupColour(g));
        int x = kPageLeft + 90;
        for (int i = 0; i < group.count && x + 3 * glyph <= kPageRight; ++i) {
            const int r = group.roots[i];
            ShowFont(dc, x, y, No2Ch(20000u + static_cast<DWORD>(r)), -1);
            x += glyph + 2;
            char label[4] = {};
            int n = 0;
            if (r <= groups.namedRoots) {
                label[n++] = static_cast<char>(LOBYTE(groups.names[r]));
                label[n++] = static_cast<char>(HIBYTE(groups.names[r]));
            }
            if (r <= config.keys.count)
                label[n++] = static_cast<char>(config.keys.keyChar[r]);
            SetTextColor(dc, kText);
            TextOutA(dc, x, y, label, n);
            x += Extent(dc, label, n).cx + 10;
        }
    }
    return y;
}

void PaintRoots(HDC dc, const GuideView &view, const GuidePage &page) {
    const int width = LOWORD(GetKeyboardSize());
    const int height = HIWORD(GetKeyboardSize());
    PaintKeyboard(dc, *view.config, (640 - width) / 2, kPageTop);
    const int y = PaintGroups(dc, *view.config, kPageTop + height + 8);
    PaintLines(dc, page, y + 6);
}

// A root glyph with its key name and key character under it, as the help box shows them.
void PaintRootColumn(HDC dc, int x, int y, WORD rootChar, WORD keyName, BYTE keyChar) {
    ShowFont(dc, x + 4, y, rootChar, -1);
    const char name[2] = {static_cast<char>(LOBYTE(keyName)), static_cast<char>(HIBYTE(keyName))};
    SetTextColor(dc, kText);
    TextOutA(dc, x + 4, y + 18, name, 2);
    const char key = static_cast<char>(keyChar);
    SetTextColor(dc, kKey);
    TextOutA(dc, x + 8, y + 36, &key, 1);
}

// Punctuation and symbols have keys, not roots: their code is typed key by key, as the
// input method lists it.
void PaintSymbolKeys(HDC dc, const CharacterCode &code) {
    char line[128];
    std::snprintf(line, sizeof line, "標點符號沒有字根，直接打鍵：%s", code.code);
    Text(dc, 128, 92, line, kText);
    Text(dc, 128, 116, "輸入法打開時依序打這幾個鍵，再從候選字中選它；", kText);
    Text(dc, 128, 140, "也可以用輸入法自己的標點鍵（例如中文模式下按逗號鍵）。", kText);
}

// Where the rules lesson has the character as an example: its parts with the codes each gives,
// their whole root sequences and the rule it shows.
void PaintCharacterParts(HDC dc, const GuideView &view, std::string_view ch) {
    const qxrules::Rule *rule = nullptr;
    const qxrules::Example *example = FindRulesExample(view.config->rules, ch, &rule);
    if (example == nullptr)
        return;
    std::string taken = "拆法：";
    std::string roots = "各部分的字根：";
    for (size_t i = 0; i < example->parts.size(); ++i) {
        const qxrules::Part &part = example->parts[i];
        const char *joint = i == 0 ? "" : " ＋ ";
        taken += joint + part.label + " " + (part.taken.empty() ? "-" : part.taken);
        roots += (i == 0 ? "" : "　") + part.label + " " + qxrules::Roots(part.sequence);
    }
    Text(dc, 200, 180, taken.c_str(), kText);
    Text(dc, 200, 204, roots.c_str(), kKey);
    const std::string shows = "規則：" + rule->name + "（" + rule->title + "）";
    Text(dc, 200, 228, shows.c_str(), kText);
}

void PaintCharacterQuery(HDC dc, const GuideView &view) {
    const WORD ch = view.query->ch;
    const char text[3] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch)), 0};
    const HGDIOBJ old = SelectObject(dc, view.largeFont);
    SetTextColor(dc, RGB(0, 0, 0));
    TextOutA(dc, kLookupCharBox.left + 12, kLookupCharBox.top + 12, text, 2);
    SelectObject(dc, old);
    CharacterCode code{};
    char line[128];
    if (!LookUpCharacter(ch, &code)) {
        std::snprintf(line, sizeof line, "字根表中沒有「%s」。", text);
        Text(dc, 128, 92, line, kHeading);
        return;
    }
    if (qxnumbering::IsSymbolNumber(Ch2No(ch))) {
        PaintSymbolKeys(dc, code);
        return;
    }
    Text(dc, 128, 92, "字根：", kText);
    for (int i = 0; i < code.roots.rootCount; ++i)
        PaintRootColumn(dc, 184 + 36 * i, 92, code.roots.rootChar[i], code.roots.keyName[i],
                        code.roots.keyChar[i]);
    std::snprintf(line, sizeof line, "完整碼：%s", code.code);
    Text(dc, 380, 92, line, kText);
    if (code.quick[0] != '\0') {
        std::snprintf(line, sizeof line, "速成碼：%s", code.quick);
        Text(dc, 380, 116, line, kText);
    }
    PaintCharacterParts(dc, view, std::string_view(text, 2));
}

void PaintKeysQuery(HDC dc, const GuideView &view) {
    const GuideConfig &config = *view.config;
    const char *keys = view.query->keys;
    Text(dc, 128, 92, "字根鍵：", kText);
    const int n = static_cast<int>(std::strlen(keys));
    for (int i = 0; i < n; ++i) {
        const int r = RootOfKey(config.keys, static_cast<BYTE>(keys[i]));
        if (r != 0)
            PaintRootColumn(dc, 200 + 36 * i, 92, No2Ch(20000u + static_cast<DWORD>(r)),
                            config.keys.keyName[r], config.keys.keyChar[r]);
    }
    const std::span<const CodeEntry> found = FindCode(*view.index, keys);
    char line[128];
    if (found.empty())
        std::snprintf(line, sizeof line, "沒有字碼是 %s 的字。", keys);
    else
        std::snprintf(line, sizeof line, "字碼 %s 的字共 %u 個，常用的在前：", keys,
                      static_cast<unsigned>(found.size()));
    Text(dc, kPageLeft, 160, line, found.empty() ? kHeading : kText);

    constexpr int kColumns = 23, kRows = 5, kPitch = 28, kTop = 190;
    const HGDIOBJ old = SelectObject(dc, view.listFont);
    SetTextColor(dc, RGB(0, 0, 0));
    const size_t shown = std::min(found.size(), static_cast<size_t>(kColumns * kRows));
    for (size_t i = 0; i < shown; ++i) {
        const WORD ch = CodeCharacter(*view.index, found[i]);
        const char text[2] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
        TextOutA(dc, kPageLeft + 8 + static_cast<int>(i % kColumns) * 25,
                 kTop + static_cast<int>(i / kColumns) * kPitch, text, 2);
    }
    SelectObject(dc, old);
    if (found.size() > shown) {
        std::snprintf(line, sizeof line, "……還有 %u 個",
                      static_cast<unsigned>(found.size() - shown));
        Text(dc, kPageRight - 120, kTop + kRows * kPitch - 4, line, kText);
    }
}

void PaintLookup(HDC dc, const GuideView &view, const GuidePage &page) {
    if (view.query->kind != QueryKind::keys)
        FillBox(dc, kLookupCharBox, RGB(255, 255, 255), kNavy);
    if (view.query->kind == QueryKind::character)
        PaintCharacterQuery(dc, view);
    else if (view.query->kind == QueryKind::keys)
        PaintKeysQuery(dc, view);
    else if (view.query->kind == QueryKind::outside) {
        Text(dc, 128, 92, "貼上的字不在字根表中：表中只有 Big5 的字。", kHeading);
        Text(dc, 128, 116, "請換一個字（例如用正體字，不用簡體字）。", kText);
    } else {
        Text(dc, 128, 92, "請用輸入法打一個字，或打字根鍵。", kText);
        Text(dc, 128, 116, "打字根鍵時先關掉輸入法（或切換到英文），", kText);
        Text(dc, 128, 140, "字母才會直接進來，不會變成中文字。", kText);
    }
    PaintLines(dc, page, 346);
}

void PaintPage(HDC dc, const GuideView &view) {
    const auto &pages = view.config->pages.pages;
    if (view.page < 0 || view.page >= static_cast<int>(pages.size()))
        return;
    const GuidePage &page = pages[static_cast<size_t>(view.page)];
    if (std::strcmp(page.name, szLookup) == 0) {
        PaintLookup(dc, view, page);
    } else if (std::strcmp(page.name, szRoots) == 0) {
        PaintRoots(dc, view, page);
    } else {
        PaintLines(dc, page, kPageTop);
        if (std::strcmp(page.name, szAbout) == 0) {
            const int width =
                Extent(dc, GuideVersion(), static_cast<int>(std::strlen(GuideVersion()))).cx;
            Text(dc, kPageRight - width, kPageBottom - kLineHeight, GuideVersion(), kKey);
        }
    }
}

} // namespace

int TabLeft(int page, const GuidePages &pages) {
    // A tab's weight: its title's bytes and three more, for the margins.
    const auto weight = [](const GuidePage &p) {
        return static_cast<int>(std::strlen(p.title)) + 3;
    };
    int before = 0;
    int total = 0;
    for (size_t i = 0; i < pages.pages.size(); ++i) {
        total += weight(pages.pages[i]);
        if (static_cast<int>(i) < page)
            before = total;
    }
    return kTabsLeft + (total > 0 ? before * kTabsWidth / total : 0);
}

int TabAt(int x, int y, const GuidePages &pages) {
    if (y < kTabTop || y >= kTabBottom)
        return -1;
    const int count = static_cast<int>(pages.pages.size());
    for (int i = 0; i < count; ++i)
        if (x >= TabLeft(i, pages) && x < TabLeft(i + 1, pages))
            return i;
    return -1;
}

HBITMAP CreateBackBuffer(HWND window, int width, int height) {
    const HDC dc = GetDC(window);
    const HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    ReleaseDC(window, dc);
    return bitmap;
}

void PaintGuide(HDC dc, HBITMAP backBuffer, const GuideView &view) {
    const HDC back = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(back, backBuffer);
    DrawDat(back, view.config->mainPicture, nullptr);
    const int mode = SetBkMode(back, TRANSPARENT);
    const HGDIOBJ oldFont = SelectObject(back, view.textFont);
    PaintTabs(back, view);
    PaintPage(back, view);
    SelectObject(back, oldFont);
    SetBkMode(back, mode);
    BITMAP size{};
    GetObjectA(backBuffer, sizeof size, &size);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, back, 0, 0, SRCCOPY);
    SelectObject(back, oldBitmap);
    DeleteDC(back);
}

LPCSTR GuideVersion() {
    return "版本 " QX_VERSION;
}
