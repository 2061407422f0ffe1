// qxpic - picture scripts (DAT, DRW) from text and back.

#include "picture_text.h"

#include <filesystem>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxpic asm SOURCE.txt [-I DIR] -o PICTURE.DAT
                                          assemble a picture script; embedded bitmaps are
                                          read beside SOURCE.txt, then in DIR
  qxpic dis PICTURE.DAT -o SOURCE.txt     disassemble; embedded bitmaps are written beside
                                          SOURCE.txt as SOURCE-bmpN.bmp
  qxpic check PICTURE.DAT ...             check scripts against the format

Text form, one instruction a line ('#' starts a comment), Big5 text written in UTF-8:
  header N                 picture             end
  pen C [STYLE WIDTH]      brush C             textcolor C
  line|rect|ellipse X1 Y1 X2 Y2                roundrect X1 Y1 X2 Y2 CW CH
  arc|chord|pie X1 Y1 X2 Y2 X3 Y3 X4 Y4        polygon X Y X Y ...        pixel X Y
  face "NAME"              size H              style [bold] [italic] [underline] [strikeout]
  text X Y "TEXT"          bmp X Y NAME        bmpfile X Y "FILE.BMP"
  sub X Y NAME             subfile X Y "FILE.DAT"
  resources ... end        the picture's resources in index order:
                           picture NAME ... end  |  bitmap NAME "FILE.BMP"
Colour letters: B blue, C navy, D black, G green, H light grey, I grey, J dark green,
P magenta, Q purple, R red, S cyan, T teal, U maroon, Y yellow, Z olive, X none; others white.
Pen styles: solid dash dot dashdot dashdotdot null insideframe, or a number.
)";

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "check") {
        if (args.empty())
            fail("", 0, "check needs files");
        for (const std::string &path : args)
            disassemble_picture(path, read_file(path), "");
        return;
    }
    const std::string include = take_option(args, "-I");
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxpic --help)");
    const std::string &input = args[0];
    if (command == "asm") {
        std::vector<std::filesystem::path> folders{std::filesystem::path(input).parent_path()};
        if (!include.empty())
            folders.emplace_back(include);
        const FileLoader loader = [&](const std::string &name, const std::string &file, int line) {
            for (const auto &folder : folders) {
                std::error_code ec;
                if (std::filesystem::is_regular_file(folder / name, ec))
                    return read_file((folder / name).string());
            }
            fail(file, line, "bitmap file '" + name + "' is not there");
        };
        write_file(out, assemble_picture(input, read_text(input), loader));
    } else if (command == "dis") {
        const std::filesystem::path target(out);
        const std::string prefix = target.stem().string() + "-";
        const PictureDisassembly result = disassemble_picture(input, read_file(input), prefix);
        for (const auto &[name, bytes] : result.bitmaps)
            write_file((target.parent_path() / name).string(), bytes);
        write_text(out, result.text);
    } else {
        fail("", 0, "unknown command '" + command + "' (see qxpic --help)");
    }
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxpic", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
