// qxtext - Big5 text files (Comment, practice texts) from UTF-8 and back; files of 16-bit words.

#include "text_files.h"

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxtext big5 SOURCE.txt [--crlf] -o FILE     UTF-8 to Big5 (--crlf: every line ends in CR LF)
  qxtext utf8 FILE -o SOURCE.txt              Big5 to UTF-8
  qxtext words SOURCE.txt -o FILE             numbers (decimal or 0x hex) as 16-bit words,
                                              little-endian ('#' starts a comment)
  qxtext numbers FILE [--per-line N] -o SOURCE.txt
                                              16-bit words back to numbers, N a line (default 4)
)";

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    const bool crlf = take_flag(args, "--crlf");
    const std::string per_line = take_option(args, "--per-line");
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxtext --help)");
    if (command == "big5")
        write_text(out, big5_text(args[0], read_text(args[0]), crlf));
    else if (command == "utf8")
        write_text(out, utf8_text(args[0], read_text(args[0])));
    else if (command == "words")
        write_file(out, words_file(args[0], read_text(args[0])));
    else if (command == "numbers")
        write_text(out, words_text(args[0], read_file(args[0]),
                                   per_line.empty() ? 4
                                                    : static_cast<size_t>(
                                                          parse_number("", 0, per_line, 1, 1000))));
    else
        fail("", 0, "unknown command '" + command + "' (see qxtext --help)");
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxtext", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
