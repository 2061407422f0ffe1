/*
 * guide_pages.cpp - the page file, read whole and checked before any page is shown.
 */

#include "guide_pages.h"
#include "character_numbering.h"

#include <cstring>

namespace {

constexpr size_t kMaxFile = 65535;
constexpr unsigned kMaxPages = 32;
constexpr size_t kMaxName = 15;

unsigned Word(const std::vector<char> &bytes, size_t at) {
    return static_cast<BYTE>(bytes[at]) | static_cast<unsigned>(static_cast<BYTE>(bytes[at + 1]))
                                              << 8;
}

// The string at *at, moved past its end mark; null when it runs off the file or splits a Big5
// character.
LPCSTR TakeString(const std::vector<char> &bytes, size_t *at) {
    const size_t start = *at;
    for (size_t i = start; i < bytes.size(); ++i) {
        const auto b = static_cast<BYTE>(bytes[i]);
        if (b == 0) {
            *at = i + 1;
            return bytes.data() + start;
        }
        if (qxnumbering::IsLeadByte(b)) {
            if (i + 1 >= bytes.size() || static_cast<BYTE>(bytes[i + 1]) < 0x40)
                return nullptr;
            ++i;
        }
    }
    return nullptr;
}

BOOL SoundName(LPCSTR name) {
    const size_t length = std::strlen(name);
    if (length == 0 || length > kMaxName)
        return FALSE;
    for (size_t i = 0; i < length; ++i) {
        const char c = name[i];
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return FALSE;
    }
    return TRUE;
}

BOOL ReadPage(const std::vector<char> &bytes, size_t at, GuidePage *page) {
    page->name = TakeString(bytes, &at);
    page->title = page->name == nullptr ? nullptr : TakeString(bytes, &at);
    if (page->title == nullptr || !SoundName(page->name))
        return FALSE;
    for (;;) {
        if (at >= bytes.size())
            return FALSE;
        const auto kind = static_cast<LineKind>(bytes[at++]);
        if (kind == LineKind::end)
            return TRUE;
        if (kind != LineKind::head && kind != LineKind::text && kind != LineKind::key)
            return FALSE;
        PageLine line{kind, TakeString(bytes, &at), ""};
        if (line.first == nullptr)
            return FALSE;
        if (kind == LineKind::key && (line.second = TakeString(bytes, &at)) == nullptr)
            return FALSE;
        page->lines.push_back(line);
    }
}

BOOL ReadFileWhole(LPCSTR path, std::vector<char> *bytes) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return FALSE;
    const LONG length = _llseek(file, 0, 2);
    _llseek(file, 0, 0);
    BOOL ok = length >= 0 && static_cast<size_t>(length) <= kMaxFile;
    if (ok) {
        bytes->resize(static_cast<size_t>(length));
        ok = _lread(file, bytes->data(), static_cast<UINT>(length)) == static_cast<UINT>(length);
    }
    _lclose(file);
    return ok;
}

} // namespace

BOOL LoadGuidePages(LPCSTR path, GuidePages *pages) {
    pages->pages.clear();
    std::vector<char> &bytes = pages->bytes;
    if (!ReadFileWhole(path, &bytes) || bytes.size() < 8 ||
        std::memcmp(bytes.data(), "QXHP", 4) != 0 || Word(bytes, 4) != 1)
        return FALSE;
    const unsigned count = Word(bytes, 6);
    if (count == 0 || count > kMaxPages || 8 + 2 * count > bytes.size())
        return FALSE;
    for (unsigned p = 0; p < count; ++p) {
        const size_t offset = Word(bytes, 8 + 2 * p);
        GuidePage page{};
        if (offset < 8 + 2 * count || !ReadPage(bytes, offset, &page)) {
            pages->pages.clear();
            return FALSE;
        }
        pages->pages.push_back(std::move(page));
    }
    return TRUE;
}

int FindGuidePage(const GuidePages &pages, const std::string &name) {
    for (size_t i = 0; i < pages.pages.size(); ++i)
        if (name == pages.pages[i].name)
            return static_cast<int>(i);
    return -1;
}
