// qxpic - picture scripts (DAT, DRW) from text and back.

#include "picture_preview.h"
#include "picture_text.h"

#include <cstdio>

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
  qxpic preview PICTURE.DAT... [--font unifont.hex] [--size WxH] -o IMAGE.png
                                          an author's preview (default 640x442): shapes,
                                          colours, bitmaps and nested pictures as drawn; text in
                                          Unifont's glyphs scaled to the font height (not the
                                          real faces); root characters as frames; several
                                          pictures are drawn one over the other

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
    const std::string font = take_option(args, "--font");
    const std::string size = take_option(args, "--size");
    const std::string out = take_option(args, "-o");
    if ((args.size() != 1 && command != "preview") || args.empty() || out.empty())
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
    } else if (command == "preview") {
        int width = 640;
        int height = 442;
        if (!size.empty() && (std::sscanf(size.c_str(), "%dx%d", &width, &height) != 2 ||
                              width < 1 || height < 1 || width > 4096 || height > 4096))
            fail("", 0, "--size needs WxH, for example 640x442");
        const std::string hex = font.empty() ? std::string() : read_text(font);
        Image canvas(width, height, 0);
        for (const std::string &picture : args) {
            const std::filesystem::path folder = std::filesystem::path(picture).parent_path();
            const NamedFileLoader loader = [&](const std::string &name) {
                std::error_code ec;
                const std::filesystem::path exact = folder / name;
                if (std::filesystem::is_regular_file(exact, ec))
                    return read_file(exact.string());
                return Bytes{};
            };
            bool complete = true;
            canvas = preview_picture(picture, read_file(picture), loader, hex, std::move(canvas),
                                     &complete);
            if (!complete)
                std::fprintf(
                    stderr,
                    "qxpic: %s: drawn only in part: it takes more work than a preview allows "
                    "(does a sub-picture name itself?)\n",
                    picture.c_str());
        }
        write_image(out, canvas);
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
