// qxcheck - checks a package folder against every data format and says, file by file, what is
// wrong.

#include "package_check.h"

#include <filesystem>
#include <iostream>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage: qxcheck [-v] FOLDER
Reads FOLDER/QXTUT.INI and checks it and every file that it, the library and the installer
name: the root table, glyph sheet, keyboard and hands, Comment, the pictures (and the picture
and bitmap files they name), the menu file, the drill's position file, hint table and record,
the practice texts (*.TXT) and setup.dat. Prints what is wrong, file by file; -v lists sound
files too. Exit status 1 when anything is wrong.
)";

void run(std::vector<std::string> args) {
    const bool verbose = take_flag(args, "-v");
    if (args.size() != 1)
        fail("", 0, "qxcheck takes one folder");
    if (!std::filesystem::is_directory(args[0]))
        fail(args[0], 0, "is not a folder");
    size_t errors = 0;
    size_t bad_files = 0;
    for (const FileReport &report : check_package(args[0])) {
        for (const std::string &e : report.errors)
            std::cout << report.file << ": " << e << "\n";
        for (const std::string &w : report.warnings)
            std::cout << report.file << ": warning: " << w << "\n";
        if (verbose && report.errors.empty() && report.warnings.empty())
            std::cout << report.file << ": ok\n";
        errors += report.errors.size();
        bad_files += report.errors.empty() ? 0 : 1;
    }
    if (errors != 0)
        fail("", 0,
             std::to_string(errors) + " problem" + (errors == 1 ? "" : "s") + " in " +
                 std::to_string(bad_files) + " file" + (bad_files == 1 ? "" : "s"));
    std::cout << "qxcheck: " << args[0] << " is sound\n";
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxcheck", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
