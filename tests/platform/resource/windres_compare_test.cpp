// windres_compare_test.cpp - the fixture script compiled by qxrc and by mingw-w64's windres
// gives the same resources, byte for byte. The one known difference: for CONTROL with a quoted
// predefined class ("Button"), windres keeps the name in upper case where Windows' compiler
// stores the class atom (0x0080), as qxrc does; those items are compared by meaning.

#include "rc_fixture.h"

#include "resource/dialog_template.h"
#include "resource/resource_store.h"

#include <gtest/gtest.h>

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

TEST(WindresComparison, SameResourcesAsMingwWindres) {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "qxrc_windres";
    std::filesystem::create_directories(dir);
    for (const char *name : {"controls.rc", "controls.h"})
        std::filesystem::copy_file(std::filesystem::path(QX_FIXTURE_DIR) / name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    write_all(dir / "sample.ico", sample_icon());
    write_all(dir / "sample.cur", sample_cursor());
    const std::string command =
        "cd '" + dir.string() + "' && '" + QX_WINDRES +
        "' -c 65001 -J rc -O res -i controls.rc -o windres.res 2>windres.log";
    ASSERT_EQ(std::system(command.c_str()), 0) << read_all(dir / "windres.log");

    const std::string theirs_bytes = read_all(dir / "windres.res");
    const std::vector<uint8_t> theirs_image(theirs_bytes.begin(), theirs_bytes.end());
    const auto theirs = res_parse(theirs_image);
    ASSERT_TRUE(theirs);
    qxrc::SourceOptions options;
    options.system_include_dir = QX_INCLUDE_DIR;
    const auto compiled = qxrc::compile_script((dir / "controls.rc").string(), options);
    const std::vector<uint8_t> ours_image = qxrc::write_res(compiled.resources);
    const auto ours = res_parse(ours_image);
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->size(), theirs->size());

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
        ASSERT_NE(mine, nullptr);
        const std::vector<uint8_t> a(mine->data.begin(), mine->data.end());
        const std::vector<uint8_t> b(their.data.begin(), their.data.end());
        if (a == b)
            continue;
        ASSERT_TRUE(their.type.is_ordinal && their.type.ordinal == type_dialog) << "bytes differ";
        const auto x = dialog_template_parse(mine->data);
        const auto y = dialog_template_parse(their.data);
        ASSERT_TRUE(x && y);
        ++dialogs;
        EXPECT_EQ(x->style, y->style);
        EXPECT_EQ(x->caption.utf16, y->caption.utf16);
        ASSERT_EQ(x->items.size(), y->items.size());
        for (size_t i = 0; i < x->items.size(); ++i) {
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
    EXPECT_EQ(dialogs, 1); // only the dialog with the CONTROL statement differs in bytes
}

} // namespace
