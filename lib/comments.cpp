// comments.cpp - the remarks file "Comment": loading it whole with its line index, and choosing
// a remark for a typing speed.

#include "qxshare.h"
#include "character_numbering.h"
#include "pseudo_random.h"
#include "resident_data.h"

namespace {

constexpr unsigned kIndexedLines = 202;   // line 0, five groups of 20, and 101 more
constexpr unsigned kMaxFileBytes = 65535; // offsets into the store are 16-bit
constexpr unsigned kGroupLines = 20;
constexpr unsigned kCommentBuffer = 80; // the caller's buffer, NUL included

HGLOBAL commentStore = nullptr;           // the file's bytes and a NUL; indexed CRs are NULs
unsigned storeLength = 0;                 // bytes of the file held in the store
unsigned lineOffsets[kIndexedLines] = {}; // start of line k; lines the file lacks lead to 0

void IndexLines(char *bytes, unsigned length) {
    lineOffsets[0] = 0;
    unsigned line = 1;
    for (unsigned i = 0; i < length && line < kIndexedLines; ++i) {
        if (bytes[i] == '\r') {
            bytes[i] = '\0';
            lineOffsets[line++] = i + 2;
            ++i; // the byte after a CR is taken to be its LF
        }
    }
}

// Copies a NUL-terminated line into an 80-byte buffer, cutting a longer line before a
// character that would not fit whole.
void CopyRemark(LPSTR text, const char *line) {
    unsigned out = 0;
    while (line[out] != '\0') {
        const unsigned width = qxnumbering::IsLeadByte(line[out]) && line[out + 1] != '\0' ? 2 : 1;
        if (out + width > kCommentBuffer - 1)
            break;
        for (unsigned k = 0; k < width; ++k, ++out)
            text[out] = line[out];
    }
    text[out] = '\0';
}

} // namespace

unsigned CommentLine(LONG speed, unsigned randomValue) {
    if (speed <= 0)
        return 0;
    const unsigned wholePerMinute = (static_cast<unsigned>(speed) + 9) / 10;
    unsigned group = (wholePerMinute + 1) / 10;
    if (group > 3)
        group = 4;
    return 1 + kGroupLines * group + randomValue % kGroupLines;
}

int WINAPI LoadData(LPCSTR path) {
    if (commentStore != nullptr)
        return 1;
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    const LONG fileLength = FileLen(file);
    const unsigned length =
        fileLength < 0
            ? 0
            : static_cast<unsigned>(fileLength > LONG{kMaxFileBytes} ? kMaxFileBytes : fileLength);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, length + 1);
    auto *bytes = block != nullptr ? static_cast<char *>(GlobalLock(block)) : nullptr;
    if (bytes == nullptr) {
        if (block != nullptr)
            GlobalFree(block);
        _lclose(file);
        return 0;
    }
    const UINT read = _lread(file, bytes, length);
    _lclose(file);
    storeLength = read == static_cast<UINT>(HFILE_ERROR) ? 0 : read;
    bytes[storeLength] = '\0';
    IndexLines(bytes, storeLength);
    GlobalUnlock(block);
    commentStore = block;
    return 1;
}

void FreeComments() {
    if (commentStore != nullptr)
        GlobalFree(commentStore);
    commentStore = nullptr;
    storeLength = 0;
    for (unsigned &offset : lineOffsets)
        offset = 0;
}

const char *LockCommentLine(unsigned line) {
    if (commentStore == nullptr || line >= kIndexedLines)
        return nullptr;
    const auto *bytes = static_cast<const char *>(GlobalLock(commentStore));
    if (bytes == nullptr)
        return nullptr;
    // A line that starts past the data (a file ending in CR without LF) reads as empty: the
    // terminating NUL at storeLength.
    const unsigned offset = lineOffsets[line] > storeLength ? storeLength : lineOffsets[line];
    return bytes + offset;
}

void UnlockComments() {
    if (commentStore != nullptr)
        GlobalUnlock(commentStore);
}

void WINAPI Comment(LPSTR text, LONG speed) {
    if (text == nullptr)
        return;
    SeedRandom(GetTickCount());
    const unsigned line = CommentLine(speed, NextRandom());
    const char *remark = LockCommentLine(line);
    if (remark == nullptr) {
        text[0] = '\0';
        return;
    }
    CopyRemark(text, remark);
    UnlockComments();
}
