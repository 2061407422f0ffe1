// resource_lookup_test.cpp - qxwin's resource functions over compiled .res images: lookup by
// name, "#id" and MAKEINTRESOURCE, languages, modules, refused handles, malformed images; the
// dialog template reader; icon and cursor groups decoded to pixels.

#include "rc_fixture.h"

#include "kernel/codepage.h"
#include "resource/dialog_template.h"
#include "resource/icon_image.h"
#include "resource/resource_store.h"

#include <qxwin_resource.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

using namespace rc_fixture;
using namespace qx::resource;

namespace {

// Binary mode keeps the bytes as stored, with no newline translation. A file that cannot be opened
// gives an empty string, with no error raised here.
std::string fixture(const std::string &name) {
    std::ifstream in(std::string(QX_FIXTURE_DIR) + "/" + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Compiled on the first call and kept for the rest of the run. The spans that compiled_data
// returns point into this object, so it has to outlive the tests that hold them.
const qxrc::Compiled &fixture_resources() {
    static const qxrc::Compiled compiled = compile(Files{{"controls.rc", fixture("controls.rc")},
                                                         {"controls.h", fixture("controls.h")},
                                                         {"sample.ico", sample_icon()},
                                                         {"sample.cur", sample_cursor()}},
                                                   "controls.rc");
    return compiled;
}

// Shared between tests and therefore const; a test that wants a damaged image copies it first.
const std::vector<uint8_t> &fixture_res() {
    static const std::vector<uint8_t> res = qxrc::write_res(fixture_resources().resources);
    return res;
}

// Each test registers under its own module so that registrations do not meet.
HMODULE fresh_module() {
    // The handles are plain numbers that the tests pass around without dereferencing. The first
    // call gives 0x30010000 and the second 0x30020000, well away from the 0x400000 that stands for
    // the program's instance below.
    static uintptr_t next = 0x30000000;
    next += 0x10000;
    return reinterpret_cast<HMODULE>(next);
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void. A failed registration
// is recorded and the module is still returned.
HMODULE registered_fixture() {
    const HMODULE module = fresh_module();
    EXPECT_TRUE(QxRegisterResources(module, fixture_res().data(), fixture_res().size()));
    return module;
}

// Goes through the Win32 sequence of load, lock and size, and copies the bytes out. A handle that
// will not lock gives an empty vector, so a caller that indexes the result should use at().
std::vector<uint8_t> data_of(HMODULE module, HRSRC found) {
    const HGLOBAL loaded = LoadResource(module, found);
    const auto *bytes = static_cast<const uint8_t *>(LockResource(loaded));
    if (bytes == nullptr)
        return {};
    return {bytes, bytes + SizeofResource(module, found)};
}

// The expected bytes come straight from the compiler's output, bypassing the .res writer and the
// store, so comparing them with data_of checks both of those. The name must match exactly, hence
// the upper-case names the callers pass.
std::span<const uint8_t> compiled_data(uint16_t type, const qxrc::NameOrOrdinal &name) {
    const auto *resource = find(fixture_resources(), type, name);
    EXPECT_NE(resource, nullptr);
    return resource->data;
}

TEST(ResourceLookup, FindsByNameIdAndHashNumberAndLoadsTheBytes) {
    const HMODULE module = registered_fixture();
    // The first two fields are what the caller of FindResourceA passes; the last two identify the
    // same resource in the compiler's output.
    struct Case {
        LPCSTR name;
        LPCSTR type;
        uint16_t compiled_type;
        qxrc::NameOrOrdinal compiled_name;
    };
    // Covers mixed and lower case against names stored in upper case, and a number given either as
    // a MAKEINTRESOURCE pointer or as "#7" text. String block 2 is looked up by its block number,
    // not by a string id.
    const Case found[] = {
        {"SetupBox", RT_DIALOG, 5, qxrc::NameOrOrdinal::of(u"SETUPBOX")},
        {"setupbox", RT_DIALOG, 5, qxrc::NameOrOrdinal::of(u"SETUPBOX")},
        {"Comment", MAKEINTRESOURCEA(5), 5, qxrc::NameOrOrdinal::of(u"COMMENT")},
        {MAKEINTRESOURCEA(7), RT_GROUP_ICON, 14, qxrc::NameOrOrdinal::of(uint16_t{7})},
        {"#7", RT_GROUP_ICON, 14, qxrc::NameOrOrdinal::of(uint16_t{7})},
        {"icon", RT_GROUP_ICON, 14, qxrc::NameOrOrdinal::of(u"ICON")},
        {"#2", RT_STRING, 6, qxrc::NameOrOrdinal::of(uint16_t{2})},
        {MAKEINTRESOURCEA(1), RT_CURSOR, 1, qxrc::NameOrOrdinal::of(uint16_t{1})},
    };
    for (const auto &c : found) {
        // An integer name is a small number held in a pointer, so it must be printed as a number;
        // reading it as text would dereference address 7, for example.
        SCOPED_TRACE(IS_INTRESOURCE(c.name) ? std::to_string(reinterpret_cast<uintptr_t>(c.name))
                                            : c.name);
        const HRSRC resource = FindResourceA(module, c.name, c.type);
        ASSERT_NE(resource, nullptr);
        const auto expected = compiled_data(c.compiled_type, c.compiled_name);
        EXPECT_EQ(data_of(module, resource),
                  std::vector<uint8_t>(expected.begin(), expected.end()));
        // Repeating the lookup has to yield the same handle, not merely an equal resource.
        EXPECT_EQ(FindResourceA(module, c.name, c.type), resource);
    }
    EXPECT_EQ(FindResourceA(module, "#5", "#14"), nullptr); // group icon 5: none
    EXPECT_NE(FindResourceA(module, "#7", "#14"), nullptr);
    EXPECT_EQ(FindResourceA(module, "NoSuchBox", RT_DIALOG), nullptr);
    // The name exists, but under another type, so type and name have to match together.
    EXPECT_EQ(FindResourceA(module, "SetupBox", RT_MENU), nullptr);
    EXPECT_EQ(FindResourceA(module, MAKEINTRESOURCEA(99), RT_ICON), nullptr);
    EXPECT_EQ(FindResourceA(module, nullptr, RT_DIALOG), nullptr);
}

// A resource handle is good just for the module it was found in: used with another module, it
// loads as null and has size 0.
TEST(ResourceLookup, ModulesKeepTheirOwnResourcesAndForeignHandlesAreRefused) {
    const HMODULE first = registered_fixture();
    const HMODULE second = fresh_module();
    const auto other = qxrc::write_res(compile("D DIALOG 0,0,1,1\nBEGIN\nEND\n").resources);
    ASSERT_TRUE(QxRegisterResources(second, other.data(), other.size()));
    EXPECT_EQ(FindResourceA(second, "SetupBox", RT_DIALOG), nullptr);
    const HRSRC mine = FindResourceA(second, "D", RT_DIALOG);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(FindResourceA(first, "D", RT_DIALOG), nullptr);
    EXPECT_EQ(LoadResource(first, mine), nullptr);
    EXPECT_EQ(SizeofResource(first, mine), 0u);
    EXPECT_NE(LoadResource(second, mine), nullptr);

    EXPECT_EQ(LoadResource(second, nullptr), nullptr);
    // Values that no lookup returned must be refused without being followed as pointers.
    EXPECT_EQ(LoadResource(second, reinterpret_cast<HRSRC>(uintptr_t{0x1234})), nullptr);
    EXPECT_EQ(SizeofResource(second, reinterpret_cast<HRSRC>(~uintptr_t{0})), 0u);
    int stranger = 0;
    // LockResource takes no module, so it has to recognise the pointer itself. The address of a
    // local variable is not one that LoadResource gave out.
    EXPECT_EQ(LockResource(&stranger), nullptr);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    const auto *bytes = static_cast<const uint8_t *>(LockResource(LoadResource(second, mine)));
    ASSERT_NE(bytes, nullptr);
    // Pointing inside a loaded resource is not enough; one byte past its start is already refused.
    EXPECT_EQ(LockResource(const_cast<uint8_t *>(bytes + 1)), nullptr);
}

// Resources registered under null belong to the program itself and are reached through null or
// through its instance handle, giving the same HRSRC both ways.
TEST(ResourceLookup, ProgramModuleIsNullOrItsInstance) {
    const auto res = qxrc::write_res(compile("ProgramOnly DIALOG 0,0,1,1\nBEGIN\nEND\n").resources);
    ASSERT_TRUE(QxRegisterResources(nullptr, res.data(), res.size()));
    const HRSRC by_null = FindResourceA(nullptr, "programonly", RT_DIALOG);
    ASSERT_NE(by_null, nullptr);
    const auto program = reinterpret_cast<HMODULE>(uintptr_t{0x400000});
    EXPECT_EQ(FindResourceA(program, "ProgramOnly", RT_DIALOG), by_null);
    EXPECT_NE(LoadResource(program, by_null), nullptr);
}

TEST(ResourceLookup, LanguagePreferenceAndFindResourceEx) {
    const HMODULE module = fresh_module();
    // The two L dialogs differ in their width, 1 for English and 2 for Chinese, so the width tells
    // which one was found. English comes first in the script, so taking the first match would give
    // the wrong answer. M exists just in language 0x13, 1.
    const auto res = qxrc::write_res(compile("#include <windows.h>\n"
                                             "LANGUAGE LANG_ENGLISH, SUBLANG_ENGLISH_US\n"
                                             "L DIALOG 0,0,1,1\nBEGIN\nEND\n"
                                             "LANGUAGE LANG_CHINESE, SUBLANG_CHINESE_TRADITIONAL\n"
                                             "L DIALOG 0,0,2,2\nBEGIN\nEND\n"
                                             "LANGUAGE 0x13, 1\n"
                                             "M DIALOG 0,0,3,3\nBEGIN\nEND\n")
                                         .resources);
    ASSERT_TRUE(QxRegisterResources(module, res.data(), res.size()));
    // In a classic template cx follows style (4 bytes), extended style (4), item count (2), x (2)
    // and y (2), which puts it at offset 14. The widths here fit in its low byte. If the lookup
    // failed, the data is empty and at() throws instead of reading outside it.
    auto width = [&](HRSRC found) { return data_of(module, found).at(14); }; // cx
    EXPECT_EQ(width(FindResourceA(module, "L", RT_DIALOG)), 2); // Chinese before English
    EXPECT_EQ(width(FindResourceExA(module, RT_DIALOG, "L", 0x0409)), 1);
    // FindResourceExA with an explicit language does not fall back to the languages that L does
    // have, unlike the plain lookup of M below.
    EXPECT_EQ(FindResourceExA(module, RT_DIALOG, "L", 0x0407), nullptr);
    EXPECT_EQ(width(FindResourceA(module, "M", RT_DIALOG)), 3); // any language at last
}

// Strings are stored in blocks of 16: id n is entry n % 16 of block n / 16 + 1. So 17 is entry 1
// of block 2, and 40 would be in block 3.
TEST(ResourceLookup, StringTableEntries) {
    const HMODULE module = registered_fixture();
    EXPECT_EQ(resource_string(module, 1), std::optional<std::u16string>(u"one"));
    EXPECT_EQ(resource_string(module, 17), std::optional<std::u16string>(u"seventeen"));
    EXPECT_EQ(resource_string(module, 18), std::optional<std::u16string>(u"穹鍵"));
    EXPECT_FALSE(resource_string(module, 2));  // an empty entry of a present block
    EXPECT_FALSE(resource_string(module, 40)); // no block
    const HMODULE broken = fresh_module();
    auto res = qxrc::write_res(compile("STRINGTABLE\nBEGIN\n 5 \"x\"\nEND\n").resources);
    // The image opens with a 32-byte empty entry, followed by the 32-byte header of the string
    // block. Entries 0 to 4 are empty and take a 2-byte length each, so the length of entry 5 is
    // at offset 10 of the data.
    res[32 + 32 + 10] = 0xFF; // entry 5 claims 255 units
    // Registration still succeeds, since the entry sizes in the image are intact. The bad length
    // is inside the block and has to be caught when the string is read.
    ASSERT_TRUE(QxRegisterResources(broken, res.data(), res.size()));
    EXPECT_FALSE(resource_string(broken, 5));
}

TEST(ResourceLookup, MalformedImagesAreRefusedWithoutReadingOutside) {
    const auto &res = fixture_res();
    // Every prefix parses only when it ends where an entry's data ends (padded or not).
    std::vector<size_t> boundaries;
    // Walks the entries by their own sizes. Data ending at 66 is padded to 68, so 66, 67 and 68
    // are recorded; data ending at 64 needs no padding and records 64 alone.
    for (size_t at = 0; at < res.size();) {
        const uint32_t data_size = read_u32(res, at);
        const uint32_t header_size = read_u32(res, at + 4);
        const size_t end = at + header_size + data_size;
        at = (end + 3) & ~size_t{3};
        for (size_t padded = end; padded <= at; ++padded)
            boundaries.push_back(padded);
    }
    for (size_t length = 0; length < res.size(); ++length) {
        // A separate vector of exactly this length, so that reading past the end leaves the
        // allocation instead of landing in the rest of the image.
        const std::vector<uint8_t> prefix(res.begin(),
                                          res.begin() + static_cast<std::ptrdiff_t>(length));
        // An empty image counts as valid and holds no entries. The walk above does not record 0,
        // so it is allowed for here.
        const bool boundary = length == 0 || std::find(boundaries.begin(), boundaries.end(),
                                                       length) != boundaries.end();
        EXPECT_EQ(res_parse(prefix).has_value(), boundary) << length;
    }
    struct Corruption {
        const char *what;
        size_t offset;
        uint32_t value;
    };
    // Offsets 32 and 36 are the data size and header size of the second entry, the first one after
    // the 32-byte empty entry. A header size of 24 is used up by the two sizes (8 bytes) and the
    // fixed fields at its end (16), leaving no room for type and name.
    const Corruption corruptions[] = {
        {"data size past the end", 32, 0x7FFFFFF0},
        {"header size past the end", 36, 0x7FFFFFF0},
        {"header too small", 36, 8},
        {"name runs past its header", 36, 24},
    };
    for (const auto &c : corruptions) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = res;
        // Sizes in a .res image are little-endian, so the low byte goes first.
        for (int i = 0; i < 4; ++i)
            bad[c.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(c.value >> (8 * i));
        EXPECT_FALSE(res_parse(bad).has_value());
    }
    std::vector<uint8_t> bad = res;
    // Sets the low byte of the second entry's header size. Registration has to fail as a whole:
    // the lookup that follows shows that nothing from the image was kept.
    bad[36] = 0xF0;
    const HMODULE module = fresh_module();
    EXPECT_FALSE(QxRegisterResources(module, bad.data(), bad.size()));
    EXPECT_EQ(FindResourceA(module, "SetupBox", RT_DIALOG), nullptr);
    EXPECT_FALSE(QxRegisterResources(module, nullptr, 4));
}

TEST(DialogTemplate, ReadsTheSettingsDialogWithTextInUtf8AndBig5) {
    const auto parsed =
        dialog_template_parse(compiled_data(5, qxrc::NameOrOrdinal::of(u"SETUPBOX")));
    ASSERT_TRUE(parsed);
    EXPECT_FALSE(parsed->extended);
    // The 0x40 bit in this style is DS_SETFONT, which says that a point size and face name follow
    // the caption. The font checks below depend on it.
    EXPECT_EQ(parsed->style, 0x80C800C0u);
    EXPECT_EQ(std::vector<int>({parsed->x, parsed->y, parsed->cx, parsed->cy}),
              std::vector<int>({60, 63, 197, 113}));
    EXPECT_EQ(parsed->caption.utf8, "練習設定");
    // Text is kept in two forms, UTF-8 and code page 950; the second must equal a conversion of
    // the first.
    EXPECT_EQ(parsed->caption.cp950, qx::kernel::utf8_to_cp950("練習設定"));
    EXPECT_TRUE(parsed->has_font);
    EXPECT_EQ(parsed->point_size, 12);
    EXPECT_EQ(parsed->face.utf8, "System");
    EXPECT_TRUE(parsed->menu.name.empty() && !parsed->menu.is_ordinal);
    ASSERT_EQ(parsed->items.size(), 13u);
    const auto &file = parsed->items[0];
    EXPECT_EQ(dialog_item_class_name(file), "Edit");
    EXPECT_EQ(file.id, 1001u);
    EXPECT_EQ(file.style, 0x50810080u);
    EXPECT_EQ(std::vector<int>({file.x, file.y, file.cx, file.cy}),
              std::vector<int>({45, 15, 133, 12}));
    EXPECT_EQ(parsed->items[1].text.cp950, qx::kernel::utf8_to_cp950("出題方式"));
    EXPECT_EQ(dialog_item_class_name(parsed->items[1]), "Button");
    EXPECT_EQ(dialog_item_class_name(parsed->items[10]), "ScrollBar");
    EXPECT_EQ(parsed->items[12].text.utf8, "題庫");
    EXPECT_EQ(parsed->items[2].id, 1003u);
}

TEST(DialogTemplate, FoundByTheNameDialogBoxParamTakes) {
    const HMODULE module = registered_fixture();
    // "Setup" and "SetupBox" are different dialogs, with 6 and 13 items, so the whole name has to
    // match and not just its start.
    const auto setup = dialog_template_find(module, "Setup");
    ASSERT_TRUE(setup);
    EXPECT_EQ(setup->caption.utf8, "穹鍵CAI 安裝設定");
    EXPECT_EQ(setup->items.size(), 6u);
    EXPECT_TRUE(dialog_template_find(module, "install"));
    EXPECT_FALSE(dialog_template_find(module, "ICON")); // a group icon, not a dialog
    EXPECT_FALSE(dialog_template_find(module, nullptr));
    EXPECT_FALSE(dialog_template_find(fresh_module(), "Setup"));
}

TEST(DialogTemplate, ReadsExtendedTemplatesAndIconControls) {
    const auto wide = dialog_template_parse(compiled_data(5, qxrc::NameOrOrdinal::of(u"WIDE")));
    ASSERT_TRUE(wide);
    EXPECT_TRUE(wide->extended);
    EXPECT_EQ(wide->help_id, 99u);
    EXPECT_EQ(wide->exstyle, 0x08u);
    EXPECT_EQ(wide->weight, 700);
    EXPECT_TRUE(wide->italic);
    EXPECT_EQ(wide->charset, 136);
    EXPECT_EQ(wide->face.utf8, "細明體");
    ASSERT_EQ(wide->items.size(), 2u);
    // 70000 does not fit in the 16-bit id of a classic item; extended templates store ids in 32
    // bits.
    EXPECT_EQ(wide->items[0].id, 70000u);
    EXPECT_EQ(wide->items[0].help_id, 77u);
    EXPECT_EQ(wide->items[0].exstyle, 0x00020000u);
    EXPECT_EQ(wide->items[1].text.utf8, "a \"quoted\" word\tand a tab");

    const auto comment =
        dialog_template_parse(compiled_data(5, qxrc::NameOrOrdinal::of(u"COMMENT")));
    ASSERT_TRUE(comment);
    // Without a font the items follow the caption directly, a layout that the other dialogs read
    // here do not exercise.
    EXPECT_FALSE(comment->has_font);
    // A control's text can be a resource number instead of a string, as when an icon control names
    // its icon. The number is kept in text_ordinal, while the next item names its icon by text.
    EXPECT_EQ(comment->items.at(4).text_ordinal, std::optional<uint16_t>(7));
    EXPECT_EQ(comment->items.at(5).text.utf8, "APP");
    EXPECT_EQ(comment->items.at(6).id, 1u);
}

TEST(DialogTemplate, CreationDataAndNamedClassesAndEveryTruncationRefused) {
    // A hand-made template: one item of class "MyClass" with three bytes of creation data.
    std::string t;
    // The style leaves out the DS_SETFONT bit, so no font fields may follow the caption.
    put32(t, 0x80000000);
    put32(t, 0);
    put16(t, 1);
    for (int i = 0; i < 4; ++i)
        put16(t, 1);
    // 0xFFFF announces that the next word is an ordinal, not the first character of a name.
    put16(t, 0xFFFF);
    put16(t, 9); // menu 9
    // An empty class name, which selects the standard dialog class.
    put16(t, 0);
    put16(t, 'C');
    put16(t, 0); // caption "C"
    // Items start on a 4-byte boundary. The header so far is 18 bytes, plus 4 for the menu, 2 for
    // the class and 4 for the caption, making 28, so no padding is added unless the fields above
    // change.
    while (t.size() % 4)
        t += '\0';
    put32(t, 0x50000000);
    put32(t, 0);
    for (int i = 0; i < 4; ++i)
        put16(t, 2);
    put16(t, 42);
    for (const char c : std::string("MyClass"))
        put16(t, static_cast<uint16_t>(c));
    put16(t, 0);
    put16(t, 0); // no text
    // The count covers the creation data that follows, not the count word itself. The template
    // ends right after these bytes, with no padding.
    put16(t, 3);
    t += "xyz";
    const std::vector<uint8_t> bytes(t.begin(), t.end());
    const auto parsed = dialog_template_parse(bytes);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->menu.ordinal, 9);
    EXPECT_TRUE(parsed->menu.is_ordinal);
    EXPECT_EQ(parsed->caption.utf8, "C");
    ASSERT_EQ(parsed->items.size(), 1u);
    EXPECT_EQ(dialog_item_class_name(parsed->items[0]), "MyClass");
    EXPECT_EQ(parsed->items[0].creation_data, std::vector<uint8_t>({'x', 'y', 'z'}));

    // Between them these templates cover the classic and extended layouts, with and without a
    // font. Cutting off even the last byte must be refused.
    for (const auto *name : {u"SETUPBOX", u"WIDE", u"COMMENT", u"INSTALL"}) {
        const auto data = compiled_data(5, qxrc::NameOrOrdinal::of(name));
        for (size_t length = 0; length < data.size(); ++length)
            EXPECT_FALSE(dialog_template_parse(data.first(length))) << length;
    }
    // The bytes past the cut are still in memory, so a parser that ignored the span's length would
    // return a template and fail here.
    for (size_t length = 0; length < bytes.size(); ++length)
        EXPECT_FALSE(dialog_template_parse(std::span(bytes).first(length))) << length;
}

TEST(IconImages, GroupsChooseTheBestSize) {
    const auto group = icon_group_parse(compiled_data(14, qxrc::NameOrOrdinal::of(u"ICON")), false);
    ASSERT_TRUE(group);
    ASSERT_EQ(group->size(), 2u);
    EXPECT_EQ((*group)[0].width, 32);
    // sample_icon writes a bit count of 0 in this image's .ico entry, so the 4 cannot have been
    // copied from there.
    EXPECT_EQ((*group)[0].bit_count, 4);
    EXPECT_EQ((*group)[1].id, 2);
    struct Case {
        int cx, cy;
        size_t chosen;
    };
    // A size of 0 picks the 32x32 image. With no exact match the nearer size wins: 20 is 4 away
    // from 16 but 12 away from 32, and 48 is nearer to 32.
    for (const Case c :
         {Case{0, 0, 0}, Case{32, 32, 0}, Case{16, 16, 1}, Case{20, 20, 1}, Case{48, 48, 0}})
        EXPECT_EQ(icon_group_choose(*group, c.cx, c.cy), c.chosen) << c.cx;
    // Three entries of one size with bit counts 4, 8 and 4, so the size cannot decide and the
    // colour depth has to.
    std::vector<IconGroupEntry> same_size = {
        {32, 32, 16, 1, 4, 0, 1}, {32, 32, 0, 1, 8, 0, 2}, {32, 32, 0, 1, 4, 0, 3}};
    EXPECT_EQ(icon_group_choose(same_size, 32, 32), 1u); // deepest colour

    // The group's type word tells icons from cursors, so the same bytes must be refused when read
    // as a cursor group.
    EXPECT_FALSE(icon_group_parse(compiled_data(14, qxrc::NameOrOrdinal::of(u"ICON")), true));
    const auto cursor_group =
        icon_group_parse(compiled_data(12, qxrc::NameOrOrdinal::of(u"HAND")), true);
    ASSERT_TRUE(cursor_group);
    // The height is that of the visible image; the header in the DIB holds 64, because it counts
    // the colour rows and the mask rows together.
    EXPECT_EQ((*cursor_group)[0].height, 32);
    // The header announces two entries, but just three bytes follow it.
    EXPECT_FALSE(icon_group_parse(std::vector<uint8_t>{0, 0, 1, 0, 2, 0, 1, 2, 3}, false));
}

TEST(IconImages, DecodesIconsAndCursorsToPixelsAndMask) {
    const HMODULE module = registered_fixture();
    const auto large = icon_load(module, {false, 0, u"ICON"}, false, 32, 32);
    ASSERT_TRUE(large);
    EXPECT_EQ(large->width, 32);
    EXPECT_EQ(large->height, 32);
    EXPECT_EQ(large->bit_count, 4);
    // The steps sample the image without missing the masked part: x reaches 30, the first masked
    // column.
    for (int y = 0; y < 32; y += 5) {
        for (int x = 0; x < 32; x += 3) {
            const uint32_t pixel = large->color[static_cast<size_t>(y * 32 + x)];
            // The palette stores colour i as blue 3i, green 2i and red i, which read as 0xRRGGBB
            // is i * 0x010203.
            EXPECT_EQ(pixel & 0xFFFFFF, static_cast<uint32_t>((x + y) % 16) * 0x010203u)
                << x << "," << y;
            EXPECT_EQ(large->mask[static_cast<size_t>(y * 32 + x)], x >= 30 ? 1 : 0);
            // A 4-bit image has no alpha of its own, so it is derived from the mask: 0 where
            // masked, 0xFF elsewhere.
            EXPECT_EQ(pixel >> 24, x >= 30 ? 0u : 0xFFu);
        }
    }
    // Group 7 is found by number, and the 16x16 request selects its second, 8-bit image.
    const auto small = icon_load(module, {true, 7, {}}, false, 16, 16);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->width, 16);
    EXPECT_EQ(small->mask[3], 1); // top row masked
    EXPECT_EQ(small->mask[16 + 3], 0);
    // Pixel (4, 5) has colour index 4 * 10 = 40, whose palette entry is 0x285078.
    EXPECT_EQ(small->color[16 * 5 + 4] & 0xFFFFFF, (40u * 0x00010203u) & 0xFFFFFF);

    const auto cursor = icon_load(module, {false, 0, u"HAND"}, true, 0, 0);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->hotspot.x, 5);
    EXPECT_EQ(cursor->hotspot.y, 7);
    // This pixel is masked as well, as checked below, yet its colour is kept. The alpha byte is
    // left out of the comparison.
    EXPECT_EQ(cursor->color[1 * 32 + 2] & 0xFFFFFF, 0x010203u); // (2 ^ 1) & 1 = 1
    EXPECT_EQ(cursor->color[2 * 32 + 2] & 0xFFFFFF, 0u);
    EXPECT_EQ(cursor->mask[1 * 32 + 2], 1); // x > y
    // The mirror position of the pixel above, at x 1 and y 2, is unmasked, so swapping rows and
    // columns would be noticed.
    EXPECT_EQ(cursor->mask[2 * 32 + 1], 0);
    EXPECT_FALSE(icon_load(module, {false, 0, u"NONE"}, false, 0, 0));
}

TEST(IconImages, ThirtyTwoBitAlphaAndMalformedImages) {
    const std::string argb = icon_dib(
        2, 2, 32, [](int x, int y) { return 0x80000000u | static_cast<uint32_t>(x + 2 * y); },
        [](int, int) { return false; });
    const std::vector<uint8_t> good(argb.begin(), argb.end());
    const auto image = icon_image_decode(good, false);
    ASSERT_TRUE(image);
    // The expected rows run from top to bottom although the DIB stores them bottom-up. The alpha
    // of 0x80 comes from the pixels and is not replaced by a value from the mask.
    EXPECT_EQ(image->color,
              std::vector<uint32_t>({0x80000000, 0x80000001, 0x80000002, 0x80000003}));
    // The image takes 40 + 16 + 8 = 64 bytes. Lengths 56 to 63 hold the whole colour data and lack
    // just part of the mask, and are refused too.
    for (size_t length = 0; length < good.size(); ++length)
        EXPECT_FALSE(icon_image_decode(std::span(good).first(length), false)) << length;

    struct Patch {
        const char *what;
        size_t offset;
        uint32_t value;
    };
    // The offsets fall in the BITMAPINFOHEADER: size at 0, width at 4, height at 8, bit count at
    // 14 and compression at 16. An odd height cannot be split into equal colour and mask halves,
    // and the huge width would overflow 32-bit stride arithmetic.
    for (const Patch p :
         {Patch{"16 bits", 14, 16}, Patch{"compressed", 16, 1}, Patch{"odd height", 8, 3},
          Patch{"no width", 4, 0}, Patch{"huge width", 4, 0x7FFFFFFF},
          Patch{"header size past the end", 0, 0x10000}}) {
        SCOPED_TRACE(p.what);
        std::vector<uint8_t> bad = good;
        // The bit count is a 16-bit field, so a four-byte write would run on into the compression
        // field.
        if (p.offset == 14) {
            bad[14] = static_cast<uint8_t>(p.value);
        } else {
            for (int i = 0; i < 4; ++i)
                bad[p.offset + static_cast<size_t>(i)] = static_cast<uint8_t>(p.value >> (8 * i));
        }
        EXPECT_FALSE(icon_image_decode(bad, false));
    }
    std::string four = icon_dib(
        4, 4, 4, [](int, int) { return 1u; }, [](int, int) { return false; });
    // Offset 32 of the header is the count of palette entries in use, and a 4-bit image can have
    // at most 16.
    four[32] = 17; // biClrUsed above 2^4
    EXPECT_FALSE(icon_image_decode(std::vector<uint8_t>(four.begin(), four.end()), false));
    // The zeros bring the data to 48 bytes, more than a 40-byte header, so it is not refused
    // merely for being shorter than one.
    const std::string png = "\x89PNG\r\n\x1A\n" + std::string(40, '\0');
    EXPECT_FALSE(icon_image_decode(std::vector<uint8_t>(png.begin(), png.end()), false));
}

} // namespace
