// input_method_codes.cpp - a root table's codes against the codes input methods accept.

#include "input_method_codes.h"

#include "big5.h"

#include <cctype>
#include <sstream>

namespace qxtool {
namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    for (char &c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The first two fields of a line split at blanks and tabs.
bool split_pair(std::string_view line, std::string_view &first, std::string_view &second) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    size_t at = 0;
    const auto field = [&](std::string_view &out) {
        while (at < line.size() && blank(line[at]))
            ++at;
        const size_t start = at;
        while (at < line.size() && !blank(line[at]))
            ++at;
        out = line.substr(start, at - start);
        return !out.empty();
    };
    return field(first) && field(second);
}

} // namespace

InputMethodCodes parse_input_method_codes(const std::string &name, std::string_view text) {
    InputMethodCodes codes;
    codes.name = name;
    int number = 0;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++number;
        std::string_view character;
        std::string_view keys;
        if (!split_pair(line, character, keys))
            continue;
        std::string big5;
        try {
            big5 = big5_from_utf8(name, number, character);
        } catch (const InputError &) {
            continue; // no Big5 form: nothing the pack could teach
        }
        if (big5.size() == 2)
            codes.keys[big5].insert(lower(keys));
    }
    return codes;
}

CodeCheck check_codes(const RootTable &table, const std::vector<InputMethodCodes> &methods) {
    CodeCheck check;
    for (const InputMethodCodes &method : methods)
        check.listed[method.name] = 0;
    for (const auto &[number, roots] : table.entries) {
        if (roots.empty())
            continue;
        ++check.characters;
        std::string taught;
        for (const unsigned root : roots)
            taught += static_cast<char>(
                std::tolower(static_cast<unsigned char>(table.roots[root - 1].key_char)));
        unsigned lead = 0;
        unsigned trail = 0;
        no2ch(number, lead, trail);
        const std::string big5{static_cast<char>(lead), static_cast<char>(trail)};
        for (const InputMethodCodes &method : methods) {
            const auto found = method.keys.find(big5);
            if (found == method.keys.end())
                continue;
            ++check.listed[method.name];
            if (found->second.count(taught) == 0)
                check.refused.push_back({char_token(lead, trail),
                                         taught,
                                         method.name,
                                         {found->second.begin(), found->second.end()}});
        }
    }
    return check;
}

std::string format_code_check(const CodeCheck &check) {
    std::ostringstream out;
    for (const auto &[method, listed] : check.listed) {
        unsigned refused = 0;
        for (const RefusedCode &code : check.refused)
            refused += code.method == method ? 1 : 0;
        out << method << ": " << listed << " of the table's " << check.characters
            << " characters listed, " << refused << " taught under keys it refuses\n";
    }
    for (const RefusedCode &code : check.refused) {
        out << code.character << " " << code.taught << ": " << code.method << " takes";
        for (const std::string &keys : code.accepted)
            out << " " << keys;
        out << "\n";
    }
    return out.str();
}

} // namespace qxtool
