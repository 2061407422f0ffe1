// qxtab - the root table qx.tab and the hint table QXDRL.TAB from text, and back.

#include "input_method_codes.h"
#include "root_tables.h"

#include <iostream>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxtab build ROOTS CHARS -o qx.tab           root table from a roots file and a characters file
  qxtab dump qx.tab [--names ROOTS] --roots OUT --chars OUT
                                              text of a root table (names from ROOTS, else r1, r2 ...)
  qxtab hints ROOTS HINTS -o QXDRL.TAB        hint table from a hints file
  qxtab dump-hints QXDRL.TAB [--names ROOTS] -o OUT
  qxtab import ROOTS CODES... [--hard NAME] [--practice N --practice-out TEXT [--uses WORDS]]
               --chars OUT --hints OUT
                                              characters and hints files from key sequences
                                              ("character keys" a line; keys are key characters;
                                              the first file naming a character wins; symbols
                                              such as punctuation go into the characters only);
                                              a practice text of the N simplest frequent characters,
                                              or with WORDS ("word<TAB>count" lines) the N most used
  qxtab accepted qx.tab NAME=CODES... [-o REPORT]
                                              the table's codes against input methods' codes
                                              ("character keys" lines); fails when a method
                                              lists a character under other keys only

Roots file: one root a line, numbered from 1: name, key name (two bytes), key character.
Characters file: "slots N", "count C" (optional), then a character and its roots by name.
Hints file: "count C" (optional), then a character, its class and up to three items (root
names, or key names 1^ ... 0v for class 64). Text is UTF-8; "\xNN" in quotes is one raw byte.
)";

RootSet names_for(const std::string &path, unsigned count) {
    if (path.empty())
        return numbered_roots(count);
    RootSet names = parse_roots(path, read_text(path));
    if (names.roots.size() < count)
        fail(path, 0,
             "names " + std::to_string(names.roots.size()) + " roots, the table has " +
                 std::to_string(count));
    return names;
}

void expect_args(const std::vector<std::string> &args, size_t count) {
    if (args.size() != count)
        fail("", 0, "wrong number of arguments (see qxtab --help)");
}

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    if (command == "build") {
        const std::string out = take_option(args, "-o");
        expect_args(args, 2);
        if (out.empty())
            fail("", 0, "build needs -o");
        const RootSet roots = parse_roots(args[0], read_text(args[0]));
        write_file(out, build_root_table(parse_characters(args[1], read_text(args[1]), roots)));
    } else if (command == "dump") {
        const std::string names = take_option(args, "--names");
        const std::string roots_out = take_option(args, "--roots");
        const std::string chars_out = take_option(args, "--chars");
        expect_args(args, 1);
        if (roots_out.empty() || chars_out.empty())
            fail("", 0, "dump needs --roots and --chars");
        const RootTable table = read_root_table(args[0], read_file(args[0]));
        const RootSet set =
            named_roots(table, names_for(names, static_cast<unsigned>(table.roots.size())));
        write_text(roots_out, format_roots(set));
        write_text(chars_out, format_characters(table, set));
    } else if (command == "hints") {
        const std::string out = take_option(args, "-o");
        expect_args(args, 2);
        if (out.empty())
            fail("", 0, "hints needs -o");
        const RootSet roots = parse_roots(args[0], read_text(args[0]));
        write_file(out, build_hint_table(parse_hints(args[1], read_text(args[1]), roots)));
    } else if (command == "dump-hints") {
        const std::string names = take_option(args, "--names");
        const std::string out = take_option(args, "-o");
        expect_args(args, 1);
        if (out.empty())
            fail("", 0, "dump-hints needs -o");
        const HintTable table = read_hint_table(args[0], read_file(args[0]));
        write_text(out, format_hints(table, names_for(names, names.empty() ? 255 : 0)));
    } else if (command == "import") {
        const std::string hard = take_option(args, "--hard");
        const std::string practice = take_option(args, "--practice");
        const std::string practice_out = take_option(args, "--practice-out");
        const std::string uses_file = take_option(args, "--uses");
        const std::string chars_out = take_option(args, "--chars");
        const std::string hints_out = take_option(args, "--hints");
        if (args.size() < 2)
            fail("", 0, "import needs a roots file and at least one codes file");
        if (chars_out.empty() || hints_out.empty())
            fail("", 0, "import needs --chars and --hints");
        const RootSet roots = parse_roots(args[0], read_text(args[0]));
        if (practice.empty() != practice_out.empty())
            fail("", 0, "--practice N and --practice-out FILE go together");
        const auto count =
            practice.empty() ? 0u : static_cast<unsigned>(parse_number("", 0, practice, 1, 13094));
        if (!uses_file.empty() && count == 0)
            fail("", 0, "--uses orders a practice text: it needs --practice");
        const CharacterUses uses = uses_file.empty()
                                       ? CharacterUses{}
                                       : count_character_uses(uses_file, read_text(uses_file));
        std::vector<CodeFile> codes;
        for (size_t i = 1; i < args.size(); ++i)
            codes.push_back({args[i], read_text(args[i])});
        const CodeImport result = import_codes(codes, roots, hard, count, uses);
        write_text(chars_out, result.characters);
        write_text(hints_out, result.hints);
        if (count > 0)
            write_text(practice_out, result.practice);
        std::cout << "qxtab: " << result.imported << " characters imported, " << result.skipped
                  << " lines skipped\n";
    } else if (command == "accepted") {
        const std::string out = take_option(args, "-o");
        if (args.size() < 2)
            fail("", 0, "accepted needs a root table and at least one NAME=CODES file");
        const RootTable table = read_root_table(args[0], read_file(args[0]));
        std::vector<InputMethodCodes> methods;
        for (size_t i = 1; i < args.size(); ++i) {
            const size_t equals = args[i].find('=');
            if (equals == 0 || equals == std::string::npos)
                fail("", 0, "'" + args[i] + "' is not NAME=CODES");
            const std::string file = args[i].substr(equals + 1);
            methods.push_back(parse_input_method_codes(args[i].substr(0, equals), read_text(file)));
        }
        const CodeCheck check = check_codes(table, methods);
        const std::string report = format_code_check(check);
        if (!out.empty())
            write_text(out, report);
        std::cout << report;
        if (!check.refused.empty())
            fail(args[0], 0,
                 std::to_string(check.refused.size()) +
                     " codes are taught that an input method refuses (listed above)");
    } else {
        fail("", 0, "unknown command '" + command + "' (see qxtab --help)");
    }
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxtab", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
