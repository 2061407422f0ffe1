// qxpic - picture scripts (DAT, DRW) from text and back.

#include "picture_text.h"

#include <filesystem>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxpic asm SOURCE.txt -o PICTURE.DAT     assemble a picture script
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
    const std::string out = take_option(args, "-o");
    if (args.size() != 1 || out.empty())
        fail("", 0, command + " needs one input and -o OUTPUT (see qxpic --help)");
    const std::string &input = args[0];
    if (command == "asm") {
        const std::filesystem::path folder = std::filesystem::path(input).parent_path();
        const FileLoader loader = [&](const std::string &name, const std::string &file, int line) {
            try {
                return read_file((folder / name).string());
            } catch (const InputError &error) {
                fail(file, line, error.describe());
            }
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
