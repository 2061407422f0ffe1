// record_review.cpp - the review page of the progress window: stages and the week's forecast
// from the learner schedule's states, written as lines of text.

#include "record_review.h"

#include "character_numbering.h"

#include <cstdio>
#include <cstring>
#include <set>

namespace {

constexpr DWORD kLargestKnownText = 1 << 20;
constexpr int kLineHeight = 24;

void Line(HDC dc, int x, int y, const char *text) {
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

} // namespace

std::vector<std::string> ReadKnownCharacters(LPCSTR path) {
    std::vector<std::string> characters;
    const HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return characters;
    const DWORD size = GetFileSize(file, nullptr);
    std::string bytes(size == INVALID_FILE_SIZE ? 0 : std::min(size, kLargestKnownText), '\0');
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return characters;
    bytes.resize(read);
    std::set<std::string> seen;
    for (size_t i = 0; i + 1 < bytes.size(); ++i) {
        if (!qxnumbering::IsLeadByte(static_cast<unsigned char>(bytes[i])))
            continue; // a line end, a blank, a letter
        std::string ch = bytes.substr(i++, 2);
        if (seen.insert(ch).second)
            characters.push_back(std::move(ch));
    }
    return characters;
}

RecordReview ComputeRecordReview(const LearnerMemoryBook &book,
                                 const std::vector<std::string> &characters, std::int64_t now,
                                 int offset) {
    RecordReview review;
    review.characters = LearnerCountStates(book, LearnerItemKind::character, characters);
    review.roots = LearnerCountStates(book, LearnerItemKind::root, {});
    review.forecast = LearnerDueForecast(book, LearnerItemKind::character, kTargetRecall, now,
                                         offset, kReviewDays);
    return review;
}

void ComposeRecordReview(HWND window, const RecordScreen &screen, const RecordReview &review,
                         HFONT font, std::int64_t now, int offset) {
    const HDC windowDc = GetDC(window);
    const HDC dc = CreateCompatibleDC(windowDc);
    ReleaseDC(window, windowDc);
    const HGDIOBJ oldBitmap = SelectObject(dc, screen.backBuffer);
    BITMAP bitmap{};
    GetObjectA(screen.backBuffer, sizeof bitmap, &bitmap);
    const RECT all{0, 0, bitmap.bmWidth, bitmap.bmHeight};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const HGDIOBJ oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    char text[128];
    int y = 24;
    Line(dc, 32, y, "複習（F6 回到學習記錄）");
    y += 2 * kLineHeight;
    std::snprintf(text, sizeof text, "字：新 %d　學習中 %d　已學會 %d", review.characters.fresh,
                  review.characters.learning, review.characters.known);
    Line(dc, 32, y, text);
    y += kLineHeight;
    std::snprintf(text, sizeof text, "字根：學習中 %d　已學會 %d", review.roots.learning,
                  review.roots.known);
    Line(dc, 32, y, text);
    y += 2 * kLineHeight;
    Line(dc, 32, y, "未來七天要複習的字：");
    static const char *const weekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (size_t d = 0; d < review.forecast.size(); ++d) {
        y += kLineHeight;
        // The local date of day d: days since 1970 in local time, 1970-01-01 a Thursday.
        const std::int64_t day = (now + offset) / 86400 + static_cast<std::int64_t>(d);
        const char *label = d == 0 ? "今天" : d == 1 ? "明天" : weekdays[(day + 4) % 7];
        std::snprintf(text, sizeof text, "%s%s　%d 字", d >= 2 ? "星期" : "", label,
                      review.forecast[d]);
        Line(dc, 48, y, text);
    }
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
}
