// menu_text.cpp - the menu-file compiler and decompiler.

#include "menu_text.h"

#include "big5.h"

#include <array>
#include <optional>
#include <sstream>

namespace qxtool {
namespace {

constexpr size_t kMaxFile = 65535;
constexpr size_t kMaxCommand = 246; // the started command and its " /M:" tail share 256 bytes

using Box = std::array<unsigned, 4>;

struct Item {
    std::string label;
    std::string command;
};
struct Entry {
    Box box{};
    std::optional<std::string> title; // none: no text group
    std::vector<Item> items;
    int line = 0;
};
struct Menu {
    Box list{};
    Box title{};
    std::vector<Entry> entries;
};

std::string box_problem(const Box &box) {
    if (box[0] > box[2] || box[1] > box[3])
        return "box " + std::to_string(box[0]) + "," + std::to_string(box[1]) + "," +
               std::to_string(box[2]) + "," + std::to_string(box[3]) +
               " has its right or bottom edge before its left or top edge";
    return {};
}

Bytes encode(const std::string &file, const Menu &menu) {
    ByteWriter out;
    const auto n = static_cast<unsigned>(menu.entries.size());
    out.u16(n);
    auto put_box = [&](const Box &box) {
        for (const unsigned v : box)
            out.u16(v);
    };
    put_box(menu.list);
    put_box(menu.title);
    for (const Entry &entry : menu.entries)
        put_box(entry.box);
    const size_t offsets = out.size();
    for (unsigned i = 0; i < n; ++i)
        out.u16(0);
    for (unsigned i = 0; i < n; ++i) {
        const Entry &entry = menu.entries[i];
        if (!entry.title)
            continue;
        if (out.size() > 65535)
            fail(file, entry.line, "the entry's text group starts beyond 65535 bytes");
        out.put_u16(offsets + 2 * i, static_cast<unsigned>(out.size()));
        out.append(*entry.title);
        out.u8(0);
        for (const Item &item : entry.items) {
            out.append(item.label);
            out.u8(0);
            out.append(item.command);
            out.u8(0);
        }
        out.u8(0);
    }
    if (out.size() > kMaxFile)
        fail(file, 0, "the menu file is " + std::to_string(out.size()) + " bytes, more than 65535");
    return out.bytes();
}

} // namespace

Bytes assemble_menu(const std::string &file, const std::string &text) {
    Menu menu;
    bool have_list = false;
    bool have_title = false;
    for (const Line &line : parse_lines(file, text)) {
        const std::string word = line.tokens[0].quoted ? std::string() : line.tokens[0].text;
        auto need = [&](size_t count) {
            if (line.tokens.size() != count)
                fail(file, line.number,
                     "\"" + word + "\" takes " + std::to_string(count - 1) + " operands");
        };
        auto box = [&] {
            need(5);
            Box b{};
            for (size_t i = 0; i < 4; ++i)
                b[i] = static_cast<unsigned>(
                    parse_number(file, line.number, line.tokens[i + 1].text, 0, 65535));
            const std::string problem = box_problem(b);
            if (!problem.empty())
                fail(file, line.number, problem);
            return b;
        };
        auto text_of = [&](size_t i) {
            std::string big5 = big5_from_raw(file, line.number, line.tokens[i].raw);
            if (big5.find('\0') != std::string::npos)
                fail(file, line.number, "text may not hold a 0 byte");
            return big5;
        };
        if (word == "list") {
            if (have_list)
                fail(file, line.number, "a second list box");
            menu.list = box();
            have_list = true;
        } else if (word == "title" && line.tokens.size() == 5) {
            if (have_title)
                fail(file, line.number, "a second title box");
            menu.title = box();
            have_title = true;
        } else if (word == "entry") {
            Entry entry;
            entry.box = box();
            entry.line = line.number;
            menu.entries.push_back(entry);
        } else if (word == "title") {
            need(2);
            if (menu.entries.empty())
                fail(file, line.number,
                     "an entry's title before any entry (the title box takes four numbers)");
            if (menu.entries.back().title)
                fail(file, line.number, "the entry has a title already");
            if (!menu.entries.back().items.empty())
                fail(file, line.number, "an entry's title comes before its items");
            menu.entries.back().title = text_of(1);
        } else if (word == "item") {
            need(3);
            if (menu.entries.empty() || !menu.entries.back().title)
                fail(file, line.number, "an item needs an entry with a title above it");
            Item item{text_of(1), text_of(2)};
            if (item.label.empty())
                fail(file, line.number, "an empty label would end the entry's items");
            if (item.command.empty())
                fail(file, line.number, "the item has no command");
            if (item.command.size() > kMaxCommand)
                fail(file, line.number,
                     "the command has " + std::to_string(item.command.size()) +
                         " bytes; at most 246 leave room for the hand-back tail");
            menu.entries.back().items.push_back(item);
        } else {
            fail(file, line.number, "unknown line '" + line.tokens[0].text + "'");
        }
    }
    if (!have_list || !have_title)
        fail(file, 0, "the menu needs a list box and a title box");
    if (menu.entries.empty())
        fail(file, 0, "the menu has no entry");
    if (menu.entries.size() > 65535)
        fail(file, 0, "too many entries");
    return encode(file, menu);
}

std::string disassemble_menu(const std::string &file, const Bytes &bytes) {
    const ByteReader in(file, bytes);
    if (bytes.size() > kMaxFile)
        in.error("the menu file is " + std::to_string(bytes.size()) + " bytes, more than 65535");
    Menu menu;
    const unsigned n = in.u16(0);
    if (n == 0)
        in.error("the menu has no entry");
    auto box_at = [&](size_t at, const char *what) {
        Box b{in.u16(at), in.u16(at + 2), in.u16(at + 4), in.u16(at + 6)};
        const std::string problem = box_problem(b);
        if (!problem.empty())
            in.error(std::string(what) + ": " + problem);
        return b;
    };
    menu.list = box_at(2, "list box");
    menu.title = box_at(10, "title box");
    for (unsigned i = 0; i < n; ++i) {
        Entry entry;
        entry.box = box_at(18 + 8 * i, ("entry " + std::to_string(i)).c_str());
        const unsigned group = in.u16(18 + 8 * n + 2 * i);
        if (group != 0) {
            if (group < 18 + 10 * n || group >= bytes.size())
                in.error("entry " + std::to_string(i) + ": its text group offset " +
                         std::to_string(group) + " lies outside the text area");
            size_t at = group;
            entry.title = in.c_string(at);
            at += entry.title->size() + 1;
            while (true) {
                const std::string label = in.c_string(at);
                at += label.size() + 1;
                if (label.empty())
                    break;
                const std::string command = in.c_string(at);
                at += command.size() + 1;
                if (command.size() > kMaxCommand)
                    in.error("entry " + std::to_string(i) + ": command '" + command +
                             "' is longer than 246 bytes");
                if (command.empty())
                    in.error("entry " + std::to_string(i) + ": item '" + label +
                             "' has no command");
                entry.items.push_back({label, command});
            }
        }
        menu.entries.push_back(entry);
    }
    std::ostringstream out;
    auto box_text = [](const Box &b) {
        return std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]) +
               " " + std::to_string(b[3]);
    };
    out << "# menu file: boxes are left top right bottom\nlist " << box_text(menu.list)
        << "\ntitle " << box_text(menu.title) << "\n";
    for (const Entry &entry : menu.entries) {
        out << "\nentry " << box_text(entry.box) << "\n";
        if (!entry.title)
            continue;
        out << "  title " << quote_big5(*entry.title) << "\n";
        for (const Item &item : entry.items)
            out << "  item " << quote_big5(item.label) << " " << quote_big5(item.command) << "\n";
    }
    const std::string text = out.str();
    const Bytes again = assemble_menu(file, text);
    if (again != bytes) {
        size_t at = 0;
        while (at < again.size() && at < bytes.size() && again[at] == bytes[at])
            ++at;
        in.error("offset " + std::to_string(at) +
                 ": the layout differs from the one the compiler writes (shared, reordered or "
                 "padded text groups)");
    }
    return text;
}

} // namespace qxtool
