// hands.cpp - the hand pictures of Hand.dat: one monochrome picture per key (the hand reaching
// for it) and the two hands at rest, drawn as orange stencils over the keyboard.

#include "keyboard_data.h"
#include "qxshare.h"

#include <cstddef>

namespace {

HGLOBAL handTable = nullptr; // K + 2 PicRecords, zero-filled; absent entries have no bitmap
unsigned handCount = 0;      // K + 2 while a table is loaded

constexpr unsigned kEntryBytes = 10;
constexpr COLORREF kHandColour = RGB(255, 128, 64);

unsigned U16(const BYTE *p) {
    return p[0] | p[1] << 8u;
}

// Bytes a w x h monochrome picture needs: rows padded to 16 bits, as CreateBitmap reads them.
size_t PictureBytes(int w, int h) {
    return static_cast<size_t>((w + 15) / 16 * 2) * static_cast<size_t>(h);
}

// Reads n bytes of picture and makes the w x h monochrome bitmap of the first bytes it needs.
// Result: the bitmap, or null with ended set when the bytes could not all be read or had.
HBITMAP ReadPicture(HFILE file, unsigned n, int w, int h, bool usable, bool &ended) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, n);
    auto *bits = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    HBITMAP bitmap = nullptr;
    if (bits == nullptr || _lread(file, bits, n) != n)
        ended = true;
    else if (usable)
        bitmap = CreateBitmap(w, h, 1, 1, bits);
    if (bits != nullptr)
        GlobalUnlock(block);
    if (block != nullptr)
        GlobalFree(block);
    return bitmap;
}

// Fills the table from the raw entries and the pictures behind them. Result: true when every
// entry with a picture got its bitmap.
bool ReadEntries(HFILE file, const BYTE *raw, PicRecord *table) {
    bool all = true;
    for (unsigned i = 0; i < handCount; ++i) {
        const BYTE *entry = raw + size_t{i} * kEntryBytes;
        const unsigned n = U16(entry + 8);
        if (n == 0)
            continue;
        const auto w = static_cast<short>(U16(entry + 4));
        const auto h = static_cast<short>(U16(entry + 6));
        // An entry whose size does not match its bytes is skipped over and stays absent.
        const bool usable = w > 0 && h > 0 && PictureBytes(w, h) <= n;
        bool ended = false;
        HBITMAP bitmap = ReadPicture(file, n, w, h, usable, ended);
        if (ended)
            return false; // the file ends (or memory fails) here: the later entries stay absent
        if (bitmap == nullptr) {
            all = false;
            if (usable)
                return false; // no bitmap could be had: stop as at the end of the file
            continue;
        }
        table[i] = PicRecord{static_cast<short>(U16(entry)), static_cast<short>(U16(entry + 2)), w,
                             h, bitmap};
    }
    return all;
}

} // namespace

int LoadHand(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    FreeHands();
    const unsigned entries = KeyCount() + 2;
    BYTE head[2];
    const bool sized = _lread(file, head, 2) == 2;
    const unsigned tableBytes = sized ? U16(head) : 0;
    // The table must hold an entry for every key and both resting hands.
    if (!sized || KeyCount() == 0 || tableBytes < entries * kEntryBytes) {
        _lclose(file);
        return 0;
    }
    HGLOBAL raw = GlobalAlloc(GMEM_MOVEABLE, tableBytes);
    HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, entries * sizeof(PicRecord));
    auto *rawBytes = raw != nullptr ? static_cast<BYTE *>(GlobalLock(raw)) : nullptr;
    auto *records = table != nullptr ? static_cast<PicRecord *>(GlobalLock(table)) : nullptr;
    bool all = false;
    const bool readable = rawBytes != nullptr && records != nullptr &&
                          _lread(file, rawBytes, tableBytes) == tableBytes;
    if (readable) {
        handCount = entries;
        all = ReadEntries(file, rawBytes, records);
    }
    _lclose(file);
    if (rawBytes != nullptr)
        GlobalUnlock(raw);
    if (raw != nullptr)
        GlobalFree(raw);
    if (records != nullptr)
        GlobalUnlock(table);
    if (!readable) {
        if (table != nullptr)
            GlobalFree(table);
        return 0;
    }
    handTable = table;
    return all ? 1 : 0;
}

int GetHand(PicRecord *record, unsigned i) {
    if (handTable == nullptr || i >= handCount)
        return 0;
    const auto *table = static_cast<const PicRecord *>(GlobalLock(handTable));
    if (table == nullptr)
        return 0;
    const PicRecord entry = table[i];
    GlobalUnlock(handTable);
    if (entry.bitmap == nullptr)
        return 0;
    *record = entry;
    return 1;
}

int ShowHand(HDC dc, unsigned i, int dx, int dy) {
    PicRecord entry{};
    if (!GetHand(&entry, i))
        return 0;
    ShowPic(dc, &entry, dx, dy, static_cast<LONG>(kHandColour));
    return 1;
}

void FreeHands() {
    if (handTable == nullptr)
        return;
    auto *table = static_cast<PicRecord *>(GlobalLock(handTable));
    if (table != nullptr) {
        for (unsigned i = 0; i < handCount; ++i)
            if (table[i].bitmap != nullptr)
                DeleteObject(table[i].bitmap);
        GlobalUnlock(handTable);
    }
    GlobalFree(handTable);
    handTable = nullptr;
    handCount = 0;
}
