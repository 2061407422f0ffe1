// keyboard.cpp - the on-screen keyboard: KeyBoard.dat composed once at attach into the keyboard
// picture, drawing it with its resting hands, the normal and pressed pictures of one key, and
// ShowPic, which draws any picture record.

#include "keyboard_data.h"
#include "qxshare.h"
#include "resident_data.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

// One key as KeyBoard.dat stores it (10 bytes, little-endian).
struct KeyRecord {
    short x, y, w, h;
    BYTE label; // printed on the key; SetKey finds the key by it
    BYTE image; // index into the image pool
};
constexpr unsigned kKeyBytes = 10;

PicRecord keyboard{};       // x = y = 0, w x h, the composed picture
HGLOBAL keyTable = nullptr; // K key records, as read
unsigned keyCount = 0;      // K

constexpr COLORREF kBackground = RGB(192, 192, 192);
constexpr COLORREF kLabelColour = RGB(0, 128, 128);
constexpr COLORREF kHandColour = RGB(255, 128, 64);
constexpr DWORD kStencilRop = 0x00B8074A; // P ^ (S & (D ^ P)): brush where the source is black
constexpr int kPairWidth = 301;
constexpr int kPairHeight = 151;
constexpr unsigned kHeaderBytes = 40; // BITMAPINFOHEADER

unsigned U16(const BYTE *p) {
    return p[0] | p[1] << 8u;
}

bool ReadU16(HFILE file, unsigned &value) {
    BYTE bytes[2];
    if (_lread(file, bytes, 2) != 2)
        return false;
    value = U16(bytes);
    return true;
}

KeyRecord Key(const BYTE *table, unsigned i) {
    const BYTE *p = table + size_t{i} * kKeyBytes;
    return KeyRecord{static_cast<short>(U16(p)),
                     static_cast<short>(U16(p + 2)),
                     static_cast<short>(U16(p + 4)),
                     static_cast<short>(U16(p + 6)),
                     p[8],
                     p[9]};
}

unsigned WidenedStride(unsigned width) {
    return (width + 7) / 8 * 4;
}

// A movable zero-filled block, locked for the life of the object; released unless kept.
class Block {
  public:
    explicit Block(size_t bytes) : handle_(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes)) {
        if (handle_ != nullptr)
            data_ = static_cast<BYTE *>(GlobalLock(handle_));
    }
    ~Block() {
        if (data_ != nullptr)
            GlobalUnlock(handle_);
        if (handle_ != nullptr)
            GlobalFree(handle_);
    }
    Block(const Block &) = delete;
    Block &operator=(const Block &) = delete;
    BYTE *data() const { return data_; }
    // Unlocks the block and hands it over.
    HGLOBAL Keep() {
        GlobalUnlock(handle_);
        data_ = nullptr;
        HGLOBAL kept = handle_;
        handle_ = nullptr;
        return kept;
    }

  private:
    HGLOBAL handle_;
    BYTE *data_ = nullptr;
};

// The DIB header the key images are drawn with: 1 plane, 4 bits, uncompressed, bottom row first.
bool HeaderUsable(const BYTE *header) {
    auto u32 = [header](unsigned at) {
        return U16(header + at) | static_cast<DWORD>(U16(header + at + 2)) << 16;
    };
    return u32(0) == kHeaderBytes && U16(header + 12) == 1 && U16(header + 14) == 4 &&
           u32(16) == BI_RGB && static_cast<LONG>(u32(8)) > 0;
}

// The DIB description StretchDIBits reads for one key image: exactly the widened rows, four
// colours in the table (the block holds the full 16-entry table, the rest zero).
void DescribeImage(BYTE *header, const KeyRecord &key) {
    auto *info = reinterpret_cast<BITMAPINFOHEADER *>(header);
    info->biSize = kHeaderBytes;
    info->biWidth = key.w;
    info->biHeight = key.h;
    info->biPlanes = 1;
    info->biBitCount = 4;
    info->biCompression = BI_RGB;
    info->biSizeImage = 0;
    info->biClrUsed = 0;
    info->biClrImportant = 0;
}

// Draws every key into the picture selected in memory: its image from the pool (widening each
// image on its first use) and its label. Checks the rules every image obeys before it is read or
// drawn: introduced in order and within I, positive size, a shared image used at its size, and
// the widened images inside the pool.
bool ComposeKeys(HDC memory, HFILE file, const BYTE *table, BYTE *header, BYTE *pool,
                 unsigned poolBytes, unsigned images) {
    struct Image {
        unsigned offset;
        short w, h;
    };
    // At most 256 images: the index is one byte.
    Image decoded[256];
    unsigned next = 0; // images decoded so far
    unsigned used = 0; // pool bytes used by them
    for (unsigned i = 0; i < keyCount; ++i) {
        const KeyRecord key = Key(table, i);
        if (key.w <= 0 || key.h <= 0 || key.image > next)
            return false;
        if (key.image == next) {
            if (next >= images)
                return false;
            const unsigned bytes =
                WidenedStride(static_cast<unsigned>(key.w)) * static_cast<unsigned>(key.h);
            if (bytes > poolBytes - used)
                return false;
            if (UnpackRows(pool + used, file, static_cast<unsigned>(key.w),
                           static_cast<unsigned>(key.h)) == 0)
                return false;
            decoded[next++] = Image{used, key.w, key.h};
            used += bytes;
        }
        const Image &image = decoded[key.image];
        if (image.w != key.w || image.h != key.h)
            return false;
        DescribeImage(header, key);
        StretchDIBits(memory, key.x, key.y, key.w, key.h, 0, 0, key.w, key.h, pool + image.offset,
                      reinterpret_cast<const BITMAPINFO *>(header), DIB_RGB_COLORS, SRCCOPY);
        if (key.label >= 0x21 && key.label <= 0xA0) {
            const char text = static_cast<char>(key.label);
            TextOutA(memory, key.x + 5, key.y + 3, &text, 1);
        }
    }
    return true;
}

// Reads the rest of KeyBoard.dat after the key table and composes the picture. Result: the
// picture, or null.
HBITMAP Compose(HFILE file, const BYTE *table, unsigned width, unsigned height) {
    unsigned headerSize = 0;
    if (!ReadU16(file, headerSize) || headerSize != kHeaderBytes)
        return nullptr;
    // The header, then 16 colour entries of which the file gives 4 (S + 64 bytes).
    Block header(kHeaderBytes + 64);
    if (header.data() == nullptr)
        return nullptr;
    header.data()[0] = static_cast<BYTE>(headerSize);
    const UINT rest = kHeaderBytes - 2 + 16;
    if (_lread(file, header.data() + 2, rest) != rest || !HeaderUsable(header.data()))
        return nullptr;
    unsigned poolBytes = 0;
    unsigned images = 0;
    if (!ReadU16(file, poolBytes) || !ReadU16(file, images))
        return nullptr;
    Block pool(std::max(poolBytes, 1u));
    if (pool.data() == nullptr)
        return nullptr;

    HBITMAP picture =
        CreateBitmap(static_cast<int>(width), static_cast<int>(height), 1, 32, nullptr);
    if (picture == nullptr)
        return nullptr;
    HDC memory = CreateCompatibleDC(nullptr);
    if (memory == nullptr) {
        DeleteObject(picture);
        return nullptr;
    }
    HGDIOBJ oldBitmap = SelectObject(memory, picture);
    SetTextColor(memory, kLabelColour);
    SetBkMode(memory, TRANSPARENT);
    HBRUSH grey = CreateSolidBrush(kBackground);
    HGDIOBJ oldBrush = SelectObject(memory, grey);
    PatBlt(memory, 0, 0, static_cast<int>(width), static_cast<int>(height), PATCOPY);
    SelectObject(memory, oldBrush);
    DeleteObject(grey);
    const bool ok = ComposeKeys(memory, file, table, header.data(), pool.data(), poolBytes, images);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    if (!ok) {
        DeleteObject(picture);
        return nullptr;
    }
    return picture;
}

// Draws the picture of record into dc through a memory DC, cut to the bitmap's own size.
bool Transfer(HDC dc, const PicRecord &record, int dx, int dy, DWORD rop) {
    BITMAP info{};
    if (GetObjectA(record.bitmap, sizeof info, &info) == 0)
        return false;
    HDC memory = CreateCompatibleDC(dc);
    if (memory == nullptr)
        return false;
    HGDIOBJ old = SelectObject(memory, record.bitmap);
    const int w = std::min<int>(record.w, info.bmWidth);
    const int h = std::min<int>(record.h, info.bmHeight);
    if (w > 0 && h > 0)
        BitBlt(dc, record.x - dx, record.y - dy, w, h, memory, 0, 0, rop);
    SelectObject(memory, old);
    DeleteDC(memory);
    return true;
}

} // namespace

unsigned KeyboardWidth() {
    return keyboard.bitmap != nullptr ? static_cast<unsigned>(keyboard.w) : 0;
}

unsigned KeyCount() {
    return keyCount;
}

int LoadKeyboard() {
    const HFILE file = _lopen("KeyBoard.dat", OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    FreeKeyboard();
    unsigned width = 0;
    unsigned height = 0;
    unsigned tableBytes = 0;
    bool ok = ReadU16(file, width) && ReadU16(file, height) && ReadU16(file, tableBytes);
    // The picture's size must fit the records' signed 16-bit fields.
    ok = ok && width != 0 && height != 0 && width <= 0x7FFF && height <= 0x7FFF &&
         tableBytes >= kKeyBytes && tableBytes % kKeyBytes == 0;
    Block table(ok ? tableBytes : 1);
    ok = ok && table.data() != nullptr && _lread(file, table.data(), tableBytes) == tableBytes;
    HBITMAP picture = nullptr;
    if (ok) {
        keyCount = tableBytes / kKeyBytes;
        picture = Compose(file, table.data(), width, height);
    }
    _lclose(file);
    if (picture == nullptr) {
        keyCount = 0;
        return 0;
    }
    keyTable = table.Keep();
    keyboard = PicRecord{0, 0, static_cast<short>(width), static_cast<short>(height), picture};
    LoadHand("Hand.dat");
    return 1;
}

int FreeKeyboard() {
    FreeHands();
    if (keyTable != nullptr)
        GlobalFree(keyTable);
    keyTable = nullptr;
    keyCount = 0;
    if (keyboard.bitmap != nullptr)
        DeleteObject(keyboard.bitmap);
    keyboard = PicRecord{};
    return 1;
}

DWORD WINAPI GetKeyboardSize() {
    if (keyboard.bitmap == nullptr)
        return 0;
    return static_cast<DWORD>(MAKELONG(keyboard.w, keyboard.h));
}

int WINAPI ShowPic(HDC dc, const PicRecord *record, int dx, int dy, LONG colour) {
    if (record == nullptr || record->bitmap == nullptr)
        return 0;
    if (colour < 0)
        return Transfer(dc, *record, dx, dy, SRCCOPY) ? 1 : 0;
    HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(colour));
    HGDIOBJ old = SelectObject(dc, brush);
    const bool drawn = Transfer(dc, *record, dx, dy, kStencilRop);
    SelectObject(dc, old);
    DeleteObject(brush);
    return drawn ? 1 : 0;
}

int WINAPI ShowKeyboard(HDC dc, int hands) {
    if (ShowPic(dc, &keyboard, 0, 0, -1) == 0)
        return 0;
    if (hands != 0) {
        ShowHand(dc, keyCount, 0, 0);
        ShowHand(dc, keyCount + 1, 0, 0);
    }
    return 1;
}

DWORD WINAPI SetKey(HDC dc, PicRecord *pair, DWORD label, int ow, int oh, int hands) {
    if (pair == nullptr || keyTable == nullptr || keyboard.bitmap == nullptr)
        return 0;
    const auto *table = static_cast<const BYTE *>(GlobalLock(keyTable));
    if (table == nullptr)
        return 0;
    unsigned index = 0;
    if ((label & 0xFF) != 0) {
        while (index < keyCount && Key(table, index).label != (label & 0xFF))
            ++index;
    }
    const bool found = index < keyCount;
    const KeyRecord key = found ? Key(table, index) : KeyRecord{};
    GlobalUnlock(keyTable);
    if (!found)
        return 0;

    const int gx = key.x + key.w / 2 - ow / 2 - 2;
    const int gy = key.y + key.h / 2 - oh / 2 - 2;
    int left = std::min(gx, int{key.x});
    int top = std::min(gy, key.y - 2);
    int right = std::max(key.x + key.w, gx + ow);
    int bottom = std::max(key.y + key.h, gy + oh);

    // With hands: the reaching hand and that hand at rest join the area.
    PicRecord reach{};
    PicRecord leftRest{};
    PicRecord rightRest{};
    bool withHands = hands != 0 && GetHand(&reach, index) && GetHand(&leftRest, keyCount) &&
                     GetHand(&rightRest, keyCount + 1);
    const bool leftHand = reach.x < static_cast<int>(KeyboardWidth() / 3);
    if (withHands) {
        for (const PicRecord *r : {&reach, leftHand ? &leftRest : &rightRest}) {
            left = std::min(left, int{r->x});
            top = std::min(top, int{r->y});
            right = std::max(right, r->x + r->w);
            bottom = std::max(bottom, r->y + r->h);
        }
    }

    if (pair[0].bitmap == nullptr || pair[1].bitmap == nullptr) {
        HBITMAP normal = pair[0].bitmap != nullptr
                             ? pair[0].bitmap
                             : CreateCompatibleBitmap(dc, kPairWidth, kPairHeight);
        HBITMAP pressed = pair[1].bitmap != nullptr
                              ? pair[1].bitmap
                              : CreateCompatibleBitmap(dc, kPairWidth, kPairHeight);
        if (normal == nullptr || pressed == nullptr) {
            if (normal != nullptr && normal != pair[0].bitmap)
                DeleteObject(normal);
            if (pressed != nullptr && pressed != pair[1].bitmap)
                DeleteObject(pressed);
            return 0;
        }
        pair[0].bitmap = normal;
        pair[1].bitmap = pressed;
    }
    HDC source = CreateCompatibleDC(dc);
    HDC target = CreateCompatibleDC(dc);
    if (source == nullptr || target == nullptr) {
        if (source != nullptr)
            DeleteDC(source);
        if (target != nullptr)
            DeleteDC(target);
        return 0;
    }
    // Cut at the pair's bitmaps, so that ShowPic of a record never reads beyond them.
    const int w = std::min(right - left, kPairWidth);
    const int h = std::min(bottom - top, kPairHeight);
    for (int k = 0; k < 2; ++k) {
        pair[k].x = static_cast<short>(left);
        pair[k].y = static_cast<short>(top);
        pair[k].w = static_cast<short>(w);
        pair[k].h = static_cast<short>(h);
    }

    HGDIOBJ oldSource = SelectObject(source, keyboard.bitmap);
    HGDIOBJ oldTarget = SelectObject(target, pair[0].bitmap);
    BitBlt(target, 0, 0, w, h, source, left, top, SRCCOPY);
    if (withHands) {
        ShowPic(target, &leftRest, left, top, kHandColour);
        ShowPic(target, &rightRest, left, top, kHandColour);
    }
    SelectObject(target, pair[1].bitmap);
    BitBlt(target, 0, 0, w, h, source, left, top, SRCCOPY);
    // The key's face sinks by two pixels; the two rows above it show at its top.
    if (key.h > 2)
        BitBlt(target, key.x - left, key.y - top, key.w, key.h - 2, target, key.x - left,
               key.y - top - 2, SRCCOPY);
    if (withHands) {
        ShowPic(target, &reach, left, top, kHandColour);
        ShowPic(target, leftHand ? &rightRest : &leftRest, left, top, kHandColour);
    }
    SelectObject(target, oldTarget);
    SelectObject(source, oldSource);
    DeleteDC(target);
    DeleteDC(source);
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(gx - left), static_cast<WORD>(gy - top)));
}
