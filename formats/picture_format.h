// picture_format.h - the picture-script format (DAT and DRW files), once for every reader and
// writer: the block and file layout, the instruction codes by name, the instructions' fixed
// lengths, the pen and font-style operands and the colour letters. Header only, no Windows
// headers: the library's interpreter, the authoring tools and the tests' script builder use it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace qxpicture {

// A loaded block: the file's length (u16), then the file. A file: a four-byte header value, then
// the top picture. A picture: its resource-table offset (u16, counted from the picture's start),
// then its instruction stream up to the end mark.
constexpr size_t kBlockLengthBytes = 2;
constexpr size_t kHeaderBytes = 4;
constexpr size_t kFilePicture = kHeaderBytes;                      // top picture in a file
constexpr size_t kBlockPicture = kBlockLengthBytes + kHeaderBytes; // top picture in a block
constexpr size_t kTableOffsetBytes = 2;                            // a picture's first field
constexpr size_t kMaxFileBytes = 65535;

enum Opcode : uint8_t {
    kEnd = 0,
    kPen = 1,          // colour letter; unless X: style u8, width u8
    kBrush = 2,        // colour letter
    kLine = 3,         // x1 y1 x2 y2
    kRectangle = 4,    // x1 y1 x2 y2
    kRoundRect = 5,    // x1 y1 x2 y2, corner width u8, corner height u8
    kEllipse = 6,      // x1 y1 x2 y2
    kArc = 7,          // bounding box, start point, end point
    kChord = 8,        // as kArc
    kPie = 9,          // as kArc
    kPolygon = 10,     // n (s16), then n points
    kPixel = 11,       // x y
    kFontFace = 12,    // face name, 0-ended
    kFontSize = 13,    // height u8
    kFontStyle = 14,   // style bits u8
    kTextColour = 15,  // colour letter
    kBitmap = 18,      // x y, resource index u8
    kBitmapFile = 19,  // x y, file name 0-ended
    kSubPicture = 20,  // x y, resource index u8
    kPictureFile = 21, // x y, file name 0-ended
    kText = 22,        // x y, Big5 text 0-ended
};

// Every defined code but the end mark; any other code ends a run.
inline constexpr std::array<Opcode, 20> kOpcodes{
    kPen,        kBrush,  kLine,       kRectangle,  kRoundRect,   kEllipse,  kArc,
    kChord,      kPie,    kPolygon,    kPixel,      kFontFace,    kFontSize, kFontStyle,
    kTextColour, kBitmap, kBitmapFile, kSubPicture, kPictureFile, kText};

constexpr bool IsDefined(unsigned code) {
    for (const Opcode op : kOpcodes)
        if (op == code)
            return true;
    return false;
}

// The colour letter that names no colour (no pen, a hollow brush).
constexpr uint8_t kNoColour = 'X';

// Lengths, the code byte included. Coordinates are s16 and follow the code byte.
constexpr size_t kPenNoneLength = 2;     // pen X
constexpr size_t kPenLength = 4;         // pen with a colour, style and width
constexpr size_t kByteOperandLength = 2; // brush, font size, font style, text colour
constexpr size_t kBoxLength = 9;         // line, rectangle, ellipse
constexpr size_t kRoundRectLength = 11;
constexpr size_t kArcLength = 17;        // arc, chord, pie
constexpr size_t kPolygonHeadLength = 3; // code and count; then kPointBytes per point
constexpr size_t kPointBytes = 4;
constexpr size_t kPixelLength = 5;
constexpr size_t kPlacedLength = 6;    // bitmap, sub-picture: x, y, resource index
constexpr size_t kNamedHeadLength = 5; // bitmap file, picture file, text: x, y; then the name
constexpr size_t kFaceHeadLength = 1;  // font face: the name follows the code
constexpr size_t kMaxFaceBytes = 31;

// The length of an instruction whose length does not depend on its operands; 0 for the others
// (pen, polygon, face and the named ones) and for codes that are not defined.
constexpr size_t FixedLength(unsigned code) {
    switch (code) {
    case kBrush:
    case kFontSize:
    case kFontStyle:
    case kTextColour:
        return kByteOperandLength;
    case kLine:
    case kRectangle:
    case kEllipse:
        return kBoxLength;
    case kRoundRect:
        return kRoundRectLength;
    case kArc:
    case kChord:
    case kPie:
        return kArcLength;
    case kPixel:
        return kPixelLength;
    case kBitmap:
    case kSubPicture:
        return kPlacedLength;
    default:
        return 0;
    }
}

// The bytes before the first 0 from `from` in `space`, or kNoEnd when there is none.
constexpr size_t kNoEnd = static_cast<size_t>(-1);
constexpr size_t NameLength(std::span<const uint8_t> space, size_t from) {
    for (size_t k = from; k < space.size(); ++k)
        if (space[k] == 0)
            return k - from;
    return kNoEnd;
}

// The length of the instruction at `at` in a picture's instruction space (the bytes from the
// picture's start that a run may read), or 0 when the run ends there: the code is the end mark
// or not defined, or the instruction does not fit in the space (a name without its end, a
// polygon whose count is negative or whose points run past the space).
constexpr size_t InstructionLength(std::span<const uint8_t> space, size_t at) {
    if (at >= space.size())
        return 0;
    const size_t room = space.size() - at;
    const uint8_t code = space[at];
    size_t length = FixedLength(code);
    if (length != 0)
        return length <= room ? length : 0;
    switch (code) {
    case kPen:
        if (room < kPenNoneLength)
            return 0;
        length = space[at + 1] == kNoColour ? kPenNoneLength : kPenLength;
        return length <= room ? length : 0;
    case kPolygon: {
        if (room < kPolygonHeadLength)
            return 0;
        const auto count = static_cast<int16_t>(space[at + 1] | space[at + 2] << 8);
        if (count < 0)
            return 0;
        length = kPolygonHeadLength + kPointBytes * static_cast<size_t>(count);
        return length <= room ? length : 0;
    }
    case kFontFace: {
        const size_t name = NameLength(space, at + kFaceHeadLength);
        return name == kNoEnd ? 0 : kFaceHeadLength + name + 1;
    }
    case kBitmapFile:
    case kPictureFile:
    case kText: {
        if (room < kNamedHeadLength)
            return 0;
        const size_t name = NameLength(space, at + kNamedHeadLength);
        return name == kNoEnd ? 0 : kNamedHeadLength + name + 1;
    }
    default:
        return 0;
    }
}

// The pen instruction's style operand names a pen style by its number; 5 draws nothing.
constexpr unsigned kPenStyleNull = 5;
inline constexpr std::array<const char *, 7> kPenStyleNames{
    "solid", "dash", "dot", "dashdot", "dashdotdot", "null", "insideframe"};

// The font-style operand: bits 0 to 3; bits 4 to 7 are ignored.
constexpr unsigned kStyleBold = 1;
constexpr unsigned kStyleItalic = 2;
constexpr unsigned kStyleUnderline = 4;
constexpr unsigned kStyleStrikeOut = 8;
inline constexpr std::array<const char *, 4> kStyleBitNames{"bold", "italic", "underline",
                                                            "strikeout"};

// Colour letters: one byte of a script names a colour; X names none.
struct ColourLetter {
    char letter;
    uint8_t red, green, blue;
};
inline constexpr std::array<ColourLetter, 15> kColourLetters{{
    {'B', 0, 0, 255},
    {'C', 0, 0, 128},
    {'D', 0, 0, 0},
    {'G', 0, 255, 0},
    {'H', 192, 192, 192},
    {'I', 128, 128, 128},
    {'J', 0, 128, 0},
    {'P', 255, 0, 255},
    {'Q', 128, 0, 128},
    {'R', 255, 0, 0},
    {'S', 0, 255, 255},
    {'T', 0, 128, 128},
    {'U', 128, 0, 0},
    {'Y', 255, 255, 0},
    {'Z', 128, 128, 0},
}};
constexpr uint32_t kNoColourValue = 0xFFFFFFFF;

// The colour of a letter (only its low byte counts) as a Windows colour value 0x00BBGGRR;
// kNoColourValue for X, white for every byte not in the table.
constexpr uint32_t LetterColour(unsigned letter) {
    const auto byte = static_cast<uint8_t>(letter);
    if (byte == kNoColour)
        return kNoColourValue;
    for (const ColourLetter &c : kColourLetters)
        if (static_cast<uint8_t>(c.letter) == byte)
            return c.red | static_cast<uint32_t>(c.green) << 8 |
                   static_cast<uint32_t>(c.blue) << 16;
    return 0x00FFFFFF;
}

} // namespace qxpicture
