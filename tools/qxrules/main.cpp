// qxrules - the rules file RULES.DAT from its source, every example checked against the root
// table.

#include "rules_text.h"

#include "big5.h"
#include "root_tables.h"

#include <iostream>

using namespace qxtool;

namespace {

const char *const kUsage = R"(usage:
  qxrules build RULES --table qx.tab [--roots ROOTS --hard NAME] -o RULES.DAT
                            compiles the rules' source: each example's code is computed from
                            its parts and must be the table's; prints the examples per rule
  qxrules check RULES.DAT --table qx.tab
                            reads a compiled file and checks every example against the table

Source: "rule ID NAME", "title TEXT", "page TEXT", "example CHAR [*]SHAPE:SEQUENCE...
[!overlap] [!glyph]", "shapes KEY SHAPE...", "standin SHAPE BIG5" (see rules_text.h).
)";

void run(std::vector<std::string> args) {
    const std::string command = args[0];
    args.erase(args.begin());
    const std::string table_path = take_option(args, "--table");
    if (table_path.empty())
        fail("", 0, command + " needs --table");
    std::string keys;
    const auto codes = table_codes(table_path, read_file(table_path), &keys);
    if (command == "build") {
        const std::string out = take_option(args, "-o");
        const std::string roots = take_option(args, "--roots");
        const std::string hard_name = take_option(args, "--hard");
        if (args.size() != 1 || out.empty())
            fail("", 0, "build needs the source and -o (see qxrules --help)");
        char hard = 0;
        if (!hard_name.empty()) {
            if (roots.empty())
                fail("", 0, "--hard names a root of the roots file: it needs --roots");
            const RootSet set = parse_roots(roots, read_text(roots));
            const auto found = set.by_name.find(hard_name);
            if (found == set.by_name.end())
                fail(roots, 0, "no root is named " + hard_name);
            hard = set.roots[found->second - 1].key_char;
        }
        const RulesBuild build = build_rules(args[0], read_text(args[0]), codes, keys, hard);
        write_text(out, build.file);
        std::cout << "qxrules: " << build.examples << " examples (" << build.exceptions
                  << " exceptions):";
        for (const std::string &id : build.order)
            std::cout << " " << id << " " << build.counts.at(id);
        std::cout << "\n";
    } else if (command == "check") {
        if (args.size() != 1)
            fail("", 0, "check needs the compiled file");
        qxrules::RulesFile file;
        std::string error;
        if (!qxrules::ParseRules(read_text(args[0]), &file, &error))
            fail(args[0], 0, error);
        for (const std::string &problem : check_rules_against(file, codes))
            fail(args[0], 0, problem);
        std::cout << "qxrules: " << args[0] << " is sound\n";
    } else {
        fail("", 0, "unknown command '" + command + "' (see qxrules --help)");
    }
}

} // namespace

int main(int argc, char **argv) {
    return run_tool("qxrules", kUsage, argc, argv,
                    [](const std::vector<std::string> &args) { run(args); });
}
