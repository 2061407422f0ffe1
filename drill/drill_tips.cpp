/*
 * drill_tips.cpp - the typing tips of the remarks file, and the tip of each run.
 */

#include "drill_tips.h"

#include "character_numbering.h"
#include "qxshare.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr size_t kMaxRemarkBytes = 65535; // the most of the file the library reads

// A line cut to the bytes a remark holds, never inside a double-byte character.
std::string_view CutToRemark(std::string_view line) {
    size_t kept = 0;
    while (kept < line.size()) {
        const size_t width =
            qxnumbering::IsLeadByte(static_cast<BYTE>(line[kept])) && kept + 1 < line.size() ? 2
                                                                                             : 1;
        if (kept + width > kTipSize - 1)
            break;
        kept += width;
    }
    return line.substr(0, kept);
}

} // namespace

std::vector<std::string> TipsOfRemarks(std::string_view bytes) {
    bytes = bytes.substr(0, kMaxRemarkBytes);
    std::vector<std::string> tips;
    unsigned line = 0;
    size_t start = 0;
    while (line <= kLastTipLine && start <= bytes.size()) {
        const size_t cr = bytes.find('\r', start);
        const size_t end = cr == std::string_view::npos ? bytes.size() : cr;
        if (line >= kFirstTipLine && end > start)
            tips.emplace_back(CutToRemark(bytes.substr(start, end - start)));
        if (cr == std::string_view::npos)
            break;
        start = cr + 2; // the byte after a CR is its LF
        ++line;
    }
    return tips;
}

std::vector<std::string> ReadDrillTips(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return {};
    const LONG length = FileLen(file);
    std::string bytes(
        length > 0 ? std::min<size_t>(static_cast<size_t>(length), kMaxRemarkBytes) : 0, '\0');
    const UINT read =
        bytes.empty() ? 0 : _lread(file, bytes.data(), static_cast<UINT>(bytes.size()));
    _lclose(file);
    if (read == static_cast<UINT>(HFILE_ERROR))
        return {};
    bytes.resize(read);
    return TipsOfRemarks(bytes);
}

void CopyTipOfRun(const std::vector<std::string> &tips, unsigned runsBefore, LPSTR text) {
    if (tips.empty()) {
        text[0] = '\0';
        return;
    }
    const std::string &tip = tips[runsBefore % tips.size()];
    std::memcpy(text, tip.c_str(), tip.size() + 1);
}
