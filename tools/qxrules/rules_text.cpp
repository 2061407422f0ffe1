// rules_text.cpp - the rules compiler: the source read, each example's parts taken by the
// rules, the code held against the root table, the file written in Big5.

#include "rules_text.h"

#include "big5.h"
#include "root_tables.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace qxtool {
namespace {

std::string upper(std::string text) {
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Everything after the keyword, as written.
std::string rest_of(const Line &line) {
    std::string text;
    for (size_t i = 1; i < line.tokens.size(); ++i) {
        if (i > 1)
            text += ' ';
        text += line.tokens[i].text;
    }
    return text;
}

struct Compiler {
    const std::string &file;
    const std::map<unsigned, std::string> &codes;
    const std::string &keys;
    char hard;
    std::map<std::string, std::string> standins; // UTF-8 shape -> Big5
    std::vector<qxrules::Shapes> shapes;         // labels in UTF-8 while compiling
    std::vector<int> shape_lines;
    std::set<std::pair<char, std::string>> shown; // (key, shape) marked by an example
    RulesBuild build;
    std::string out;
    std::set<std::string> in_rule;

    std::string label(int line, const std::string &utf8) {
        const auto found = standins.find(utf8);
        return found != standins.end() ? found->second : big5_from_utf8(file, line, utf8);
    }

    void sequence_keys(int line, const std::string &shape, const std::string &sequence) {
        if (!qxrules::SequenceIsSound(sequence))
            fail(file, line,
                 "the sequence of " + shape + " is not key characters with paired braces");
        for (const char c : qxrules::Roots(sequence))
            if (keys.find(c) == std::string::npos)
                fail(file, line,
                     std::string("'") + c + "' in the sequence of " + shape +
                         " is no root's key character");
    }

    qxrules::Part part_of(int line, const Token &token) {
        std::string text = token.text;
        qxrules::Part part;
        if (!text.empty() && text[0] == '*') {
            part.shape = true;
            text.erase(0, 1);
        }
        const size_t colon = text.rfind(':');
        if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
            fail(file, line, "a part is SHAPE:SEQUENCE, not '" + token.text + "'");
        part.label = text.substr(0, colon);
        part.sequence = upper(text.substr(colon + 1));
        sequence_keys(line, part.label, part.sequence);
        if (part.shape && qxrules::Roots(part.sequence).size() != 1)
            fail(file, line, "the auxiliary shape " + part.label + " stands for one root");
        return part;
    }

    void example(const Line &line) {
        if (build.order.empty())
            fail(file, line.number, "an example before the first rule");
        if (line.tokens.size() < 3)
            fail(file, line.number, "an example needs a character and its parts");
        const std::string ch = line.tokens[1].text;
        unsigned lead = 0, trail = 0;
        big5_char_from_token(file, line.number, line.tokens[1], lead, trail);
        if (!in_rule.insert(ch).second)
            fail(file, line.number, ch + " is an example of this rule twice");
        qxrules::Example ex;
        ex.ch = std::string{static_cast<char>(lead), static_cast<char>(trail)};
        for (size_t i = 2; i < line.tokens.size(); ++i) {
            const std::string &t = line.tokens[i].text;
            if (t == "!overlap")
                ex.flags += qxrules::kFlagOverlap;
            else if (t == "!glyph")
                ex.flags += qxrules::kFlagGlyph;
            else if (!t.empty() && t[0] == '!')
                fail(file, line.number, "unknown mark " + t + " (!overlap, !glyph)");
            else
                ex.parts.push_back(part_of(line.number, line.tokens[i]));
        }
        if (ex.parts.empty())
            fail(file, line.number, ch + " has no parts");
        const qxrules::Taking taking = qxrules::TakeCodes(ex.parts);
        const auto found = codes.find(ch2no(lead, trail));
        if (found == codes.end())
            fail(file, line.number, ch + " is not in the root table");
        if (taking.code != found->second)
            fail(file, line.number,
                 ch + ": its parts give " + taking.code + ", the root table has " + found->second);
        ex.code = taking.code;
        bool hard_root = false;
        for (const qxrules::Part &p : ex.parts)
            hard_root = hard_root || (hard != 0 && p.sequence.find(hard) != std::string::npos);
        if (hard_root)
            ex.flags.insert(ex.flags.begin(), qxrules::kFlagHard);
        if (taking.enclosureUsed)
            ex.flags += qxrules::kFlagEnclosure;
        ++build.examples;
        ++build.counts[build.order.back()];
        if (hard_root || ex.Has(qxrules::kFlagOverlap) || ex.Has(qxrules::kFlagGlyph))
            ++build.exceptions;
        out += "example " + ex.ch + " " + ex.code + " " + (ex.flags.empty() ? "-" : ex.flags);
        for (size_t i = 0; i < ex.parts.size(); ++i) {
            qxrules::Part &p = ex.parts[i];
            if (p.shape)
                shown.insert({qxrules::Roots(p.sequence)[0], p.label});
            std::string taken;
            for (size_t k = 0; k < taking.from.size(); ++k)
                if (taking.from[k] == static_cast<int>(i))
                    taken += taking.code[k];
            out += " " + label(line.number, p.label) + ":" + p.sequence + ":" +
                   static_cast<char>(qxrules::RoleOf(i, ex.parts.size())) + (p.shape ? "*" : "") +
                   ":" + (taken.empty() ? "-" : taken);
        }
        out += "\n";
    }

    void run(const std::string &text) {
        out = std::string(qxrules::kMagic) + "\n";
        for (const Line &line : parse_lines(file, text)) {
            const std::string &word = line.tokens[0].text;
            if (word == "standin") {
                if (line.tokens.size() != 3)
                    fail(file, line.number, "standin needs a shape and its Big5 character");
                unsigned lead = 0, trail = 0;
                big5_char_from_token(file, line.number, line.tokens[2], lead, trail);
                standins[line.tokens[1].text] =
                    std::string{static_cast<char>(lead), static_cast<char>(trail)};
            } else if (word == "shapes") {
                if (line.tokens.size() < 3 || line.tokens[1].text.size() != 1)
                    fail(file, line.number, "shapes needs a key character and its shapes");
                qxrules::Shapes s;
                s.key = static_cast<char>(
                    std::toupper(static_cast<unsigned char>(line.tokens[1].text[0])));
                if (keys.find(s.key) == std::string::npos)
                    fail(file, line.number, line.tokens[1].text + " is no root's key character");
                for (size_t i = 2; i < line.tokens.size(); ++i)
                    s.labels.push_back(line.tokens[i].text);
                shapes.push_back(s);
                shape_lines.push_back(line.number);
            } else if (word == "rule") {
                if (line.tokens.size() != 3)
                    fail(file, line.number, "a rule needs an id and a name");
                const std::string &id = line.tokens[1].text;
                if (id.empty() || !std::all_of(id.begin(), id.end(), [](char c) {
                        return std::isalnum(static_cast<unsigned char>(c)) != 0;
                    }))
                    fail(file, line.number, "a rule's id is ASCII letters and digits");
                if (std::find(build.order.begin(), build.order.end(), id) != build.order.end())
                    fail(file, line.number, "rule " + id + " comes twice");
                build.order.push_back(id);
                build.counts[id] = 0;
                in_rule.clear();
                out += "rule " + id + " " + big5_from_utf8(file, line.number, line.tokens[2].text) +
                       "\n";
            } else if (word == "title" || word == "page") {
                if (build.order.empty())
                    fail(file, line.number, word + " before the first rule");
                out += word;
                const std::string value = rest_of(line);
                if (!value.empty())
                    out += " " + big5_from_utf8(file, line.number, value);
                out += "\n";
            } else if (word == "example") {
                example(line);
            } else {
                fail(file, line.number, "unknown record '" + word + "'");
            }
        }
        for (size_t i = 0; i < shapes.size(); ++i) {
            out += std::string("shapes ") + shapes[i].key;
            for (const std::string &shape : shapes[i].labels) {
                if (shown.count({shapes[i].key, shape}) == 0)
                    fail(file, shape_lines[i],
                         "the shape " + shape + " of " + shapes[i].key +
                             " has no example that marks it");
                out += " " + label(shape_lines[i], shape);
            }
            out += "\n";
        }
        for (const std::string &id : build.order)
            if (build.counts[id] == 0)
                fail(file, 0, "rule " + id + " has no example");
        build.file = out;
    }
};

} // namespace

RulesBuild build_rules(const std::string &file, const std::string &text,
                       const std::map<unsigned, std::string> &codes, const std::string &keys,
                       char hard) {
    Compiler compiler{file, codes, keys, hard, {}, {}, {}, {}, {}, {}, {}};
    compiler.run(text);
    return compiler.build;
}

std::map<unsigned, std::string> table_codes(const std::string &file, const Bytes &bytes,
                                            std::string *keys) {
    return table_codes(read_root_table(file, bytes), keys);
}

std::map<unsigned, std::string> table_codes(const RootTable &table, std::string *keys) {
    keys->clear();
    for (const Root &root : table.roots)
        keys->push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(root.key_char))));
    std::map<unsigned, std::string> codes;
    for (const auto &[number, roots] : table.entries) {
        std::string code;
        for (const unsigned r : roots)
            if (r >= 1 && r <= keys->size())
                code += (*keys)[r - 1];
        codes[number] = code;
    }
    return codes;
}

std::vector<std::string> check_rules_against(const qxrules::RulesFile &file,
                                             const std::map<unsigned, std::string> &codes) {
    std::vector<std::string> problems;
    for (const qxrules::Rule &rule : file.rules)
        for (const qxrules::Example &ex : rule.examples) {
            const std::string name = "rule " + rule.id + ", " + quote_big5(ex.ch) + ": ";
            if (const std::string problem = qxrules::CheckExample(ex); !problem.empty())
                problems.push_back(name + problem);
            const auto found = codes.find(
                ch2no(static_cast<unsigned char>(ex.ch[0]), static_cast<unsigned char>(ex.ch[1])));
            if (found == codes.end())
                problems.push_back(name + "not in the root table");
            else if (found->second != ex.code)
                problems.push_back(name + "its code is " + ex.code + ", the root table has " +
                                   found->second);
        }
    return problems;
}

} // namespace qxtool
