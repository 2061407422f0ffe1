// text.cpp - logical fonts and text: CreateFontIndirectA, TextOutA of Big5 text,
// GetTextExtentPointA and DrawTextA with Big5-aware word breaking.

#include "gdi/fonts.h"
#include "gdi/gdi_private.h"
#include "gdi/layout_log.h"
#include "kernel/codepage.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string_view>
#include <vector>

namespace qx::gdi {
namespace {

// The DC's font, realised on first use. A DC always holds a font (a stock one at least).
RealizedFont &font_of(Dc &dc) {
    static const std::shared_ptr<RealizedFont> fallback = font_realize(LOGFONTA{});
    Font *font = gdi_get<Font>(dc.font);
    if (font == nullptr)
        return *fallback;
    if (font->realized == nullptr)
        font->realized = font_realize(font->description);
    return *font->realized;
}

// One character of Big5 text: a lead byte and its trail byte, or a single byte. A lead byte at
// the very end stands alone.
struct Character {
    size_t offset;
    size_t length;
    char32_t code_point;
};

std::vector<Character> split_big5(std::string_view text) {
    std::vector<Character> out;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (kernel::cp950_is_lead(lead) && i + 1 < text.size()) {
            out.push_back({i, 2, font_decode_cp950(lead, static_cast<unsigned char>(text[i + 1]))});
            i += 2;
        } else {
            out.push_back({i, 1, lead < 0x80 ? char32_t{lead} : font_decode_cp950(lead, 0)});
            i += 1;
        }
    }
    return out;
}

int text_width(RealizedFont &font, std::string_view text) {
    int width = 0;
    for (const Character &c : split_big5(text))
        width += font.glyph(c.code_point).advance;
    return width;
}

// QX_TEXT=hidden: text outputs measure and advance as ever but leave every pixel alone, glyphs
// and opaque background alike. A picture drawn with and without it shows where its text lies,
// so that pictures from another renderer can be compared outside their text.
bool text_hidden() {
    const char *setting = std::getenv("QX_TEXT");
    return setting != nullptr && std::strcmp(setting, "hidden") == 0;
}

// A glyph's set pixels, its top-left corner at (left, top), through the masks: each of its runs
// cut to each visible rectangle, the rectangles walked once for the glyph.
void draw_glyph(const Target &target, const Glyph &glyph, int left, int top, const Rop2Masks &ink) {
    if (ink.nop() || glyph.runs.empty())
        return;
    const bool fill = (ink.and_mask & rgb_mask) == 0;
    for (const RECT &r : target.visible) {
        if (top + glyph.height <= r.top || top >= r.bottom || left + glyph.width <= r.left ||
            left >= r.right)
            continue;
        if (fill && left >= r.left && top >= r.top && left + glyph.width <= r.right &&
            top + glyph.height <= r.bottom) {
            // The whole glyph inside the rectangle, as text mostly is: nothing to cut.
            for (const GlyphRun &run : glyph.runs) {
                uint32_t *row = target.canvas.row(top + run.y) + left;
                std::fill(row + run.x0, row + run.x1, ink.xor_mask);
            }
            continue;
        }
        for (const GlyphRun &run : glyph.runs) {
            const int y = top + run.y;
            const int x0 = std::max<int>(left + run.x0, r.left);
            const int x1 = std::min<int>(left + run.x1, r.right);
            if (y < r.top || y >= r.bottom || x0 >= x1)
                continue;
            uint32_t *row = target.canvas.row(y);
            if (fill) {
                std::fill(row + x0, row + x1, ink.xor_mask);
            } else {
                for (int x = x0; x < x1; ++x)
                    row[x] = ink.apply(row[x]);
            }
        }
    }
}

// Draws a run of text with its cell's top-left corner at (x, y), inside the DC's visible area
// and, when given, the clip rectangle. Returns the advance.
int draw_run(Dc &dc, int x, int y, std::string_view text, const RECT *clip,
             int underline_char = -1) {
    RealizedFont &font = font_of(dc);
    Target target = gdi_target(dc);
    if (clip != nullptr) {
        std::vector<RECT> cut;
        for (const RECT &r : target.visible) {
            RECT c{std::max(r.left, clip->left), std::max(r.top, clip->top),
                   std::min(r.right, clip->right), std::min(r.bottom, clip->bottom)};
            if (c.left < c.right && c.top < c.bottom)
                cut.push_back(c);
        }
        target.visible = std::move(cut);
    }
    // Each character's glyph looked up once, for the width and the drawing.
    std::vector<const Glyph *> glyphs;
    int width = 0;
    for (const Character &c : split_big5(text)) {
        glyphs.push_back(&font.glyph(c.code_point));
        width += glyphs.back()->advance;
    }
    if (gdi_layout_on() && dc.bk_mode == OPAQUE) // the text's cell is painted first
        gdi_layout_cover(target.canvas.pixels, {x, y, x + width, y + font.height()});
    if (gdi_layout_on())
        gdi_layout_text(target.canvas.pixels, target.canvas.width, target.canvas.height,
                        {x, y, x + width, y + font.height()}, clip, text);
    if (target.empty() || text_hidden())
        return width;
    const int64_t x64 = x, y64 = y;
    if (x64 + width < -(1 << 27) || x64 > (1 << 27) || y64 < -(1 << 27) || y64 > (1 << 27))
        return width;
    const Rop2Masks ink =
        gdi_rop2_masks(R2_COPYPEN, gdi_brush_pixel(dc, target.canvas, dc.text_color));
    if (dc.bk_mode == OPAQUE) {
        const Rop2Masks paper =
            gdi_rop2_masks(R2_COPYPEN, gdi_brush_pixel(dc, target.canvas, dc.bk_color));
        for (int row = y; row < y + font.height(); ++row)
            gdi_span(target, row, x, x + width, paper);
    }
    const int baseline = y + font.ascent();
    int pen = x;
    for (size_t i = 0; i < glyphs.size(); ++i) {
        const Glyph &glyph = *glyphs[i];
        draw_glyph(target, glyph, pen + glyph.left, baseline - glyph.top, ink);
        if (static_cast<int>(i) == underline_char)
            gdi_span(target, baseline + 1, pen, pen + glyph.advance, ink);
        pen += glyph.advance;
    }
    if (font.underline)
        gdi_span(target, baseline + 1, x, x + width, ink);
    if (font.strike_out)
        gdi_span(target, baseline - font.ascent() / 3, x, x + width, ink);
    return width;
}

// A DrawTextA line: its text with '&' prefixes resolved, and which character to underline.
struct Line {
    std::string text;
    int underline = -1;
};

Line resolve_prefixes(std::string_view text, bool prefixes) {
    Line line;
    if (!prefixes) {
        line.text.assign(text);
        return line;
    }
    int characters = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '&' && i + 1 < text.size()) {
            ++i;
            if (text[i] != '&')
                line.underline = characters;
        }
        const auto current = static_cast<unsigned char>(text[i]);
        line.text.push_back(text[i]);
        if (kernel::cp950_is_lead(current) && i + 1 < text.size())
            line.text.push_back(text[++i]);
        ++characters;
    }
    return line;
}

// Splits text at line ends (CR LF, LF or CR), then, with word breaking, wraps each line to the
// width: a line may break after a blank (which is dropped) or between two double-byte
// characters; a word longer than the width is broken where it overflows.
std::vector<std::string> layout_lines(RealizedFont &font, std::string_view text, UINT format,
                                      int width) {
    std::vector<std::string_view> hard;
    if (format & DT_SINGLELINE) {
        hard.push_back(text);
    } else {
        size_t start = 0;
        for (size_t i = 0; i <= text.size(); ++i) {
            if (i == text.size()) {
                hard.push_back(text.substr(start));
                break;
            }
            const auto byte = static_cast<unsigned char>(text[i]);
            if (kernel::cp950_is_lead(byte) && i + 1 < text.size()) {
                ++i;
                continue;
            }
            if (byte == '\r' || byte == '\n') {
                hard.push_back(text.substr(start, i - start));
                if (byte == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                    ++i;
                start = i + 1;
            }
        }
        if (!hard.empty() && hard.back().empty() && text.size() > 0)
            hard.pop_back();
    }
    std::vector<std::string> lines;
    for (std::string_view line : hard) {
        if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE)) {
            lines.emplace_back(line);
            continue;
        }
        const std::vector<Character> chars = split_big5(line);
        size_t begin = 0;
        while (begin < chars.size()) {
            int used = 0;
            size_t end = begin;
            // The last place to break: the characters to take and where the next line starts.
            std::optional<std::pair<size_t, size_t>> chance;
            bool overflowing = false;
            while (end < chars.size()) {
                const Character &c = chars[end];
                const bool blank = line[c.offset] == ' ';
                if (blank || (end > begin && c.length == 2 && chars[end - 1].length == 2)) {
                    chance = std::make_pair(end, blank ? end + 1 : end);
                    if (overflowing)
                        break; // a word longer than the line ends at its first break
                }
                const int advance = font.glyph(c.code_point).advance;
                if (!blank && end > begin && used + advance > width) {
                    if (chance && chance->first > begin)
                        break;
                    overflowing = true; // no break yet: the word runs past the edge
                }
                used += advance;
                ++end;
            }
            size_t take = end, next = end;
            if (end < chars.size() && chance && chance->first > begin) {
                take = chance->first;
                next = chance->second;
            }
            // Blanks at the end of a wrapped line are not shown.
            size_t shown = take;
            while (shown > begin && end < chars.size() && line[chars[shown - 1].offset] == ' ')
                --shown;
            const size_t from = chars[begin].offset;
            const size_t to =
                shown > begin ? chars[shown - 1].offset + chars[shown - 1].length : from;
            lines.emplace_back(line.substr(from, to - from));
            begin = std::max(next, begin + 1);
            while (begin < chars.size() && begin > take && line[chars[begin].offset] == ' ')
                ++begin;
        }
        if (chars.empty())
            lines.emplace_back();
    }
    return lines;
}

} // namespace
} // namespace qx::gdi

using namespace qx::gdi;

extern "C" {

HFONT WINAPI CreateFontIndirectA(const LOGFONTA *description) {
    if (description == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Font font;
    font.description = *description;
    font.description.lfFaceName[LF_FACESIZE - 1] = '\0';
    return static_cast<HFONT>(gdi_insert(ObjectKind::font, std::move(font)));
}

BOOL WINAPI TextOutA(HDC dc, int x, int y, LPCSTR text, int count) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    draw_run(*context, x, y, std::string_view(text, static_cast<size_t>(count)), nullptr);
    return TRUE;
}

BOOL WINAPI GetTextExtentPointA(HDC dc, LPCSTR text, int count, LPSIZE size) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr || size == nullptr || count < 0 || (text == nullptr && count > 0))
        return FALSE;
    RealizedFont &font = font_of(*context);
    size->cx = text_width(font, std::string_view(text, static_cast<size_t>(count)));
    size->cy = font.height();
    return TRUE;
}

namespace {

// A coordinate worked out in 64 bits, brought back into int's range: a rectangle may reach
// either end of it, and its width or a line's place in it must not overflow.
int clamped(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

} // namespace

int WINAPI DrawTextA(HDC dc, LPCSTR text, int count, LPRECT rect, UINT format) {
    Dc *context = gdi_dc(dc);
    if (context == nullptr || rect == nullptr || text == nullptr)
        return 0;
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    RealizedFont &font = font_of(*context);
    const int height = font.height();
    const bool prefixes = !(format & DT_NOPREFIX);
    const long long left = rect->left, right = rect->right, top = rect->top, bottom = rect->bottom;
    std::vector<std::string> lines = layout_lines(font, std::string_view(text, length), format,
                                                  clamped(std::max(0LL, right - left)));
    std::vector<Line> shown;
    int widest = 0;
    for (const std::string &line : lines) {
        shown.push_back(resolve_prefixes(line, prefixes));
        widest = std::max(widest, text_width(font, shown.back().text));
    }
    const int total =
        clamped(static_cast<long long>(height) * static_cast<long long>(shown.size()));
    if (format & DT_CALCRECT) {
        rect->right = clamped(left + widest);
        rect->bottom = clamped(top + total);
        return total;
    }
    long long y = top;
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER)
            y = top + (bottom - top - height) / 2;
        else if (format & DT_BOTTOM)
            y = bottom - height;
    }
    const RECT *clip = (format & DT_NOCLIP) ? nullptr : rect;
    for (const Line &line : shown) {
        const int width = text_width(font, line.text);
        long long x = left;
        if (format & DT_CENTER)
            x = left + (right - left - width) / 2;
        else if (format & DT_RIGHT)
            x = right - width;
        // A line wholly off int's range cannot show; the rest are drawn where they fall.
        if (x > INT_MIN / 2 && x < INT_MAX / 2 && y > INT_MIN / 2 && y < INT_MAX / 2)
            draw_run(*context, static_cast<int>(x), static_cast<int>(y), line.text, clip,
                     line.underline);
        y += height;
    }
    return total;
}

} // extern "C"
