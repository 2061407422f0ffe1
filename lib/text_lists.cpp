// text_lists.cpp - practice text lists: the double-byte characters of a Big5 text file in a
// data block (count, position, entries), shuffled and drawn from one at a time.

#include "qxshare.h"
#include "pseudo_random.h"

#include <ctime>
#include <utility>
#include <string>

namespace {

constexpr unsigned kMaxCharacters = 64001;
constexpr WORD kBlankPair = 0x2020;
constexpr BYTE kFirstLead = 0xA1;
constexpr UINT kListHeader = 4; // count and position, 16 bits each

// The locked view of a text list: two 16-bit header fields, then the entries.
struct ListView {
    BYTE *bytes;

    WORD Count() const { return static_cast<WORD>(bytes[0] | bytes[1] << 8); }
    WORD Position() const { return static_cast<WORD>(bytes[2] | bytes[3] << 8); }
    void SetCount(WORD value) { bytes[0] = LOBYTE(value), bytes[1] = HIBYTE(value); }
    void SetPosition(WORD value) { bytes[2] = LOBYTE(value), bytes[3] = HIBYTE(value); }
    BYTE *Entry(unsigned index) const { return bytes + kListHeader + 2 * index; }
};

bool IsTrail(BYTE byte) {
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
}

// Compacts the file bytes that follow the header into entries, in place: an entry never
// overtakes the byte being read, since it takes at least two of them. Result: the number of
// entries, or -1 when the bytes are not a text file.
long CollectCharacters(BYTE *block, UINT length) {
    const BYTE *text = block + kListHeader;
    BYTE *out = block + kListHeader;
    unsigned count = 0;
    for (UINT i = 0; i < length; ++i) {
        if (count >= kMaxCharacters)
            break;
        const BYTE lead = text[i];
        if (lead < kFirstLead)
            continue;
        if (i + 1 >= length)
            return -1; // a lead byte with no trail byte
        const BYTE trail = text[++i];
        if ((lead == 0xA3 && trail > 0xBF) || !IsTrail(trail))
            return -1;
        if (lead == 0xA1 && trail == 0x40)
            continue; // the full-width space
        out[2 * count] = lead;
        out[2 * count + 1] = trail;
        ++count;
    }
    return static_cast<long>(count);
}

// A message of the loader: exclamation icon and OK, owned by the window that had the focus.
void Tell(HWND owner, LPCSTR caption, LPCSTR format, LPCSTR path) {
    std::string text = format;
    const size_t at = text.find("%s");
    if (at != std::string::npos)
        text.replace(at, 2, path);
    MessageBoxA(owner, text.c_str(), caption, MB_OK | MB_ICONEXCLAMATION);
}

WORD NextEntry(HGLOBAL list) {
    ListView view{static_cast<BYTE *>(GlobalLock(list))};
    if (view.bytes == nullptr)
        return kBlankPair;
    const WORD position = view.Position();
    WORD result = kBlankPair;
    if (position < view.Count()) {
        const BYTE *entry = view.Entry(position);
        result = static_cast<WORD>(entry[0] | entry[1] << 8);
    }
    view.SetPosition(static_cast<WORD>(position + 1));
    GlobalUnlock(list);
    return result;
}

} // namespace

HGLOBAL WINAPI LoadChinaWord(LPCSTR path) {
    const HWND focus = GetFocus();
    char title[80] = "";
    if (focus != nullptr)
        GetWindowTextA(focus, title, sizeof title);

    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        Tell(focus, title, " %s 無法開啟！", path);
        return nullptr;
    }
    const LONG fileLength = FileLen(file);
    const UINT length = fileLength > 0 ? static_cast<UINT>(fileLength) : 0;
    HGLOBAL list = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, SIZE_T{length} + kListHeader);
    BYTE *block = list != nullptr ? static_cast<BYTE *>(GlobalLock(list)) : nullptr;
    if (block == nullptr) {
        if (list != nullptr)
            GlobalFree(list);
        _lclose(file);
        Tell(focus, title, "記憶體空間不足！", path);
        PostMessageA(focus, WM_CLOSE, 0, 0);
        return nullptr;
    }
    // The whole file at once, behind the header; a short read leaves zeros, which are skipped.
    _lread(file, block + kListHeader, length);
    _lclose(file);

    const long count = CollectCharacters(block, length);
    ListView view{block};
    view.SetCount(static_cast<WORD>(count > 0 ? count : 0));
    view.SetPosition(0);
    GlobalUnlock(list);
    if (count < 0) {
        GlobalFree(list);
        Tell(focus, title, " %s 不是文字檔！", path);
        return nullptr;
    }
    if (count == 0) {
        GlobalFree(list);
        Tell(focus, title, " %s 檔案中無中文字可供練習！", path);
        return nullptr;
    }
    return list;
}

void WINAPI RandChinaWord(HGLOBAL list) {
    ListView view{static_cast<BYTE *>(GlobalLock(list))};
    if (view.bytes == nullptr)
        return;
    view.SetPosition(0);
    SeedRandom(static_cast<unsigned>(std::time(nullptr)));
    // Sattolo's shuffle: the partner is always below i, so the result is one single cycle.
    for (unsigned i = view.Count(); i-- > 1;) {
        const unsigned r = NextRandom() % i;
        BYTE *a = view.Entry(i);
        BYTE *b = view.Entry(r);
        std::swap(a[0], b[0]);
        std::swap(a[1], b[1]);
    }
    GlobalUnlock(list);
}

WORD WINAPI GetChinaWord(HGLOBAL list) {
    return NextEntry(list);
}

WORD WINAPI GetWord(HGLOBAL list) {
    const WORD entry = NextEntry(list);
    if (entry != kBlankPair)
        return entry;
    ListView view{static_cast<BYTE *>(GlobalLock(list))};
    if (view.bytes == nullptr)
        return kBlankPair;
    view.SetPosition(0);
    GlobalUnlock(list);
    return NextEntry(list);
}
