// qxmenu - the lesson menu's menu file from text and back.

#include "menu_text.h"

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxmenu build MENU.txt -o MENU.DAT     compile a menu file
  qxmenu dump MENU.DAT -o MENU.txt      decompile (checks the file on the way)

Text form ('#' starts a comment; Big5 text written in UTF-8; boxes are left top right bottom
in client pixels of the 640 x 442 main window):
  list L T R B                  the list window
  title L T R B                 the title box
  entry L T R B                 an entry's hot area, followed by
    title "TEXT"                its title (an entry without a title has no items)
    item "LABEL" "COMMAND"      its items in order
)";

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxmenu --help)");
    if (command == "build")
        write_file(out, assemble_menu(args[0], read_text(args[0])));
    else if (command == "dump")
        write_text(out, disassemble_menu(args[0], read_file(args[0])));
    else
        fail("", 0, "unknown command '" + command + "' (see qxmenu --help)");
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxmenu", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
