// picture_script.cpp - picture scripts (DAT and DRW files): loading one into a data block and
// interpreting its drawing instructions in place, with nested sub-pictures and picture files.

#include "qxshare.h"
#include "character_numbering.h"
#include "bmp_files.h"
#include "picture_format.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace {

using namespace qxpicture;

constexpr size_t kLengthBytes = kBlockLengthBytes;
constexpr size_t kPictureOffset = kBlockPicture;
constexpr size_t kFirstInstruction = kTableOffsetBytes;
constexpr size_t kWindow = 0x10000; // instruction positions are 16-bit offsets
constexpr int kMaxNesting = 8;      // nested runs below a top-level run (sub-pictures, files)
static_assert(kMaxFaceBytes == LF_FACESIZE - 1);
static_assert(kNoColourValue == CLR_INVALID);
constexpr BYTE kEndMark = kEnd;
constexpr LONG kDefaultFontHeight = 16;
constexpr LONG kDefaultFontWidth = 8;

// Every block LoadDat returned that may still be alive, so that DrawOut, given only an address,
// knows the block it must stay inside. Freed blocks drop out when next looked at.
std::vector<HGLOBAL> scriptBlocks;

void ForgetFreedBlocks() {
    std::erase_if(scriptBlocks, [](HGLOBAL block) { return GlobalSize(block) == 0; });
}

void RememberBlock(HGLOBAL block) {
    ForgetFreedBlocks();
    if (std::find(scriptBlocks.begin(), scriptBlocks.end(), block) == scriptBlocks.end())
        scriptBlocks.push_back(block);
}

void ForgetBlock(HGLOBAL block) {
    std::erase(scriptBlocks, block);
}

void ShowDrawMessage(LPCSTR text) {
    MessageBoxA(nullptr, text, "Draw", MB_SYSTEMMODAL);
}

int S16(const BYTE *p) {
    return static_cast<int16_t>(static_cast<uint16_t>(p[0] | p[1] << 8));
}
unsigned U16(const BYTE *p) {
    return p[0] | p[1] << 8;
}

// A locked script block: the only bytes a run may read (or, for the end mark, write). Places in
// it are offsets from its start, so that no address outside it is ever formed.
struct BlockBytes {
    BYTE *begin = nullptr;
    size_t size = 0;

    bool Contains(ptrdiff_t offset, size_t length) const {
        return offset >= 0 && static_cast<size_t>(offset) <= size &&
               length <= size - static_cast<size_t>(offset);
    }
};

// One run of a picture: the state it keeps for its own duration and gives back at its end.
class Run {
  public:
    Run(HDC dc, BlockBytes block, BYTE *picture, int x0, int y0, GlyphPainter painter, int depth);
    ~Run();
    Run(const Run &) = delete;
    Run &operator=(const Run &) = delete;

    void Execute();

  private:
    bool Has(size_t offset, size_t length) const;
    std::span<const uint8_t> Space() const { return {picture_, window_}; }
    int X(size_t offset) const { return x0_ + S16(picture_ + offset); }
    int Y(size_t offset) const { return y0_ + S16(picture_ + offset); }
    BYTE *Resource(unsigned index) const;

    size_t Step(size_t at); // the instruction's length, or 0 when the run ends there
    size_t Pen(size_t at, size_t length);
    void Shape(BYTE code, size_t at);
    void DrawPolygon(size_t at);
    void FontFace(size_t at, size_t length);
    void SetFontStyle(BYTE bits);
    void Text(size_t at, size_t length);
    void SubPicture(size_t at);
    void PictureFile(size_t at);
    void SelectFont();
    void Replace(HGDIOBJ object, HGDIOBJ &owned, bool created);

    HDC dc_;
    BlockBytes block_;
    BYTE *picture_;
    size_t window_; // bytes of the picture's instruction space inside the block
    int x0_;
    int y0_;
    GlyphPainter painter_;
    int depth_;
    LOGFONTA font_{};
    COLORREF penColour_ = RGB(0, 0, 0);
    HGDIOBJ ownPen_ = nullptr; // objects this run created and has selected; null for stock
    HGDIOBJ ownBrush_ = nullptr;
    HGDIOBJ ownFont_ = nullptr;
    HGDIOBJ savedPen_;
    HGDIOBJ savedBrush_;
    HGDIOBJ savedFont_;
    COLORREF savedText_;
    int savedMode_;
};

Run::Run(HDC dc, BlockBytes block, BYTE *picture, int x0, int y0, GlyphPainter painter, int depth)
    : dc_(dc), block_(block), picture_(picture),
      window_(std::min(kWindow, block.size - static_cast<size_t>(picture - block.begin))), x0_(x0),
      y0_(y0), painter_(painter), depth_(depth),
      savedPen_(SelectObject(dc, GetStockObject(BLACK_PEN))),
      savedBrush_(SelectObject(dc, GetStockObject(WHITE_BRUSH))),
      savedFont_(GetCurrentObject(dc, OBJ_FONT)), savedText_(GetTextColor(dc)),
      savedMode_(SetBkMode(dc, TRANSPARENT)) {
    GetObjectA(GetStockObject(SYSTEM_FIXED_FONT), sizeof font_, &font_);
    const char face[] = "細明體";
    std::copy(std::begin(face), std::end(face), font_.lfFaceName);
    font_.lfHeight = kDefaultFontHeight;
    font_.lfWidth = kDefaultFontWidth;
    SelectFont();
}

Run::~Run() {
    SelectObject(dc_, savedPen_);
    SelectObject(dc_, savedBrush_);
    SelectObject(dc_, savedFont_);
    for (HGDIOBJ owned : {ownPen_, ownBrush_, ownFont_})
        if (owned != nullptr)
            DeleteObject(owned);
    SetTextColor(dc_, savedText_);
    SetBkMode(dc_, savedMode_);
}

bool Run::Has(size_t offset, size_t length) const {
    return offset <= window_ && length <= window_ - offset;
}

// Entry i of the picture's resource table and the resource it points to, each found with the
// signed 16-bit sums of the format; null when either lies outside the block.
BYTE *Run::Resource(unsigned index) const {
    const ptrdiff_t start = picture_ - block_.begin;
    const unsigned table = U16(picture_);
    const ptrdiff_t entry = start + static_cast<int16_t>(static_cast<uint16_t>(table + 2 * index));
    if (!block_.Contains(entry, 2))
        return nullptr;
    const unsigned offset = U16(block_.begin + entry);
    const ptrdiff_t resource = start + static_cast<int16_t>(static_cast<uint16_t>(table + offset));
    return block_.Contains(resource, 1) ? block_.begin + resource : nullptr;
}

void Run::Replace(HGDIOBJ object, HGDIOBJ &owned, bool created) {
    if (object == nullptr)
        return; // creation failed: the current object stays
    SelectObject(dc_, object);
    if (owned != nullptr)
        DeleteObject(owned);
    owned = created ? object : nullptr;
}

void Run::SelectFont() {
    Replace(CreateFontIndirectA(&font_), ownFont_, true);
}

void Run::Execute() {
    size_t at = kFirstInstruction;
    while (Has(at, 1) && picture_[at] != kEndMark) {
        const size_t length = Step(at);
        if (length == 0)
            return;
        at += length;
    }
}

size_t Run::Pen(size_t at, size_t length) {
    const BYTE letter = picture_[at + 1];
    if (letter == kNoColour) {
        Replace(GetStockObject(NULL_PEN), ownPen_, false);
        penColour_ = RGB(0, 0, 0);
        return length;
    }
    const COLORREF colour = Ch2Color(letter);
    HPEN pen = CreatePen(picture_[at + 2], picture_[at + 3], colour);
    if (pen != nullptr)
        penColour_ = colour;
    Replace(pen, ownPen_, true);
    return length;
}

void Run::DrawPolygon(size_t at) {
    const int count = S16(picture_ + at + 1);
    std::vector<POINT> points(static_cast<size_t>(count));
    const size_t first = at + kPolygonHeadLength;
    for (size_t k = 0; k < points.size(); ++k)
        points[k] = POINT{X(first + kPointBytes * k), Y(first + kPointBytes * k + 2)};
    if (count > 0)
        Polygon(dc_, points.data(), count);
}

// The face keeps at most 31 bytes, cut before a character that would not fit whole.
void Run::FontFace(size_t at, size_t length) {
    const size_t nameLength = length - kFaceHeadLength - 1;
    const BYTE *name = picture_ + at + kFaceHeadLength;
    size_t kept = 0;
    while (kept < nameLength) {
        const size_t width = qxnumbering::IsLeadByte(name[kept]) && kept + 1 < nameLength ? 2 : 1;
        if (kept + width > kMaxFaceBytes)
            break;
        kept += width;
    }
    std::copy(name, name + kept, font_.lfFaceName);
    std::fill(font_.lfFaceName + kept, std::end(font_.lfFaceName), '\0');
    SelectFont();
}

void Run::Text(size_t at, size_t length) {
    const size_t textLength = length - kNamedHeadLength - 1;
    const auto *text = reinterpret_cast<const char *>(picture_ + at + kNamedHeadLength);
    int x = X(at + 1);
    const int y = Y(at + 3);
    for (size_t k = 0; k < textLength;) {
        const auto lead = static_cast<BYTE>(text[k]);
        if (lead < 0xA1) {
            TextOutA(dc_, x, y, text + k, 1);
            x += LOWORD(GetTextExtent(dc_, text + k, 1));
            k += 1;
            continue;
        }
        if (k + 1 == textLength)
            break; // a lead byte without its trail byte is no character
        const auto trail = static_cast<BYTE>(text[k + 1]);
        if (lead >= 0xFA && painter_ != nullptr) {
            x += LOWORD(
                painter_(dc_, x, y, static_cast<DWORD>(lead | trail << 8), GetTextColor(dc_)));
        } else {
            TextOutA(dc_, x, y, text + k, 2);
            x += LOWORD(GetTextExtent(dc_, text + k, 2));
        }
        k += 2;
    }
}

void Run::SubPicture(size_t at) {
    if (depth_ >= kMaxNesting)
        return;
    BYTE *resource = Resource(picture_[at + 5]);
    if (resource != nullptr)
        Run(dc_, block_, resource, X(at + 1), Y(at + 3), painter_, depth_ + 1).Execute();
}

void Run::PictureFile(size_t at) {
    if (depth_ >= kMaxNesting)
        return;
    HGLOBAL file = LoadDat(reinterpret_cast<LPCSTR>(picture_ + at + kNamedHeadLength));
    auto *bytes = file != nullptr ? static_cast<BYTE *>(GlobalLock(file)) : nullptr;
    const size_t size = bytes != nullptr ? GlobalSize(file) : 0;
    if (size > kPictureOffset) {
        Run(dc_, BlockBytes{bytes, size}, bytes + kPictureOffset, X(at + 1), Y(at + 3), painter_,
            depth_ + 1)
            .Execute();
    }
    if (bytes != nullptr)
        GlobalUnlock(file);
    if (file != nullptr) {
        ForgetBlock(file);
        GlobalFree(file);
    }
}

void Run::Shape(BYTE code, size_t at) {
    const int l = X(at + 1), t = Y(at + 3), r = X(at + 5), b = Y(at + 7);
    switch (code) {
    case kLine:
        MoveToEx(dc_, l, t, nullptr);
        LineTo(dc_, r, b);
        return;
    case kRectangle:
        Rectangle(dc_, l, t, r, b);
        return;
    case kRoundRect:
        RoundRect(dc_, l, t, r, b, picture_[at + 9], picture_[at + 10]);
        return;
    case kEllipse:
        Ellipse(dc_, l, t, r, b);
        return;
    default:
        break;
    }
    const int xs = X(at + 9), ys = Y(at + 11), xe = X(at + 13), ye = Y(at + 15);
    if (code == kArc)
        Arc(dc_, l, t, r, b, xs, ys, xe, ye);
    else if (code == kChord)
        Chord(dc_, l, t, r, b, xs, ys, xe, ye);
    else
        Pie(dc_, l, t, r, b, xs, ys, xe, ye);
}

void Run::SetFontStyle(BYTE bits) {
    font_.lfWeight = (bits & kStyleBold) != 0 ? FW_BOLD : FW_NORMAL;
    font_.lfItalic = (bits & kStyleItalic) != 0;
    font_.lfUnderline = (bits & kStyleUnderline) != 0;
    font_.lfStrikeOut = (bits & kStyleStrikeOut) != 0;
    SelectFont();
}

size_t Run::Step(size_t at) {
    BYTE *p = picture_ + at;
    const size_t length = InstructionLength(Space(), at);
    if (length == 0) {
        // A code the format does not define ends this run and every later run of the block;
        // an instruction cut short ends this run.
        if (!IsDefined(p[0]))
            p[0] = kEndMark;
        return 0;
    }
    switch (p[0]) {
    case kPen:
        return Pen(at, length);
    case kBrush:
        if (p[1] == kNoColour)
            Replace(GetStockObject(NULL_BRUSH), ownBrush_, false);
        else
            Replace(CreateSolidBrush(Ch2Color(p[1])), ownBrush_, true);
        break;
    case kLine:
    case kRectangle:
    case kRoundRect:
    case kEllipse:
    case kArc:
    case kChord:
    case kPie:
        Shape(p[0], at);
        break;
    case kPolygon:
        DrawPolygon(at);
        break;
    case kPixel:
        SetPixel(dc_, X(at + 1), Y(at + 3), penColour_);
        break;
    case kFontFace:
        FontFace(at, length);
        break;
    case kFontSize:
        font_.lfHeight = p[1];
        font_.lfWidth = p[1] / 2;
        SelectFont();
        break;
    case kFontStyle:
        SetFontStyle(p[1]);
        break;
    case kTextColour:
        SetTextColor(dc_, Ch2Color(p[1]));
        break;
    case kBitmap:
        if (BYTE *entry = Resource(p[5]); entry != nullptr)
            DrawBmpEntry(dc_, entry, block_.size - static_cast<size_t>(entry - block_.begin),
                         X(at + 1), Y(at + 3));
        break;
    case kBitmapFile:
        DrawBmpFile(dc_, reinterpret_cast<LPCSTR>(p + kNamedHeadLength), X(at + 1), Y(at + 3));
        break;
    case kSubPicture:
        SubPicture(at);
        break;
    case kPictureFile:
        PictureFile(at);
        break;
    case kText:
        Text(at, length);
        break;
    default:
        break;
    }
    return length;
}

// Locks each remembered block in turn until one holds the address; that one stays locked for
// the caller's run. Null when none does.
HGLOBAL LockBlockHolding(const BYTE *address, BlockBytes &bytes) {
    ForgetFreedBlocks();
    for (HGLOBAL block : scriptBlocks) {
        auto *base = static_cast<BYTE *>(GlobalLock(block));
        if (base == nullptr)
            continue;
        bytes = BlockBytes{base, GlobalSize(block)};
        // Compared as integers: the address need not lie in this block.
        const auto at = reinterpret_cast<uintptr_t>(address);
        const auto from = reinterpret_cast<uintptr_t>(base);
        if (at >= from && at - from < bytes.size)
            return block;
        GlobalUnlock(block);
    }
    return nullptr;
}

} // namespace

HGLOBAL WINAPI LoadDat(LPCSTR path) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR) {
        ShowDrawMessage("檔案開啟錯誤！");
        return nullptr;
    }
    const LONG length = std::max<LONG>(FileLen(file), 0);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kLengthBytes + length);
    auto *bytes = block != nullptr ? static_cast<BYTE *>(GlobalLock(block)) : nullptr;
    if (bytes == nullptr) {
        _lclose(file);
        if (block != nullptr)
            GlobalFree(block);
        ShowDrawMessage("無法配置記憶體！");
        return nullptr;
    }
    bytes[0] = LOBYTE(length);
    bytes[1] = HIBYTE(length);
    // A short read leaves the rest zero: the instruction stream ends at the first missing byte.
    _lread(file, bytes + kLengthBytes, static_cast<UINT>(length));
    _lclose(file);
    GlobalUnlock(block);
    RememberBlock(block);
    return block;
}

DWORD WINAPI DrwClient(HGLOBAL block) {
    const auto *bytes = static_cast<const BYTE *>(GlobalLock(block));
    if (bytes == nullptr)
        return 0;
    DWORD value = 0;
    if (GlobalSize(block) >= kPictureOffset)
        value = bytes[2] | static_cast<DWORD>(bytes[3]) << 8 | static_cast<DWORD>(bytes[4]) << 16 |
                static_cast<DWORD>(bytes[5]) << 24;
    GlobalUnlock(block);
    return value;
}

int WINAPI DrawDat(HDC dc, HGLOBAL block, GlyphPainter painter) {
    auto *bytes = static_cast<BYTE *>(GlobalLock(block));
    if (bytes == nullptr)
        return 0;
    const size_t size = GlobalSize(block);
    if (size > kPictureOffset)
        Run(dc, BlockBytes{bytes, size}, bytes + kPictureOffset, 0, 0, painter, 0).Execute();
    GlobalUnlock(block);
    return size > kPictureOffset ? 1 : 0;
}

int WINAPI DrawOut(HDC dc, LPBYTE picture, int x0, int y0, GlyphPainter painter) {
    BlockBytes bytes;
    HGLOBAL block = LockBlockHolding(picture, bytes);
    if (block == nullptr)
        return 0;
    Run(dc, bytes, picture, x0, y0, painter, 0).Execute();
    GlobalUnlock(block);
    return 1;
}

COLORREF WINAPI Ch2Color(DWORD letter) {
    return LetterColour(letter);
}

DWORD WINAPI GetTextExtent(HDC dc, LPCSTR text, int count) {
    SIZE size{0, 0};
    if (!GetTextExtentPointA(dc, text, count, &size))
        return 0;
    return static_cast<DWORD>(MAKELONG(LOWORD(size.cx), LOWORD(size.cy)));
}
