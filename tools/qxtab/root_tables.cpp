// root_tables.cpp - qx.tab and QXDRL.TAB to and from text.

#include "root_tables.h"

#include "big5.h"
#include "character_numbering.h"
#include "qxtab_layout.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

namespace qxtool {
namespace {

using qxtab::kMaxRoots;
using qxtab::kMaxSlots;
constexpr unsigned kMaxHintRecords = 16384;
constexpr unsigned kKeyRecordClass = 64;
constexpr const char *kKeyLabels = "1^2^3^4^5^6^7^8^9^0^1-2-3-4-5-6-7-8-9-0-1v2v3v4v5v6v7v8v9v0v";
// The same keys by the letters a QWERTY keyboard shows on them, full width in Big5:
// ＱＷＥＲＴＹＵＩＯＰ ＡＳＤＦＧＨＪＫＬ； ＺＸＣＶＢＮＭ，．／
constexpr std::string_view kKeyCaps =
    "\xa2\xdf\xa2\xe5\xa2\xd3\xa2\xe0\xa2\xe2\xa2\xe7\xa2\xe3\xa2\xd7\xa2\xdd\xa2\xde"
    "\xa2\xcf\xa2\xe1\xa2\xd2\xa2\xd4\xa2\xd5\xa2\xd6\xa2\xd8\xa2\xd9\xa2\xda\xa1\x46"
    "\xa2\xe8\xa2\xe6\xa2\xd1\xa2\xe4\xa2\xd0\xa2\xdc\xa2\xdb\xa1\x41\xa1\x44\xa1\xfe";

unsigned character_number(const std::string &file, int line, const Token &token) {
    unsigned lead = 0;
    unsigned trail = 0;
    big5_char_from_token(file, line, token, lead, trail);
    const unsigned number = ch2no(lead, trail);
    if (number == 0)
        fail(file, line,
             "'" + token.text + "' has no character number (outside the numbered Big5 blocks)");
    return number;
}

std::string character_of(unsigned number) {
    unsigned lead = 0;
    unsigned trail = 0;
    no2ch(number, lead, trail);
    return char_token(lead, trail);
}

unsigned root_by_name(const std::string &file, int line, const RootSet &roots,
                      const std::string &name) {
    const auto found = roots.by_name.find(name);
    if (found == roots.by_name.end())
        fail(file, line, "unknown root '" + name + "'");
    return found->second;
}

const std::string &name_of(const RootSet &names, unsigned root, const std::string &file) {
    if (root == 0 || root > names.roots.size())
        fail(file, 0,
             "root number " + std::to_string(root) + " has no name (the roots file lists " +
                 std::to_string(names.roots.size()) + ")");
    return names.roots[root - 1].name;
}

} // namespace

unsigned key_number(std::string_view name) {
    if (name.size() != 2)
        return 0;
    const std::string_view labels(kKeyLabels);
    for (unsigned k = 0; k < 30; ++k) {
        if (labels.substr(2 * k, 2) == name || kKeyCaps.substr(2 * k, 2) == name)
            return k + 1;
    }
    return 0;
}

std::string key_name(unsigned number) {
    return std::string(std::string_view(kKeyLabels).substr(2 * (number - 1), 2));
}

RootSet parse_roots(const std::string &file, const std::string &text) {
    RootSet set;
    for (const Line &line : parse_lines(file, text)) {
        if (line.tokens.size() != 3)
            fail(file, line.number, "a root line is: name key-name key-character");
        Root root;
        root.name = line.tokens[0].text;
        root.key_name = big5_from_raw(file, line.number, line.tokens[1].raw);
        if (root.key_name.size() != 2)
            fail(file, line.number, "key name '" + line.tokens[1].text + "' is not two bytes");
        const std::string key_char = big5_from_raw(file, line.number, line.tokens[2].raw);
        if (key_char.size() != 1)
            fail(file, line.number, "key character '" + line.tokens[2].text + "' is not one byte");
        root.key_char = key_char[0];
        if (!set.by_name.emplace(root.name, static_cast<unsigned>(set.roots.size() + 1)).second)
            fail(file, line.number, "root '" + root.name + "' is named twice");
        set.roots.push_back(root);
        if (set.roots.size() > kMaxRoots)
            fail(file, line.number, "more than " + std::to_string(kMaxRoots) + " roots");
    }
    if (set.roots.empty())
        fail(file, 0, "no roots");
    return set;
}

std::string format_roots(const RootSet &roots) {
    std::string out = "# root name, key name, key character (roots numbered from 1)\n";
    for (const Root &root : roots.roots)
        out += quote_token(root.name) + " " + quote_big5(root.key_name) + " " +
               quote_big5(std::string(1, root.key_char)) + "\n";
    return out;
}

RootSet numbered_roots(unsigned count) {
    RootSet set;
    for (unsigned r = 1; r <= count; ++r) {
        set.roots.push_back({"r" + std::to_string(r), "  ", ' '});
        set.by_name.emplace("r" + std::to_string(r), r);
    }
    return set;
}

RootTable parse_characters(const std::string &file, const std::string &text, const RootSet &roots) {
    RootTable table;
    table.roots = roots.roots;
    long slots = -1;
    long count = -1;
    unsigned most = 1;
    unsigned highest = 0;
    for (const Line &line : parse_lines(file, text)) {
        const Token &first = line.tokens[0];
        if (!first.quoted && (first.text == "slots" || first.text == "count")) {
            if (line.tokens.size() != 2)
                fail(file, line.number, first.text + " takes one number");
            if (first.text == "slots")
                slots = parse_number(file, line.number, line.tokens[1].text, 1, kMaxSlots);
            else
                count = parse_number(file, line.number, line.tokens[1].text, 0, 65535);
            continue;
        }
        const unsigned number = character_number(file, line.number, first);
        if (line.tokens.size() - 1 > kMaxSlots)
            fail(file, line.number, "more than five roots");
        std::vector<unsigned> entry;
        for (size_t i = 1; i < line.tokens.size(); ++i)
            entry.push_back(root_by_name(file, line.number, roots, line.tokens[i].text));
        if (!table.entries.emplace(number, entry).second)
            fail(file, line.number, "'" + first.text + "' is listed twice");
        most = std::max(most, static_cast<unsigned>(entry.size()));
        highest = std::max(highest, number);
    }
    table.slots = slots < 0 ? most : static_cast<unsigned>(slots);
    if (most > table.slots)
        fail(file, 0,
             "a character has " + std::to_string(most) + " roots but slots is " +
                 std::to_string(table.slots));
    table.count = count < 0 ? highest : static_cast<unsigned>(count);
    if (highest > table.count)
        fail(file, 0,
             "a character's number " + std::to_string(highest) + " lies above count " +
                 std::to_string(table.count));
    return table;
}

std::string format_characters(const RootTable &table, const RootSet &names) {
    std::ostringstream out;
    out << "# character, its roots by name\nslots " << table.slots << "\ncount " << table.count
        << "\n";
    for (const auto &[number, roots] : table.entries) {
        out << character_of(number);
        for (const unsigned root : roots)
            out << " " << quote_token(name_of(names, root, "roots"));
        out << "\n";
    }
    return out.str();
}

RootSet named_roots(const RootTable &table, const RootSet &names) {
    if (names.roots.size() < table.roots.size())
        fail("", 0,
             "the roots file names " + std::to_string(names.roots.size()) +
                 " roots, the table has " + std::to_string(table.roots.size()));
    RootSet set;
    for (size_t i = 0; i < table.roots.size(); ++i) {
        Root root = table.roots[i];
        root.name = names.roots[i].name;
        set.by_name.emplace(root.name, static_cast<unsigned>(i + 1));
        set.roots.push_back(root);
    }
    return set;
}

Bytes build_root_table(const RootTable &table) {
    const auto r = static_cast<unsigned>(table.roots.size());
    const unsigned width = qxtab::RootNumberWidth(r);
    const size_t entries_at = qxtab::KeyTablesEnd(r);
    if (r == 0 || r > kMaxRoots || entries_at > 65535)
        fail("", 0, "the table needs 1 to 511 roots");
    ByteWriter out;
    out.u16(table.slots);
    out.u16(r);
    out.u16(table.count);
    out.u16(static_cast<unsigned>(entries_at));
    out.u8(0); // root 0 has no key
    for (const Root &root : table.roots)
        out.u8(static_cast<unsigned char>(root.key_char));
    out.u16(qxtab::kBlankKeyName);
    for (const Root &root : table.roots)
        out.append(root.key_name);
    for (unsigned n = 1; n <= table.count; ++n) {
        const auto found = table.entries.find(n);
        for (unsigned slot = 0; slot < table.slots; ++slot) {
            const unsigned root = found != table.entries.end() && slot < found->second.size()
                                      ? found->second[slot]
                                      : 0;
            if (width == 1)
                out.u8(root);
            else
                out.u16(root);
        }
    }
    return out.bytes();
}

RootTable read_root_table(const std::string &file, const Bytes &bytes) {
    const ByteReader in(file, bytes);
    RootTable table;
    table.slots = in.u16(qxtab::kSlotsAt);
    const unsigned r = in.u16(qxtab::kRootsAt);
    table.count = in.u16(qxtab::kEntriesAt);
    const unsigned entries_at = in.u16(qxtab::kEntryTableAt);
    if (table.slots < 1 || table.slots > kMaxSlots)
        in.error("slots per entry is " + std::to_string(table.slots) + ", not 1 to 5");
    if (r < 1 || r > kMaxRoots)
        in.error("root count is " + std::to_string(r) + ", not 1 to 511");
    const unsigned width = qxtab::RootNumberWidth(r);
    if (entries_at < qxtab::KeyTablesEnd(r))
        in.error("the entry table at offset " + std::to_string(entries_at) +
                 " overlaps the key tables");
    for (unsigned root = 1; root <= r; ++root) {
        Root entry;
        entry.name = "r" + std::to_string(root);
        entry.key_char = static_cast<char>(in.u8(qxtab::KeyCharAt(root)));
        const auto name = in.span(qxtab::KeyNameAt(r, root), 2);
        entry.key_name.assign(name.begin(), name.end());
        table.roots.push_back(entry);
    }
    const size_t entry_size = table.slots * width;
    if (!in.contains(entries_at, table.count * entry_size))
        in.error(std::to_string(table.count) + " entries do not fit in the file");
    for (unsigned n = 1; n <= table.count; ++n) {
        const size_t at = qxtab::EntryAt(entries_at, table.slots, r, n);
        std::vector<unsigned> roots;
        bool ended = false;
        for (unsigned slot = 0; slot < table.slots; ++slot) {
            const unsigned root = width == 1 ? in.u8(at + slot) : in.u16(at + 2 * slot);
            if (root == 0) {
                ended = true;
                continue;
            }
            if (ended)
                in.error("the entry of character number " + std::to_string(n) +
                         " has a root after a zero");
            if (root > r)
                in.error("the entry of character number " + std::to_string(n) + " names root " +
                         std::to_string(root) + " of " + std::to_string(r));
            roots.push_back(root);
        }
        if (!roots.empty())
            table.entries.emplace(n, roots);
    }
    return table;
}

HintTable parse_hints(const std::string &file, const std::string &text, const RootSet &roots) {
    HintTable table;
    long count = -1;
    unsigned highest = 0;
    for (const Line &line : parse_lines(file, text)) {
        const Token &first = line.tokens[0];
        if (!first.quoted && first.text == "count") {
            if (line.tokens.size() != 2)
                fail(file, line.number, "count takes one number");
            count = parse_number(file, line.number, line.tokens[1].text, 0, kMaxHintRecords);
            continue;
        }
        if (line.tokens.size() < 2 || line.tokens.size() > 5)
            fail(file, line.number, "a hint line is: character class [item item item]");
        const unsigned number = character_number(file, line.number, first);
        if (number > kMaxHintRecords)
            fail(file, line.number,
                 "character number " + std::to_string(number) +
                     " lies beyond the 16384 records a hint table holds");
        HintRecord record;
        record.hint_class =
            static_cast<unsigned>(parse_number(file, line.number, line.tokens[1].text, 0, 255));
        for (size_t i = 2; i < line.tokens.size(); ++i) {
            const std::string &item = line.tokens[i].text;
            unsigned value = 0;
            if (record.hint_class == kKeyRecordClass) {
                value = key_number(item);
                if (value == 0)
                    fail(file, line.number, "'" + item + "' is no key name (1^ ... 0v)");
            } else {
                value = root_by_name(file, line.number, roots, item);
                if (value > 255)
                    fail(file, line.number,
                         "root '" + item + "' is number " + std::to_string(value) +
                             "; a hint holds roots 1 to 255");
            }
            record.items[i - 2] = value;
        }
        if (!table.records.emplace(number, record).second)
            fail(file, line.number, "'" + first.text + "' is listed twice");
        highest = std::max(highest, number);
    }
    table.count = count < 0 ? highest : static_cast<unsigned>(count);
    if (highest > table.count)
        fail(file, 0,
             "a character's number " + std::to_string(highest) + " lies above count " +
                 std::to_string(table.count));
    return table;
}

std::string format_hints(const HintTable &table, const RootSet &names) {
    std::ostringstream out;
    out << "# character, hint class, items (root names; key names for class 64)\ncount "
        << table.count << "\n";
    for (const auto &[number, record] : table.records) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02x", record.hint_class);
        out << character_of(number) << " " << hex;
        for (const unsigned item : record.items) {
            if (item == 0)
                break;
            if (record.hint_class == kKeyRecordClass)
                out << " " << key_name(item);
            else
                out << " " << quote_token(name_of(names, item, "roots"));
        }
        out << "\n";
    }
    return out.str();
}

Bytes build_hint_table(const HintTable &table) {
    ByteWriter out;
    for (unsigned n = 1; n <= table.count; ++n) {
        const auto found = table.records.find(n);
        const HintRecord record = found == table.records.end() ? HintRecord{} : found->second;
        for (const unsigned item : record.items)
            out.u8(item);
        out.u8(record.hint_class);
    }
    return out.bytes();
}

HintTable read_hint_table(const std::string &file, const Bytes &bytes) {
    const ByteReader in(file, bytes);
    if (bytes.size() % 4 != 0)
        in.error("length " + std::to_string(bytes.size()) +
                 " is not a whole number of 4-byte records");
    HintTable table;
    table.count = static_cast<unsigned>(bytes.size() / 4);
    if (table.count > kMaxHintRecords)
        in.error("more than 16384 records");
    for (unsigned n = 1; n <= table.count; ++n) {
        const size_t at = (n - 1) * 4;
        HintRecord record;
        record.hint_class = in.u8(at + 3);
        bool ended = false;
        bool any = record.hint_class != 0;
        for (unsigned i = 0; i < 3; ++i) {
            const unsigned item = in.u8(at + i);
            if (item == 0) {
                ended = true;
                continue;
            }
            if (ended)
                in.error("the record of character number " + std::to_string(n) +
                         " has an item after a zero");
            if (record.hint_class == kKeyRecordClass && item > 30)
                in.error("the record of character number " + std::to_string(n) + " names key " +
                         std::to_string(item) + " of 30");
            record.items[i] = item;
            any = true;
        }
        if (any)
            table.records.emplace(n, record);
    }
    return table;
}

CharacterUses count_character_uses(const std::string &file, const std::string &text) {
    CharacterUses uses;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const size_t tab = line.find('\t');
        if (tab == std::string::npos || tab == 0)
            continue;
        const size_t end = line.find('\t', tab + 1);
        const std::string digits =
            line.substr(tab + 1, end == std::string::npos ? end : end - tab - 1);
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos ||
            digits.size() > 15)
            continue;
        const unsigned long long count = std::stoull(digits);
        for (size_t at = 0; at < tab;) {
            const auto lead = static_cast<unsigned char>(line[at]);
            const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            if (at + length > tab)
                fail(file, 0, "a word ends inside a UTF-8 character: " + line);
            uses[line.substr(at, length)] += count;
            at += length;
        }
    }
    return uses;
}

namespace {

// An imported character's line of the hints file, its class by its code (see import_codes).
std::string hint_line(const std::string &ch, unsigned number, const std::vector<unsigned> &code,
                      unsigned hard, const RootSet &roots, const std::string &file, int line) {
    const auto root_name = [&](unsigned root) {
        return " " + quote_token(roots.roots[root - 1].name);
    };
    const bool has_hard = hard != 0 && std::find(code.begin(), code.end(), hard) != code.end();
    const auto length = static_cast<unsigned>(code.size());
    unsigned hint_class = 0;
    std::string items;
    if (number >= 13054) {
        hint_class = 0x50;
        items = root_name(code.front()) + (length > 1 ? root_name(code.back()) : "");
    } else if (length == 1) {
        hint_class = kKeyRecordClass;
        const unsigned key = key_number(roots.roots[code[0] - 1].key_name);
        if (key == 0)
            fail(file, line,
                 "root '" + roots.roots[code[0] - 1].name + "' lies on no key of the 30-key block");
        items = " " + key_name(key);
    } else if (length == 2) {
        items = root_name(code[0]) + root_name(code[1]);
    } else if (has_hard) {
        hint_class = 0x30;
        items = root_name(code.front()) + root_name(code.back());
    } else {
        hint_class = (number <= 5401 ? 0x10 : 0x20) + length;
        items = root_name(code.front()) + root_name(code.back());
    }
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02x", hint_class);
    return ch + " " + hex + items + "\n";
}

} // namespace

CodeImport import_codes(const std::vector<CodeFile> &files, const RootSet &roots,
                        const std::string &hard_root, unsigned practice,
                        const CharacterUses &uses) {
    const std::string first_file = files.empty() ? std::string() : files.front().name;
    std::vector<std::pair<std::string, std::string>>
        simple; // (code, character) of the frequent block
    std::map<char, unsigned> by_key;
    for (unsigned r = 1; r <= roots.roots.size(); ++r) {
        const char key = static_cast<char>(
            std::tolower(static_cast<unsigned char>(roots.roots[r - 1].key_char)));
        if (!by_key.emplace(key, r).second)
            fail(first_file, 0, "two roots share the key character '" + std::string(1, key) + "'");
    }
    const unsigned hard = hard_root.empty() ? 0 : root_by_name(first_file, 0, roots, hard_root);
    CodeImport result;
    std::set<unsigned> seen;
    std::ostringstream characters;
    std::ostringstream hints;
    characters << "# imported key sequences: character, its roots by name\n";
    hints << "# imported key sequences: character, hint class, items\n";
    for (const CodeFile &source : files) {
        for (const Line &line : parse_lines(source.name, source.text)) {
            const std::string &file = source.name;
            if (line.tokens.size() != 2)
                fail(file, line.number, "a code line is: character keys");
            unsigned lead = 0;
            unsigned trail = 0;
            std::string big5;
            try {
                big5 = big5_from_raw(file, line.number, line.tokens[0].raw);
            } catch (const InputError &) {
                ++result.skipped;
                continue;
            }
            if (big5.size() != 2) {
                ++result.skipped;
                continue;
            }
            lead = static_cast<unsigned char>(big5[0]);
            trail = static_cast<unsigned char>(big5[1]);
            const unsigned number = ch2no(lead, trail);
            std::vector<unsigned> code;
            const bool symbol = qxnumbering::IsSymbolNumber(number);
            bool known = number != 0 && (number <= qxnumbering::kLastCharacter || symbol);
            for (const char key : line.tokens[1].text) {
                const auto found =
                    by_key.find(static_cast<char>(std::tolower(static_cast<unsigned char>(key))));
                if (found == by_key.end())
                    known = false;
                else
                    code.push_back(found->second);
            }
            if (!known || code.empty() || code.size() > kMaxSlots) {
                ++result.skipped;
                continue;
            }
            if (!seen.insert(number).second)
                continue; // a later, alternative code of the same character
            ++result.imported;
            const std::string ch = char_token(lead, trail);
            if (number <= 5401 && ch.size() > 1 && ch[0] != '"') {
                std::string key(1, static_cast<char>('0' + code.size()));
                key += line.tokens[1].text;
                simple.emplace_back(key, ch);
            }
            characters << ch;
            for (const unsigned root : code)
                characters << " " << quote_token(roots.roots[root - 1].name);
            characters << "\n";
            if (symbol)
                continue; // beyond the hint table's records

            hints << hint_line(ch, number, code, hard, roots, file, line.number);
        }
    }
    result.characters = characters.str();
    result.hints = hints.str();
    if (practice > 0) {
        if (simple.size() < practice)
            fail(first_file, 0,
                 "only " + std::to_string(simple.size()) + " characters for a practice text of " +
                     std::to_string(practice));
        const auto used = [&uses](const std::string &ch) {
            const auto found = uses.find(ch);
            return found == uses.end() ? 0ULL : found->second;
        };
        std::stable_sort(simple.begin(), simple.end(), [&](const auto &a, const auto &b) {
            if (!uses.empty() && used(a.second) != used(b.second))
                return used(a.second) > used(b.second);
            return a.first < b.first;
        });
        for (unsigned i = 0; i < practice; ++i) {
            result.practice += simple[i].second;
            if (i % 20 == 19 || i + 1 == practice)
                result.practice += "\n";
        }
    }
    return result;
}

} // namespace qxtool
