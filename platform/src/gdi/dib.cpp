// dib.cpp - StretchDIBits from 1, 4, 8, 24 and 32-bit DIBs (core and info headers, bottom-up
// and top-down, nearest-pixel stretching), and GetDIBits for reading bitmaps back.

#include "gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace qx::gdi {
namespace {

uint32_t read_u32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
uint16_t read_u16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}

} // namespace

std::optional<DibDescription> dib_parse(const void *info, UINT usage) {
    if (info == nullptr || usage != DIB_RGB_COLORS)
        return std::nullopt;
    const auto *header = static_cast<const uint8_t *>(info);
    const uint32_t size = read_u32(header);
    DibDescription dib;
    const uint8_t *table = header + size;
    int table_entry = 4;
    int declared_colors = 0;
    if (size == 12) {
        dib.width = read_u16(header + 4);
        dib.height = read_u16(header + 6);
        if (read_u16(header + 8) != 1)
            return std::nullopt;
        dib.bits_per_pixel = read_u16(header + 10);
        table_entry = 3;
    } else if (size == 40 || size == 52 || size == 56 || size == 108 || size == 124) {
        const auto width = static_cast<int32_t>(read_u32(header + 4));
        const auto height = static_cast<int32_t>(read_u32(header + 8));
        if (read_u16(header + 12) != 1 || read_u32(header + 16) != BI_RGB)
            return std::nullopt;
        if (width < 0 || height == INT32_MIN)
            return std::nullopt;
        dib.width = width;
        dib.top_down = height < 0;
        dib.height = height < 0 ? -height : height;
        dib.bits_per_pixel = read_u16(header + 14);
        declared_colors = static_cast<int>(std::min<uint32_t>(read_u32(header + 32), 256));
    } else {
        return std::nullopt;
    }
    const int bpp = dib.bits_per_pixel;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
        return std::nullopt;
    dib.stride = (static_cast<size_t>(dib.width) * static_cast<size_t>(bpp) + 31) / 32 * 4;
    if (bpp <= 8) {
        const int full = 1 << bpp;
        dib.color_count = declared_colors > 0 ? std::min(declared_colors, full) : full;
        for (int i = 0; i < dib.color_count; ++i) {
            const uint8_t *entry = table + static_cast<ptrdiff_t>(i) * table_entry;
            dib.colors[static_cast<size_t>(i)] = make_color(entry[2], entry[1], entry[0]);
        }
    }
    return dib;
}

namespace {

// Source column (or row) of each destination position, as Windows samples COLORONCOLOR:
// growing takes the source pixel under each destination pixel's centre; shrinking keeps the
// source pixel nearest to i * src / dst, counted from the top for rows (halves round up) and
// from the right for columns (halves round down). Mirrored when the sizes differ in sign.
std::vector<int64_t> sample_map(int64_t from, int64_t to, int64_t dst_len, int64_t src_start,
                                int64_t src_len, bool mirror, bool columns) {
    std::vector<int64_t> map(static_cast<size_t>(to - from));
    for (int64_t i = from; i < to; ++i) {
        int64_t offset;
        if (dst_len >= src_len)
            offset = (2 * i + 1) * src_len / (2 * dst_len);
        else if (columns)
            offset = src_len - 1 - (2 * (dst_len - 1 - i) * src_len + dst_len - 1) / (2 * dst_len);
        else
            offset = (2 * i * src_len + dst_len) / (2 * dst_len);
        map[static_cast<size_t>(i - from)] = src_start + (mirror ? src_len - 1 - offset : offset);
    }
    return map;
}

// Pixels start .. start + n - 1 of a row of the DIB as destination pixels.
template <class ToPixel>
void decode_run(const uint8_t *row, int bpp, int64_t start, int64_t n,
                const std::array<uint32_t, 256> &palette, ToPixel to_pixel, uint32_t *out) {
    switch (bpp) {
    case 1:
        for (int64_t i = 0; i < n; ++i) {
            const int64_t x = start + i;
            out[i] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
        }
        break;
    case 4: {
        int64_t i = 0;
        if ((start & 1) && n > 0) {
            out[i] = palette[row[start >> 1] & 0x0F];
            ++i;
        }
        // Two pixels a byte.
        const uint8_t *bytes = row + ((start + i) >> 1);
        for (; i + 1 < n; i += 2, ++bytes) {
            out[i] = palette[*bytes >> 4];
            out[i + 1] = palette[*bytes & 0x0F];
        }
        if (i < n)
            out[i] = palette[*bytes >> 4];
        break;
    }
    case 8:
        for (int64_t i = 0; i < n; ++i)
            out[i] = palette[row[start + i]];
        break;
    default: {
        const int64_t step = bpp / 8;
        for (int64_t i = 0; i < n; ++i) {
            const uint8_t *p = row + (start + i) * step;
            out[i] = to_pixel(make_color(p[2], p[1], p[0]));
        }
        break;
    }
    }
}

} // namespace

int dib_stretch(HDC handle, int x_dst, int y_dst, int w_dst, int h_dst, int x_src, int y_src,
                int w_src, int h_src, const DibDescription &dib, std::span<const uint8_t> bits,
                DWORD rop) {
    Dc *dc = gdi_dc(handle);
    if (dc == nullptr || w_dst == 0 || h_dst == 0 || w_src == 0 || h_src == 0)
        return 0;
    const unsigned code = (rop >> 16) & 0xFF;
    const Target target = gdi_target(*dc);
    BrushPattern pattern;
    if (gdi_rop_uses_pattern(code) && !gdi_pattern(*dc, target.canvas, pattern))
        return dib.height;

    // Normalise both rectangles; a sign difference mirrors the image.
    int64_t xd = x_dst, yd = y_dst, wd = w_dst, hd = h_dst;
    int64_t xs = x_src, ys = y_src, ws = w_src, hs = h_src;
    // A negative size reaches back from the pixel after the corner; a sign difference between
    // the two rectangles mirrors the image.
    bool mirror_x = false, mirror_y = false;
    auto normalize = [](int64_t &at, int64_t &length, bool &mirror) {
        if (length < 0) {
            at += length + 1;
            length = -length;
            mirror = !mirror;
        }
    };
    normalize(xd, wd, mirror_x);
    normalize(yd, hd, mirror_y);
    normalize(xs, ws, mirror_x);
    normalize(ys, hs, mirror_y);
    // The area drawn never exceeds the canvas, whatever the sizes claim.
    const int64_t x_from = std::max<int64_t>(xd, 0),
                  x_to = std::min<int64_t>(xd + wd, target.canvas.width);
    const int64_t y_from = std::max<int64_t>(yd, 0),
                  y_to = std::min<int64_t>(yd + hd, target.canvas.height);
    if (x_from >= x_to || y_from >= y_to)
        return dib.height;

    // Colours of the table (or of direct pixels) as destination pixels. On a monochrome
    // bitmap only white becomes a 1 bit, whatever the DC's colours.
    const bool mono = target.canvas.mono();
    auto to_pixel = [mono](COLORREF c) {
        if (!mono)
            return rgb_pixel(c);
        return c == 0xFFFFFF ? mono_white : 0u;
    };
    // Indices past the table's end show black, as on Windows.
    std::array<uint32_t, 256> palette{};
    palette.fill(to_pixel(0));
    for (int i = 0; i < dib.color_count; ++i)
        palette[static_cast<size_t>(i)] = to_pixel(dib.colors[static_cast<size_t>(i)]);

    // Only the destination pixels on the canvas are mapped, whatever the sizes claim.
    const std::vector<int64_t> columns =
        sample_map(x_from - xd, x_to - xd, wd, xs, ws, mirror_x, true);
    const std::vector<int64_t> rows =
        sample_map(y_from - yd, y_to - yd, hd, ys, hs, mirror_y, false);
    const RopRow row_op = gdi_rop_row(code);
    std::vector<uint32_t> line(static_cast<size_t>(x_to - x_from));
    std::vector<uint8_t> present(line.size());
    const int bpp = dib.bits_per_pixel;
    for (int64_t y = y_from; y < y_to; ++y) {
        const int64_t src_row = rows[static_cast<size_t>(y - y_from)];
        if (src_row < 0 || src_row >= dib.height)
            continue;
        const int64_t stored_row = dib.top_down ? src_row : dib.height - 1 - src_row;
        const size_t row_offset = static_cast<size_t>(stored_row) * dib.stride;
        if (row_offset >= bits.size())
            continue;
        const uint8_t *row = bits.data() + row_offset;
        const size_t row_bytes = std::min(dib.stride, bits.size() - row_offset);
        if (!mirror_x && wd == ws) {
            // Unstretched columns: one run of consecutive source pixels, decoded at once.
            const int64_t shift = xs - xd;
            const int64_t whole = static_cast<int64_t>(row_bytes * 8 / static_cast<size_t>(bpp));
            const int64_t first = std::max<int64_t>(x_from, -shift);
            const int64_t last = std::min({x_to, int64_t{dib.width} - shift, whole - shift});
            if (first >= last)
                continue;
            if (code == 0xCC && target.visible.size() == 1 && target.visible[0].left <= first &&
                target.visible[0].right >= last && y >= target.visible[0].top &&
                y < target.visible[0].bottom) {
                // A plain copy onto a visible row: decode straight into the canvas.
                decode_run(row, bpp, first + shift, last - first, palette, to_pixel,
                           target.canvas.row(static_cast<int>(y)) + first);
                continue;
            }
            decode_run(row, bpp, first + shift, last - first, palette, to_pixel,
                       line.data() + (first - x_from));
            for (const RECT &r : target.visible) {
                if (y < r.top || y >= r.bottom)
                    continue;
                const int64_t from = std::max<int64_t>(first, r.left);
                const int64_t to = std::min<int64_t>(last, r.right);
                if (from < to)
                    gdi_rop_row_pattern(row_op, target.canvas.row(static_cast<int>(y)) + from,
                                        line.data() + (from - x_from), pattern,
                                        static_cast<int>(from), static_cast<int>(y),
                                        static_cast<int>(to - from));
            }
            continue;
        }
        bool any = false;
        for (int64_t x = x_from; x < x_to; ++x) {
            const size_t i = static_cast<size_t>(x - x_from);
            const int64_t sx = columns[static_cast<size_t>(x - x_from)];
            present[i] = 0;
            if (sx < 0 || sx >= dib.width)
                continue;
            const size_t bit = static_cast<size_t>(sx) * static_cast<size_t>(bpp);
            const size_t last_byte = (bit + static_cast<size_t>(bpp) - 1) / 8;
            if (last_byte >= row_bytes)
                continue;
            uint32_t pixel;
            if (bpp <= 8) {
                const unsigned shift = static_cast<unsigned>(8 - bpp - (bit & 7));
                const unsigned index = (row[bit / 8] >> shift) & ((1u << bpp) - 1);
                pixel = static_cast<int>(index) < dib.color_count ? palette[index] : to_pixel(0);
            } else {
                const uint8_t *p = row + bit / 8;
                pixel = to_pixel(make_color(p[2], p[1], p[0]));
            }
            line[i] = pixel;
            present[i] = 1;
            any = true;
        }
        if (!any)
            continue;
        // Write runs of present pixels through the raster operation, cut to the visible area.
        for (const RECT &r : target.visible) {
            if (y < r.top || y >= r.bottom)
                continue;
            int64_t x = std::max<int64_t>(x_from, r.left);
            const int64_t end = std::min<int64_t>(x_to, r.right);
            while (x < end) {
                if (!present[static_cast<size_t>(x - x_from)]) {
                    ++x;
                    continue;
                }
                int64_t run = x;
                while (run < end && present[static_cast<size_t>(run - x_from)])
                    ++run;
                gdi_rop_row_pattern(row_op, target.canvas.row(static_cast<int>(y)) + x,
                                    line.data() + (x - x_from), pattern, static_cast<int>(x),
                                    static_cast<int>(y), static_cast<int>(run - x));
                x = run;
            }
        }
    }
    return dib.height;
}

} // namespace qx::gdi

using namespace qx::gdi;

extern "C" {

int WINAPI StretchDIBits(HDC dc, int xDst, int yDst, int widthDst, int heightDst, int xSrc,
                         int ySrc, int widthSrc, int heightSrc, const void *bits,
                         const BITMAPINFO *info, UINT usage, DWORD rop) {
    const std::optional<DibDescription> dib = dib_parse(info, usage);
    if (!dib || bits == nullptr || gdi_dc(dc) == nullptr)
        return 0;
    // The block holds what its header describes: the caller's promise, as on Windows.
    const size_t size = dib->stride * static_cast<size_t>(dib->height);
    return dib_stretch(dc, xDst, yDst, widthDst, heightDst, xSrc, ySrc, widthSrc, heightSrc, *dib,
                       {static_cast<const uint8_t *>(bits), size}, rop);
}

int WINAPI GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, LPVOID bits, LPBITMAPINFO info,
                     UINT usage) {
    Bitmap *source = gdi_get<Bitmap>(bitmap);
    if (gdi_dc(dc) == nullptr || source == nullptr || info == nullptr || usage != DIB_RGB_COLORS)
        return 0;
    BITMAPINFOHEADER &header = info->bmiHeader;
    if (header.biSize < sizeof(BITMAPINFOHEADER))
        return 0;
    if (header.biBitCount == 0) {
        // Describe the bitmap.
        header.biWidth = source->width;
        header.biHeight = source->height;
        header.biPlanes = 1;
        header.biBitCount = static_cast<WORD>(source->format->bits_per_pixel);
        header.biCompression = BI_RGB;
        header.biSizeImage =
            static_cast<DWORD>((source->width * header.biBitCount + 31) / 32 * 4 * source->height);
        header.biClrUsed = 0;
        return source->height;
    }
    const int bpp = header.biBitCount;
    if ((bpp != 1 && bpp != 24 && bpp != 32) || header.biCompression != BI_RGB ||
        header.biWidth <= 0 || header.biHeight == 0 || header.biHeight == INT32_MIN)
        return 0;
    const bool top_down = header.biHeight < 0;
    const int64_t height = top_down ? -int64_t{header.biHeight} : header.biHeight;
    const int64_t width = header.biWidth;
    const size_t stride = (static_cast<size_t>(width) * static_cast<size_t>(bpp) + 31) / 32 * 4;
    header.biSizeImage = static_cast<DWORD>(stride * static_cast<size_t>(height));
    if (bpp == 1) {
        info->bmiColors[0] = {0, 0, 0, 0};
        auto *colors = info->bmiColors;
        colors[1] = {255, 255, 255, 0};
    }
    if (bits == nullptr)
        return static_cast<int>(std::min<int64_t>(height, source->height));
    auto *out = static_cast<uint8_t *>(bits);
    int copied = 0;
    for (int64_t j = 0; j < int64_t{lines}; ++j) {
        const int64_t scan = int64_t{start} + j;
        if (scan >= height)
            break;
        const int64_t y = top_down ? scan : height - 1 - scan;
        uint8_t *row = out + static_cast<size_t>(j) * stride;
        std::memset(row, 0, stride);
        if (y < source->height) {
            const uint32_t *in = source->pixels.data() + static_cast<size_t>(y) * source->width;
            const int64_t n = std::min<int64_t>(width, source->width);
            for (int64_t x = 0; x < n; ++x) {
                const uint32_t p = in[x];
                if (bpp == 32) {
                    std::memcpy(row + 4 * x, &p, 4);
                } else if (bpp == 24) {
                    row[3 * x] = static_cast<uint8_t>(p);
                    row[3 * x + 1] = static_cast<uint8_t>(p >> 8);
                    row[3 * x + 2] = static_cast<uint8_t>(p >> 16);
                } else if (format_mono.pixel_from_color(source->format->color_from_pixel(p))) {
                    row[x / 8] = static_cast<uint8_t>(row[x / 8] | (0x80 >> (x & 7)));
                }
            }
        }
        ++copied;
    }
    return copied;
}

} // extern "C"
