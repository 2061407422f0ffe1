// picture_text.h - picture scripts (DAT and DRW files) between their binary form and a readable
// text form.
//
// Text form, one instruction a line ('#' starts a comment; coordinates are signed 16-bit):
//   header N                      the four-byte header value (optional, default 0)
//   picture                       the picture; its body ends with "end"
//     pen C [STYLE WIDTH]         C a colour letter (X: no pen); STYLE solid dash dot dashdot
//                                 dashdotdot null insideframe or 0-255; WIDTH 0-255
//     brush C                     X: hollow
//     line|rect|ellipse X1 Y1 X2 Y2
//     roundrect X1 Y1 X2 Y2 CW CH
//     arc|chord|pie X1 Y1 X2 Y2 X3 Y3 X4 Y4
//     polygon X Y X Y ...         one point at least
//     pixel X Y
//     face "NAME"                 at most 31 bytes of Big5
//     size H                      0-255
//     style [bold] [italic] [underline] [strikeout] | style normal | style N
//     textcolor C
//     text X Y "TEXT"             Big5 text written in UTF-8
//     bmp X Y NAME                an embedded bitmap of this picture's resources
//     bmpfile X Y "FILE.BMP"
//     sub X Y NAME                a sub-picture of this picture's resources
//     subfile X Y "FILE.DAT"
//     resources                   this picture's resource table, in index order, up to "end":
//       picture NAME ... end        a sub-picture (with a body like the picture's)
//       bitmap NAME "FILE.BMP"      a BMP file embedded whole
//   end
#pragma once

#include "tool.h"

#include <functional>
#include <string>
#include <vector>

namespace qxtool {

// Reads a file named by a bitmap resource (relative to the text's folder); file and line of the
// naming line are for errors.
using FileLoader = std::function<Bytes(const std::string &name, const std::string &file, int line)>;

Bytes assemble_picture(const std::string &file, const std::string &text, const FileLoader &load);

struct PictureDisassembly {
    std::string text;
    std::vector<std::pair<std::string, Bytes>> bitmaps; // file name, bytes: embedded BMP files
    std::vector<std::string> picture_files;             // names of subfile instructions (Big5)
    std::vector<std::string> bitmap_files;              // names of bmpfile instructions (Big5)
};

// Decodes a whole script file and checks it against the format: the instruction streams end
// before their resource tables, references stay inside the tables, texts end, faces fit, and the
// layout is the one assemble_picture writes, so that the text assembles to the same bytes.
// Embedded bitmaps are named `prefix` + resource name + ".bmp".
PictureDisassembly disassemble_picture(const std::string &file, const Bytes &bytes,
                                       const std::string &prefix);

} // namespace qxtool
