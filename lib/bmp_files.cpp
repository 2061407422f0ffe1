// bmp_files.cpp - the DIBs of picture scripts: reading their headers and colour tables, loading
// BMP files, and drawing either kind at its own size.

#include "bmp_files.h"
#include "qxshare.h"

#include <cstdint>

namespace {

constexpr size_t kFileHeaderBytes = 14;
constexpr size_t kCoreHeaderBytes = 12;
constexpr DWORD kColoursUsedEnd = 36; // a header this long holds the colours-used field
constexpr UINT kReadPiece = 32768;
constexpr unsigned kMaxColours = 256;

unsigned U16(const BYTE *p) {
    return p[0] | p[1] << 8;
}
DWORD U32(const BYTE *p) {
    return p[0] | static_cast<DWORD>(p[1]) << 8 | static_cast<DWORD>(p[2]) << 16 |
           static_cast<DWORD>(p[3]) << 24;
}
int S16(unsigned low16) {
    return static_cast<int16_t>(static_cast<uint16_t>(low16));
}

// A DIB read as picture scripts read it, described again as a plain info header with a full
// colour table, so that StretchDIBits sees exactly the image found here.
struct DibImage {
    BITMAPINFOHEADER header{};
    RGBQUAD colours[kMaxColours]{};
    const BYTE *bits = nullptr;
    int width = 0;
    int height = 0; // rows, whichever way they run
};

bool Supported(unsigned bitCount) {
    return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 24;
}

bool ReadDib(const BYTE *dib, size_t size, DibImage &image) {
    if (size < 4)
        return false;
    const DWORD headerSize = U32(dib);
    const bool core = headerSize == kCoreHeaderBytes;
    if (headerSize < (core ? kCoreHeaderBytes : 16) || headerSize > size)
        return false;
    const int width = core ? S16(U16(dib + 4)) : S16(U32(dib + 4) & 0xFFFF);
    const int height = core ? S16(U16(dib + 6)) : S16(U32(dib + 8) & 0xFFFF);
    const unsigned bitCount = U16(dib + (core ? 10 : 14));
    const bool compressed = !core && headerSize >= 20 && U32(dib + 16) != BI_RGB;
    if (!Supported(bitCount) || compressed || width <= 0 || height == 0)
        return false;
    const uint64_t tableBase = bitCount == 24 ? 0 : uint64_t{1} << bitCount;
    const DWORD coloursUsed = !core && headerSize >= kColoursUsedEnd ? U32(dib + 32) : 0;
    const uint64_t entries = coloursUsed != 0 ? coloursUsed : tableBase;
    const uint64_t entrySize = core ? 3 : 4;
    const uint64_t bitsOffset = headerSize + entries * entrySize;
    const uint64_t stride = (uint64_t{static_cast<unsigned>(width)} * bitCount + 31) / 32 * 4;
    const uint64_t rows = static_cast<unsigned>(height < 0 ? -height : height);
    if (bitsOffset > size || stride * rows > size - bitsOffset)
        return false;

    const auto kept = static_cast<unsigned>(entries < tableBase ? entries : tableBase);
    for (unsigned k = 0; k < kept; ++k) {
        const BYTE *entry = dib + headerSize + k * entrySize;
        image.colours[k] = RGBQUAD{entry[0], entry[1], entry[2], 0};
    }
    image.header.biSize = sizeof(BITMAPINFOHEADER);
    image.header.biWidth = width;
    image.header.biHeight = height;
    image.header.biPlanes = 1;
    image.header.biBitCount = static_cast<WORD>(bitCount);
    image.header.biCompression = BI_RGB;
    image.header.biClrUsed = kept;
    image.bits = dib + bitsOffset;
    image.width = width;
    image.height = static_cast<int>(rows);
    return true;
}

int DrawDib(HDC dc, const DibImage &image, int x, int y) {
    SetStretchBltMode(dc, COLORONCOLOR);
    const auto *info = reinterpret_cast<const BITMAPINFO *>(&image.header);
    const int drawn = StretchDIBits(dc, x, y, image.width, image.height, 0, 0, image.width,
                                    image.height, image.bits, info, DIB_RGB_COLORS, SRCCOPY);
    return drawn != 0 ? 1 : 0;
}

} // namespace

const BYTE *DibBits(const BYTE *header, size_t size) {
    DibImage image;
    return ReadDib(header, size, image) ? image.bits : nullptr;
}

HGLOBAL LoadBmpFile(LPCSTR path, const BYTE **dib) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return nullptr;
    BYTE header[kFileHeaderBytes];
    const bool isBmp = _lread(file, header, sizeof header) == sizeof header && header[0] == 'B' &&
                       header[1] == 'M';
    const DWORD fileSize = isBmp ? U32(header + 2) : 0;
    // Fewer than 12 DIB bytes can hold no header, and a size beyond the file cannot be read:
    // both are refused before anything is allocated.
    const LONG length = FileLen(file);
    if (!isBmp || fileSize < kFileHeaderBytes + kCoreHeaderBytes || length < 0 ||
        fileSize > static_cast<DWORD>(length)) {
        _lclose(file);
        return nullptr;
    }
    const DWORD size = fileSize - static_cast<DWORD>(kFileHeaderBytes);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    auto *bytes = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    bool complete = bytes != nullptr;
    for (DWORD done = 0; complete && done < size;) {
        const UINT piece = size - done < kReadPiece ? size - done : kReadPiece;
        complete = _lread(file, bytes + done, piece) == piece;
        done += piece;
    }
    _lclose(file);
    const DWORD headerSize = complete ? U32(bytes) : 0;
    if (!complete || headerSize < kCoreHeaderBytes || (headerSize > 12 && headerSize < 16)) {
        if (bytes != nullptr)
            GlobalUnlock(block);
        if (block != nullptr)
            GlobalFree(block);
        return nullptr;
    }
    *dib = bytes;
    return block;
}

int DrawBmpFile(HDC dc, LPCSTR path, int x, int y) {
    const BYTE *dib = nullptr;
    HGLOBAL block = LoadBmpFile(path, &dib);
    if (block == nullptr)
        return 0;
    DibImage image;
    const int drawn = ReadDib(dib, GlobalSize(block), image) ? DrawDib(dc, image, x, y) : 0;
    GlobalUnlock(block);
    GlobalFree(block);
    return drawn;
}

int DrawBmpEntry(HDC dc, const BYTE *entry, size_t size, int x, int y) {
    if (size <= kFileHeaderBytes)
        return 0;
    DibImage image;
    if (!ReadDib(entry + kFileHeaderBytes, size - kFileHeaderBytes, image))
        return 0;
    return DrawDib(dc, image, x, y);
}
