/*
 * record_screen.cpp - the progress window's back buffer: chart, week, most missed characters
 * with their roots and keys, and the keyboard heat map.
 */

#include "record_screen.h"

#include "qxshare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr COLORREF kText = RGB(0, 0, 128);
constexpr COLORREF kCount = RGB(128, 0, 0);
constexpr COLORREF kKeys = RGB(0, 128, 128);
constexpr COLORREF kNote = RGB(128, 128, 128);
constexpr COLORREF kLessonName = RGB(0, 64, 192); // the chart's speed line's colour

// A Big5 character as the library takes it, lead byte low; 0 for anything else.
DWORD Big5Of(const std::string &character) {
    if (character.size() != 2)
        return 0;
    return static_cast<BYTE>(character[0]) |
           static_cast<DWORD>(static_cast<BYTE>(character[1]) << 8);
}

// The key characters of the roots of a Big5 character, one ASCII letter a root.
std::string KeysOf(const std::string &character) {
    RootInfo info{};
    const DWORD ch = Big5Of(character);
    if (ch == 0 || !GetRootInfo(ch, &info))
        return {};
    std::string keys;
    for (int i = 0; i < info.rootCount && i < 5; ++i)
        keys += static_cast<char>(info.keyChar[i]);
    return keys;
}

void PaintEmpty(HDC dc, const RECT &box, bool anyRun, const RecordLesson &lesson) {
    RECT text = box;
    text.top += (box.bottom - box.top) / 2 - 40;
    text.left += 24;
    text.right -= 24;
    SetTextColor(dc, kText);
    char message[240];
    if (anyRun)
        std::snprintf(message, sizeof message,
                      "還沒有%s的記錄。\r\n\r\n回到選單，選「%s」練一次，"
                      "這裡就會畫出你的速度與正確率。",
                      lesson.name, lesson.name);
    else
        std::snprintf(message, sizeof message, "%s",
                      "還沒有練習記錄。\r\n\r\n請先回到選單，選「快手訓練」練一次；"
                      "練完之後，這裡會畫出你的速度與正確率，並列出最常打錯的字。");
    DrawTextA(dc, message, -1, &text, DT_CENTER | DT_WORDBREAK);
}

// The lesson charted, after the chart's title.
void PaintLessonName(HDC dc, POINT at, const RecordLesson &lesson) {
    SetTextColor(dc, kLessonName);
    TextOutA(dc, at.x, at.y, lesson.name, static_cast<int>(std::strlen(lesson.name)));
}

void PaintWeek(HDC dc, POINT at, const LearnerWeek &week) {
    char text[64];
    const int length =
        std::snprintf(text, sizeof text, "本週：%d 次，%d 分鐘", week.runs, week.minutes);
    SetTextColor(dc, kText);
    TextOutA(dc, at.x, at.y, text, length);
}

// Three small rings, the first `done` of them filled: a book character's clean runs of the
// three that take it out of the book.
void PaintCleanRuns(HDC dc, int x, int y, int done) {
    const HGDIOBJ oldPen = SelectObject(dc, CreatePen(PS_SOLID, 1, kKeys));
    const HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    const HBRUSH filled = CreateSolidBrush(kKeys);
    for (int k = 0; k < kLearnerCleanRunsOut; ++k) {
        SelectObject(dc, k < done ? static_cast<HGDIOBJ>(filled) : GetStockObject(NULL_BRUSH));
        Ellipse(dc, x + 6 * k, y, x + 6 * k + 5, y + 5);
    }
    SelectObject(dc, oldBrush);
    DeleteObject(filled);
    DeleteObject(SelectObject(dc, oldPen));
}

// The error book, weakest first, a row a character: the character, its misses since it entered
// the book, its clean runs towards the three that take it out, its roots from the glyph font
// and the keys that carry them; under the rows, how many characters the book holds and the
// rule that empties it, so that a learner sees each clean run count.
void PaintErrorBook(HDC dc, const RECT &box, const std::vector<LearnerBookEntry> &book) {
    const DWORD glyph = GetFontSize();
    const int glyphWidth = LOWORD(glyph), glyphHeight = HIWORD(glyph);
    SIZE cell{};
    GetTextExtentPointA(dc, "字", 2, &cell);
    const int lineHeight = static_cast<int>(cell.cy);
    const int rowHeight = std::max(lineHeight, glyphHeight) + 2;
    const int x = static_cast<int>(box.left);
    const int notesTop = static_cast<int>(box.bottom) - 2 * lineHeight;
    int y = static_cast<int>(box.top);
    for (const LearnerBookEntry &entry : book) {
        if (y + rowHeight > notesTop)
            break;
        const int textY = y + (rowHeight - lineHeight) / 2;
        SetTextColor(dc, kText);
        TextOutA(dc, x, textY, entry.character.data(), static_cast<int>(entry.character.size()));
        char count[16];
        const int length = std::snprintf(count, sizeof count, "%d", std::min(entry.misses, 99));
        SetTextColor(dc, kCount);
        TextOutA(dc, x + 20, textY, count, length);
        PaintCleanRuns(dc, x + 38, y + (rowHeight - 5) / 2, entry.cleanRuns);
        RootInfo info{};
        const DWORD ch = Big5Of(entry.character);
        if (ch != 0 && GetRootInfo(ch, &info)) {
            const int roots = std::min<int>(info.rootCount, 5);
            for (int k = 0; k < roots; ++k)
                ShowFont(dc, x + 60 + k * glyphWidth, y + (rowHeight - glyphHeight) / 2,
                         info.rootChar[k], -1);
            char keys[6] = {};
            for (int k = 0; k < roots; ++k)
                keys[k] = static_cast<char>(info.keyChar[k]);
            SetTextColor(dc, kKeys);
            TextOutA(dc, x + 62 + 5 * glyphWidth, textY, keys, roots);
        }
        y += rowHeight;
    }
    char line[64];
    const int length = book.empty() ? std::snprintf(line, sizeof line, "錯字本裡沒有字。")
                                    : std::snprintf(line, sizeof line, "錯字本有 %u 字，",
                                                    static_cast<unsigned>(book.size()));
    SetTextColor(dc, kNote);
    TextOutA(dc, x, notesTop, line, length);
    TextOutA(dc, x, notesTop + lineHeight, "三次練習都對就移出。", 20);
}

} // namespace

const RecordLesson kRecordLessons[kRecordLessonCount] = {
    {"drill", "快手訓練", "速度（字/分）"},
    {"keys", "字根鍵位", "速度（字根/分）"},
    {"split", "拆字練習", "速度（字/分）"},
};

LearnerDigest ReadRecordDigest(const std::string &path, std::int64_t now, int offset) {
    return LearnerReadDigest(path, now, offset, kChartRunsByDay);
}

RecordFigures ComputeRecordFigures(const LearnerDigest &digest, int lesson) {
    RecordFigures figures;
    figures.empty = !digest.anyRun;
    ChartRecordLesson(digest, lesson, &figures);
    figures.week = digest.week;
    figures.book = digest.book;
    figures.heat = LearnerKeyHeat(digest.missed, KeysOf);
    return figures;
}

void ChartRecordLesson(const LearnerDigest &digest, int lesson, RecordFigures *figures) {
    figures->lesson = lesson >= 0 && lesson < kRecordLessonCount ? lesson : 0;
    const auto series = digest.series.find(kRecordLessons[figures->lesson].program);
    figures->series = series == digest.series.end() ? std::vector<LearnerPoint>{} : series->second;
}

void ResizeRecordScreen(HWND window, RecordScreen *screen, int width, int height) {
    FreeRecordScreen(screen);
    const HDC windowDc = GetDC(window);
    screen->backBuffer = CreateCompatibleBitmap(windowDc, width, height);
    const DWORD size = GetKeyboardSize();
    const int keyboardWidth = LOWORD(size), keyboardHeight = HIWORD(size);
    if (keyboardWidth > 0 && keyboardHeight > 0) {
        screen->keyboard = CreateCompatibleBitmap(windowDc, keyboardWidth, keyboardHeight);
        const HDC memory = CreateCompatibleDC(windowDc);
        const HGDIOBJ old = SelectObject(memory, screen->keyboard);
        ShowKeyboard(memory, 0);
        // A key's box, from the area SetKey prepares for it without hands: the key, and the
        // two rows above it that its pressed picture shows.
        PicRecord pair[2]{};
        for (int k = 0; k < 26; ++k) {
            // (0, 0): no key carries the letter (a found key gives its centre, never 0, 0).
            if (SetKey(memory, pair, static_cast<DWORD>('A' + k), 0, 0, 0) == 0)
                continue;
            screen->keys[static_cast<size_t>(k)] =
                RECT{pair[0].x, pair[0].y + 2, pair[0].x + pair[0].w, pair[0].y + pair[0].h};
        }
        for (const PicRecord &record : pair)
            if (record.bitmap != nullptr)
                DeleteObject(record.bitmap);
        SelectObject(memory, old);
        DeleteDC(memory);
    }
    ReleaseDC(window, windowDc);
}

void ComposeRecordScreen(HWND window, const RecordScreen &screen, const RecordConfig &config,
                         const RecordFigures &figures, HFONT font, int offset) {
    const HDC windowDc = GetDC(window);
    const HDC back = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    const HGDIOBJ oldBitmap = SelectObject(back, screen.backBuffer);
    DrawDat(back, config.mainPicture, nullptr);
    const HGDIOBJ oldFont = SelectObject(back, font);
    const int mode = SetBkMode(back, TRANSPARENT);

    const RecordLesson &lesson = kRecordLessons[figures.lesson];
    if (config.lessonPos.x >= 0)
        PaintLessonName(back, config.lessonPos, lesson);
    if (figures.series.empty()) {
        PaintEmpty(back, config.chartBox, !figures.empty, lesson);
    } else {
        LearnerChartLook look;
        look.font = font;
        look.offset = offset;
        look.speedTitle = lesson.speedTitle;
        LearnerDrawChart(back, config.chartBox, figures.series, look);
    }
    PaintWeek(back, config.weekPos, figures.week);
    PaintErrorBook(back, config.missBox, figures.book);
    LearnerDrawHeat(back, static_cast<int>(config.keyboardPos.x),
                    static_cast<int>(config.keyboardPos.y), screen.keyboard, screen.keys,
                    figures.heat);

    SetBkMode(back, mode);
    SelectObject(back, oldFont);
    SelectObject(back, oldBitmap);
    DeleteDC(back);
}

void PaintRecordScreen(HDC dc, const RecordScreen &screen) {
    BITMAP size{};
    GetObjectA(screen.backBuffer, sizeof size, &size);
    const HDC back = CreateCompatibleDC(dc);
    const HGDIOBJ old = SelectObject(back, screen.backBuffer);
    BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, back, 0, 0, SRCCOPY);
    SelectObject(back, old);
    DeleteDC(back);
}

void FreeRecordScreen(RecordScreen *screen) {
    for (HBITMAP *bitmap : {&screen->backBuffer, &screen->keyboard}) {
        if (*bitmap != nullptr)
            DeleteObject(*bitmap);
        *bitmap = nullptr;
    }
    screen->keys = {};
}
