// root_font.cpp - the root glyph font qxglyf.dat: its packed 2-bit rows widened into a 4-bit DIB,
// the colour image and the mask made from it once at attach, and drawing one glyph.

#include "qxshare.h"
#include "resident_data.h"

#include <cstddef>
#include <cstdint>

namespace {

unsigned cellWidth = 0;        // W
unsigned cellHeight = 0;       // H
unsigned sheetColumns = 0;     // cells per sheet row: sheetW / W
unsigned sheetRows = 0;        // whole cell rows: sheetH / H
HBITMAP colourImage = nullptr; // the sheet, background black, ink in its table colours
HBITMAP maskImage = nullptr;   // monochrome: background white, ink black

constexpr size_t kCellSizeBytes = 4;
constexpr size_t kHeaderBytes = 40; // BITMAPINFOHEADER
constexpr size_t kTableBytes = 64;  // 16 RGBQUAD entries
constexpr size_t kPixelsOffset = kCellSizeBytes + kHeaderBytes + kTableBytes;
constexpr UINT kMaxPackedBytes = 65535; // one UnpackRows call reads less than 64 KiB
constexpr DWORD kMaskRop = 0x00B8074A;  // P ^ (S & (D ^ P)): brush where the source is black

unsigned PackedStride(unsigned width) {
    return (width + 3) / 4;
}
unsigned WidenedStride(unsigned width) {
    return (width + 7) / 8 * 4;
}

unsigned U16(const BYTE *p) {
    return p[0] | p[1] << 8;
}
DWORD U32(const BYTE *p) {
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}

// The header and colour table as the file holds them, with the dimensions this loader uses.
struct SheetHeader {
    BYTE raw[kHeaderBytes + kTableBytes];
    unsigned width = 0;  // sheetW: low 16 bits of the header's width
    unsigned height = 0; // sheetH: low 16 bits of the header's height
};

// A sheet must be an uncompressed 4-bit DIB at least one cell wide and high; W and H non-zero.
bool ReadHeader(HFILE file, SheetHeader &sheet, unsigned &w, unsigned &h) {
    BYTE cell[kCellSizeBytes];
    if (_lread(file, cell, sizeof cell) != sizeof cell)
        return false;
    if (_lread(file, sheet.raw, sizeof sheet.raw) != sizeof sheet.raw)
        return false;
    w = U16(cell);
    h = U16(cell + 2);
    const BYTE *info = sheet.raw;
    sheet.width = U32(info + 4) & 0xFFFF;
    sheet.height = U32(info + 8) & 0xFFFF;
    const bool format = U32(info) == kHeaderBytes && U16(info + 12) == 1 && U16(info + 14) == 4 &&
                        U32(info + 16) == BI_RGB;
    return format && w != 0 && h != 0 && sheet.width >= w && sheet.height >= h;
}

// The DIB description handed to StretchDIBits: exactly the widened buffer's dimensions and the
// full 16-entry table, whatever else the file's header fields said.
void NormaliseHeader(BITMAPINFOHEADER &header, unsigned width, unsigned height) {
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = static_cast<LONG>(width);
    header.biHeight = static_cast<LONG>(height);
    header.biPlanes = 1;
    header.biBitCount = 4;
    header.biCompression = BI_RGB;
    header.biSizeImage = 0;
    header.biClrUsed = 0;
    header.biClrImportant = 0;
}

void SetEntry(RGBQUAD *table, unsigned index, COLORREF colour) {
    table[index] = RGBQUAD{GetBValue(colour), GetGValue(colour), GetRValue(colour), 0};
}

// Draws the DIB 1:1 into bitmap through a memory DC. Result: the bitmap, or null (and the bitmap
// deleted) when it could not be had or drawn.
HBITMAP DrawSheet(HBITMAP bitmap, const BITMAPINFO *info, const BYTE *bits, unsigned width,
                  unsigned height) {
    if (bitmap == nullptr)
        return nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) {
        DeleteObject(bitmap);
        return nullptr;
    }
    HGDIOBJ previous = SelectObject(memory, bitmap);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int drawn =
        StretchDIBits(memory, 0, 0, w, h, 0, 0, w, h, bits, info, DIB_RGB_COLORS, SRCCOPY);
    SelectObject(memory, previous);
    DeleteDC(memory);
    if (drawn == 0) {
        DeleteObject(bitmap);
        return nullptr;
    }
    return bitmap;
}

// Makes both images from the widened sheet (header, table and rows in one buffer). The colour
// image is a 32-bit device bitmap, the format of the screen and of the surfaces the package
// draws on; the mask is monochrome.
bool MakeImages(BYTE *dib, unsigned width, unsigned height, HBITMAP &colourOut, HBITMAP &maskOut) {
    auto *info = reinterpret_cast<BITMAPINFO *>(dib);
    RGBQUAD *table = info->bmiColors;
    const BYTE *bits = dib + kHeaderBytes + kTableBytes;
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    SetEntry(table, 0, RGB(0, 0, 0));
    HBITMAP colour = DrawSheet(CreateBitmap(w, h, 1, 32, nullptr), info, bits, width, height);
    SetEntry(table, 0, RGB(255, 255, 255));
    for (unsigned k = 1; k <= 3; ++k)
        SetEntry(table, k, RGB(0, 0, 0));
    HBITMAP mask = colour != nullptr
                       ? DrawSheet(CreateBitmap(w, h, 1, 1, nullptr), info, bits, width, height)
                       : nullptr;
    if (mask == nullptr) {
        if (colour != nullptr)
            DeleteObject(colour);
        return false;
    }
    colourOut = colour;
    maskOut = mask;
    return true;
}

} // namespace

UINT UnpackRows(BYTE *destination, HFILE file, unsigned width, unsigned rows) {
    const unsigned packed = PackedStride(width);
    const unsigned widened = WidenedStride(width);
    if (rows != 0 && packed > kMaxPackedBytes / rows)
        return 0;
    const UINT total = packed * rows;
    HGLOBAL buffer = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, total);
    if (buffer == nullptr)
        return 0;
    const auto *source = static_cast<const BYTE *>(GlobalLock(buffer));
    const bool read = source != nullptr && _lread(file, const_cast<BYTE *>(source), total) == total;
    if (read) {
        for (unsigned r = 0; r < rows; ++r) {
            const BYTE *in = source + size_t{r} * packed;
            BYTE *out = destination + size_t{r} * widened;
            for (unsigned j = 0; j < width; ++j) {
                const unsigned value = in[j / 4] >> (6 - 2 * (j % 4)) & 3;
                out[j / 2] = static_cast<BYTE>(out[j / 2] | value << (j % 2 == 0 ? 4 : 0));
            }
        }
    }
    if (source != nullptr)
        GlobalUnlock(buffer);
    GlobalFree(buffer);
    return read ? widened * rows : 0;
}

int LoadRootFont(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    SheetHeader sheet;
    unsigned w = 0;
    unsigned h = 0;
    const LONG length = FileLen(file);
    bool ok = ReadHeader(file, sheet, w, h);
    // A file too short for its rows fails before the sheet's buffer is allocated.
    ok = ok && length >= 0 &&
         static_cast<uint64_t>(length) >=
             kPixelsOffset + uint64_t{sheet.height} * PackedStride(sheet.width);
    const size_t stride = WidenedStride(sheet.width);
    const size_t size = kHeaderBytes + kTableBytes + sheet.height * stride;
    HGLOBAL buffer = ok ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size) : nullptr;
    auto *dib = buffer != nullptr ? static_cast<BYTE *>(GlobalLock(buffer)) : nullptr;
    ok = dib != nullptr;
    if (ok) {
        for (size_t i = 0; i < sizeof sheet.raw; ++i)
            dib[i] = sheet.raw[i];
        NormaliseHeader(*reinterpret_cast<BITMAPINFOHEADER *>(dib), sheet.width, sheet.height);
        BYTE *rows = dib + kHeaderBytes + kTableBytes;
        for (unsigned r = 0; ok && r < sheet.height; ++r)
            ok = UnpackRows(rows + r * stride, file, sheet.width, 1) != 0;
    }
    _lclose(file);
    HBITMAP colour = nullptr;
    HBITMAP mask = nullptr;
    ok = ok && MakeImages(dib, sheet.width, sheet.height, colour, mask);
    if (ok) {
        FreeRootFont();
        colourImage = colour;
        maskImage = mask;
        cellWidth = w;
        cellHeight = h;
        sheetColumns = sheet.width / w;
        sheetRows = sheet.height / h;
    }
    if (dib != nullptr)
        GlobalUnlock(buffer);
    if (buffer != nullptr)
        GlobalFree(buffer);
    return ok ? 1 : 0;
}

void FreeRootFont() {
    if (colourImage != nullptr)
        DeleteObject(colourImage);
    if (maskImage != nullptr)
        DeleteObject(maskImage);
    colourImage = nullptr;
    maskImage = nullptr;
    cellWidth = cellHeight = sheetColumns = sheetRows = 0;
}

DWORD WINAPI GetFontSize() {
    return static_cast<DWORD>(MAKELONG(cellWidth, cellHeight));
}

int WINAPI ShowFont(HDC dc, int x, int y, DWORD ch, LONG colour) {
    const unsigned cell = static_cast<WORD>(Ch2No(ch) - 20000U);
    // A character whose cell lies outside the sheet (or no font at all) draws nothing.
    if (sheetColumns == 0 || cell / sheetColumns >= sheetRows)
        return 1;
    const int w = static_cast<int>(cellWidth);
    const int h = static_cast<int>(cellHeight);
    const int sx = static_cast<int>(cell % sheetColumns) * w;
    const int sy = static_cast<int>(cell / sheetColumns) * h;

    // The mask's black (ink) bits become the text colour and its white bits the background
    // colour on a colour surface; the raster operation needs them black and white.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(dc, RGB(255, 255, 255));
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr) {
        SetBkColor(dc, oldBack);
        SetTextColor(dc, oldText);
        return 0;
    }
    HGDIOBJ oldImage = SelectObject(memory, maskImage);
    HBRUSH brush = CreateSolidBrush(colour > 0 ? static_cast<COLORREF>(colour) : RGB(0, 0, 0));
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    BitBlt(dc, x, y, w, h, memory, sx, sy, kMaskRop);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
    if (colour < 0) {
        // Ink is black now; OR gives it exactly its table colour, and the black background of
        // the colour image leaves the surface unchanged.
        SelectObject(memory, colourImage);
        BitBlt(dc, x, y, w, h, memory, sx, sy, SRCPAINT);
    }
    SelectObject(memory, oldImage);
    DeleteDC(memory);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    return 1;
}
