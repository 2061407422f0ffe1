// windres_compare_test.cpp - the fixture script compiled by qxrc and by mingw-w64's windres
// gives the same resources, byte for byte. The one known difference: for CONTROL with a quoted
// predefined class ("Button"), windres keeps the name in upper case where Windows' compiler
// stores the class atom (0x0080), as qxrc does; those items are compared by meaning.

#include "rc_fixture.h"

#include "resource/dialog_template.h"
#include "resource/resource_store.h"

#include <winresource.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

using namespace rc_fixture;
using namespace qx::resource;

namespace {

std::string read_all(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void write_all(const std::filesystem::path &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

uint16_t atom_of(const NameOrOrdinal &window_class) {
    if (window_class.is_ordinal)
        return window_class.ordinal;
    static const std::pair<const char16_t *, uint16_t> names[] = {
        {u"BUTTON", 0x80},  {u"EDIT", 0x81},      {u"STATIC", 0x82},
        {u"LISTBOX", 0x83}, {u"SCROLLBAR", 0x84}, {u"COMBOBOX", 0x85}};
    for (const auto &[name, atom] : names) {
        if (upper_ascii(window_class.name) == name)
            return atom;
    }
    return 0;
}

// Compiles script (in its own folder) with windres and with qxrc and compares every resource:
// byte for byte, or a dialog by meaning. Returns how many dialogs differed in bytes.
// The package's name and version and the input method its pack teaches, as the build gives
// them to qxrc, and for windres (whose headers do not have them) the ids of the strings a
// program tells a POSIX host.
const std::vector<std::string> package_definitions = {
    "QX_PACKAGE_NAME=\"qxtut\"", "QX_PACKAGE_VERSION=\"0.1\"", "QX_INPUT_METHOD=\"倉頡\""};

std::string windres_definitions() {
    std::string flags;
    // windres hands its definitions to the preprocessor through a shell of its own: the
    // quotes of a string are escaped once more for it.
    for (const auto &definition : package_definitions) {
        std::string escaped;
        for (const char c : definition)
            escaped += c == '"' ? std::string("\\\"") : std::string(1, c);
        flags += " -D '" + escaped + "'";
    }
    const std::pair<const char *, int> ids[] = {{"QXIDS_PROGRAM_CLASS", QXIDS_PROGRAM_CLASS},
                                                {"QXIDS_PROGRAM_COMMENT", QXIDS_PROGRAM_COMMENT},
                                                {"QXIDS_PROGRAM_USAGE", QXIDS_PROGRAM_USAGE},
                                                {"QXIDS_PROGRAM_VERSION", QXIDS_PROGRAM_VERSION}};
    for (const auto &[name, id] : ids)
        flags += " -D " + std::string(name) + "=" + std::to_string(id);
    return flags;
}

int CompareWithWindres(const std::filesystem::path &script) {
    const std::filesystem::path dir = script.parent_path();
    const std::filesystem::path out =
        std::filesystem::path(testing::TempDir()) / (script.stem().string() + "_windres.res");
    const std::string command = "cd '" + dir.string() + "' && '" + QX_WINDRES +
                                "' -c 65001 -J rc -O res" + windres_definitions() + " -i '" +
                                script.filename().string() + "' -o '" + out.string() + "' 2>'" +
                                out.string() + ".log'";
    EXPECT_EQ(std::system(command.c_str()), 0) << read_all(out.string() + ".log");

    const std::string theirs_bytes = read_all(out);
    const std::vector<uint8_t> theirs_image(theirs_bytes.begin(), theirs_bytes.end());
    const auto theirs = res_parse(theirs_image);
    EXPECT_TRUE(theirs);
    qxrc::SourceOptions options;
    options.system_include_dir = QX_INCLUDE_DIR;
    options.definitions = package_definitions;
    const auto compiled = qxrc::compile_script(script.string(), options);
    const std::vector<uint8_t> ours_image = qxrc::write_res(compiled.resources);
    const auto ours = res_parse(ours_image);
    EXPECT_TRUE(ours);
    if (!theirs || !ours)
        return -1;
    EXPECT_EQ(ours->size(), theirs->size());

    int dialogs = 0;
    for (const ResEntry &their : *theirs) {
        const std::string label =
            (their.type.is_ordinal ? std::to_string(their.type.ordinal) : "?") + "/" +
            (their.name.is_ordinal ? std::to_string(their.name.ordinal)
                                   : utf16_to_utf8(their.name.name));
        SCOPED_TRACE(label);
        const ResEntry *mine = nullptr;
        for (const ResEntry &candidate : *ours) {
            if (candidate.type == their.type && candidate.name == their.name &&
                candidate.language == their.language)
                mine = &candidate;
        }
        EXPECT_NE(mine, nullptr);
        if (mine == nullptr)
            continue;
        const std::vector<uint8_t> a(mine->data.begin(), mine->data.end());
        const std::vector<uint8_t> b(their.data.begin(), their.data.end());
        if (a == b)
            continue;
        EXPECT_TRUE(their.type.is_ordinal && their.type.ordinal == type_dialog) << "bytes differ";
        const auto x = dialog_template_parse(mine->data);
        const auto y = dialog_template_parse(their.data);
        EXPECT_TRUE(x && y);
        if (!x || !y)
            continue;
        ++dialogs;
        EXPECT_EQ(x->style, y->style);
        EXPECT_EQ(x->caption.utf16, y->caption.utf16);
        EXPECT_EQ(x->items.size(), y->items.size());
        for (size_t i = 0; i < std::min(x->items.size(), y->items.size()); ++i) {
            const auto &p = x->items[i];
            const auto &q = y->items[i];
            EXPECT_EQ(p.style, q.style) << i;
            EXPECT_EQ(p.exstyle, q.exstyle) << i;
            EXPECT_EQ(std::vector<int>({p.x, p.y, p.cx, p.cy}),
                      std::vector<int>({q.x, q.y, q.cx, q.cy}))
                << i;
            EXPECT_EQ(p.id, q.id) << i;
            EXPECT_EQ(p.text.utf16, q.text.utf16) << i;
            EXPECT_EQ(p.text_ordinal, q.text_ordinal) << i;
            EXPECT_EQ(atom_of(p.window_class), atom_of(q.window_class)) << i;
        }
    }
    return dialogs;
}

TEST(WindresComparison, SameResourcesAsMingwWindres) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "qxrc_windres";
    std::filesystem::create_directories(dir);
    for (const char *name : {"controls.rc", "controls.h"})
        std::filesystem::copy_file(std::filesystem::path(QX_FIXTURE_DIR) / name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    write_all(dir / "sample.ico", sample_icon());
    write_all(dir / "sample.cur", sample_cursor());
    // Only the dialog with the CONTROL statement differs in bytes.
    EXPECT_EQ(CompareWithWindres(dir / "controls.rc"), 1);
}

// The programs' own scripts, whose dialogs carry Chinese text, give the Windows build
// (windres) the same icons, cursors and dialogs as qxwin's.
TEST(WindresComparison, ProgramScriptsGiveTheSameResources) {
    for (const char *script : {"drill/drill.rc", "tutor/tutor.rc", "setup/setup.rc"}) {
        SCOPED_TRACE(script);
        EXPECT_EQ(CompareWithWindres(std::filesystem::path(QX_SOURCE_DIR) / script), 0);
    }
}

} // namespace
