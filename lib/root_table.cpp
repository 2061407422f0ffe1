// root_table.cpp - the root table qx.tab: loading it whole into a data block, and looking up a
// character's roots and their keys.

#include "qxshare.h"
#include "qxtab_layout.h"
#include "resident_data.h"

#include <cstddef>
#include <cstdint>

namespace {

HGLOBAL rootTable = nullptr; // the whole file qx.tab
unsigned rootWidth = 0;      // bytes per root number in an entry, from R
size_t rootTableSize = 0;    // bytes of the file held in the block

using qxtab::kMaxSlots;
constexpr WORD kBlankPair = qxtab::kBlankKeyName;
constexpr BYTE kBlank = 0x20;

// A read-only view of the locked table that refuses every read outside it.
class TableView {
  public:
    TableView(const BYTE *bytes, size_t size) : bytes_(bytes), size_(size) {}

    bool Contains(size_t offset, size_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    unsigned U8(size_t offset) const { return bytes_[offset]; }
    unsigned U16(size_t offset) const { return bytes_[offset] | bytes_[offset + 1] << 8; }

  private:
    const BYTE *bytes_;
    size_t size_;
};

// Everything a lookup reads, gathered and bounds-checked before the caller's record is touched.
struct Entry {
    unsigned slots = 0;
    unsigned roots[kMaxSlots] = {};
    unsigned count = 0;
    WORD keyNames[kMaxSlots] = {};
    BYTE keyChars[kMaxSlots] = {};
};

bool ReadEntry(const TableView &table, unsigned number, Entry &entry) {
    if (!table.Contains(0, qxtab::kHeaderBytes))
        return false;
    const unsigned slots = table.U16(qxtab::kSlotsAt);
    const unsigned rootCount = table.U16(qxtab::kRootsAt);
    const unsigned entryCount = table.U16(qxtab::kEntriesAt);
    const size_t entryTable = table.U16(qxtab::kEntryTableAt);
    if (number > entryCount)
        return false;
    if (slots == 0 || slots > kMaxSlots || (rootWidth != 1 && rootWidth != 2))
        return false;
    const size_t entrySize = size_t{slots} * rootWidth;
    const size_t start = entryTable + size_t{number - 1} * entrySize;
    if (!table.Contains(start, entrySize))
        return false;

    entry.slots = slots;
    entry.count = slots & 0xFF;
    for (unsigned i = 0; i < slots; ++i) {
        const size_t at = start + i * rootWidth;
        entry.roots[i] = rootWidth == 1 ? table.U8(at) : table.U16(at);
        if (entry.roots[i] == 0)
            --entry.count;
    }
    for (unsigned i = 0; i < entry.count; ++i) {
        const unsigned root = entry.roots[i];
        // Keys outside the file (a root number beyond the key tables) refuse the lookup.
        const size_t keyChar = qxtab::KeyCharAt(root);
        const size_t keyName = qxtab::KeyNameAt(rootCount, root);
        if (!table.Contains(keyChar, 1) || !table.Contains(keyName, 2))
            return false;
        entry.keyChars[i] = static_cast<BYTE>(table.U8(keyChar));
        entry.keyNames[i] = static_cast<WORD>(table.U16(keyName));
    }
    return true;
}

void FillRecord(const Entry &entry, RootInfo &info) {
    info.rootCount = static_cast<BYTE>(entry.count);
    for (unsigned i = 0; i < entry.slots; ++i) {
        const bool isRoot = i < entry.count;
        info.rootChar[i] =
            isRoot ? No2Ch(20000 + entry.roots[i]) : static_cast<WORD>(entry.roots[i]);
        info.keyName[i] = isRoot ? entry.keyNames[i] : kBlankPair;
        info.keyChar[i] = isRoot ? entry.keyChars[i] : kBlank;
    }
}

} // namespace

int LoadRootTable(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    const LONG length = FileLen(file);
    HGLOBAL block = length >= 0
                        ? GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, static_cast<SIZE_T>(length))
                        : nullptr;
    if (block == nullptr) {
        _lclose(file);
        return 0;
    }
    auto *bytes = static_cast<BYTE *>(GlobalLock(block));
    const UINT read = bytes != nullptr ? _lread(file, bytes, static_cast<UINT>(length)) : 0;
    _lclose(file);
    const bool complete = read == static_cast<UINT>(length);
    const unsigned width = complete && length > 3
                               ? qxtab::RootNumberWidth(unsigned{bytes[qxtab::kRootsAt + 1]} << 8)
                               : 0U;
    if (bytes != nullptr)
        GlobalUnlock(block);
    if (!complete) {
        GlobalFree(block);
        return 0;
    }
    FreeRootTable();
    rootTable = block;
    rootWidth = width;
    rootTableSize = static_cast<size_t>(length);
    return 1;
}

void FreeRootTable() {
    if (rootTable != nullptr)
        GlobalFree(rootTable);
    rootTable = nullptr;
    rootWidth = 0;
    rootTableSize = 0;
}

int WINAPI GetRootInfo(DWORD ch, RootInfo *info) {
    const WORD number = Ch2No(ch);
    if (number == 0 || rootTable == nullptr || info == nullptr)
        return 0;
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(rootTable));
    if (bytes == nullptr)
        return 0;
    Entry entry;
    const bool found = ReadEntry(TableView(bytes, rootTableSize), number, entry);
    GlobalUnlock(rootTable);
    if (!found)
        return 0;
    FillRecord(entry, *info);
    return 1;
}
