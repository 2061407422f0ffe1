// menu_text.h - the lesson menu's menu file between its binary form and a readable text form.
//
// Text form ('#' starts a comment; Big5 text written in UTF-8; boxes are left top right bottom
// in client pixels of the 640 x 442 main window):
//   list L T R B                the list window
//   title L T R B               the title box
//   entry L T R B               an entry's hot area; the lines below it, up to the next entry:
//     title "TEXT"              its title (an entry without one has no text group)
//     item "LABEL" "COMMAND"    its items in order
#pragma once

#include "tool.h"

#include <string>

namespace qxtool {

Bytes assemble_menu(const std::string &file, const std::string &text);

// Decodes and checks a menu file (counts, boxes, offsets and strings inside the file, command
// lengths) and gives its text, which assembles to the same bytes.
std::string disassemble_menu(const std::string &file, const Bytes &bytes);

} // namespace qxtool
