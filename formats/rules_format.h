// rules_format.h - the rules file RULES.DAT: the rules of taking a character apart, each with
// its page and its example characters, and the one function that turns an example's parts into
// its code. Header only (C++); read by the rules lesson and qxcheck, written by qxrules.
//
// The file is Big5 text, one record a line (LF or CR LF), fields separated by one blank:
//   QXRULES 1                       the first line
//   rule ID NAME                    a rule: its ASCII id and its Big5 name (the rule "quick" is
//                                     asked by its examples' quick codes); what follows is its
//   title TEXT                        heading,
//   page TEXT                         one line of its page each ("page" alone: an empty line),
//   example CHAR CODE FLAGS PART...   and its example characters, in teaching order
//   shapes KEY SHAPE...             the auxiliary shapes a root's key stands for (Big5 labels)
// CHAR is one Big5 character; CODE its key characters as the root table gives them; FLAGS "-"
// or letters of kFlag*; each PART is LABEL:SEQUENCE:ROLE:TAKEN, where LABEL names the part
// (Big5), SEQUENCE is the part's own full root sequence (key characters; "{...}" holds the roots
// the key before it encloses), ROLE is w (the whole, one connected shape), h (the head) or b
// (the body), followed by "*" when the part is an auxiliary shape of its root, and TAKEN the
// codes the part gives ("-" for none).
//
// The rules of taking (TakeCodes):
//   one part, a connected shape: up to four codes, first, second, third and last;
//   more parts: the first is the head, at most two codes (first and last); the rest the body,
//     at most three: one part gives its first, second and last; of two or more, the body's own
//     head gives its first and last when it has two roots or more, and then the rest its last;
//     a body head of one root is followed by the rest's first and last;
//   whenever a part (or the rest of a body) gives fewer codes than its roots, the roots its
//     enclosing shapes enclose are left out first.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qxrules {

inline constexpr std::string_view kMagic = "QXRULES 1";
inline constexpr size_t kMaxCode = 5;

// Example flags.
inline constexpr char kFlagHard = 'x';      // a shape that is no roots: the hard key
inline constexpr char kFlagOverlap = 'o';   // an overlapping shape, its big root taken first
inline constexpr char kFlagGlyph = 'g';     // the code follows another glyph than the screen's
inline constexpr char kFlagEnclosure = 'e'; // an enclosing shape stood for what it encloses

enum class Role : char { whole = 'w', head = 'h', body = 'b' };

struct Part {
    std::string label;    // the part's name (Big5 in the file, UTF-8 in the source)
    std::string sequence; // its root sequence, with "{...}" for enclosed roots
    bool shape = false;   // an auxiliary shape of its root
    Role role = Role::whole;
    std::string taken; // the codes it gives
};

struct Example {
    std::string ch;   // the character (two Big5 bytes in the file)
    std::string code; // the key characters
    std::string flags;
    std::vector<Part> parts;
    bool Has(char flag) const { return flags.find(flag) != std::string::npos; }
};

struct Rule {
    std::string id;
    std::string name;
    std::string title;
    std::vector<std::string> page;
    std::vector<Example> examples;
};

struct Shapes {
    char key = 0;
    std::vector<std::string> labels;
};

struct RulesFile {
    std::vector<Rule> rules;
    std::vector<Shapes> shapes;
};

// The roots of a sequence, the enclosure marks removed.
inline std::string Roots(std::string_view sequence) {
    std::string roots;
    for (const char c : sequence)
        if (c != '{' && c != '}')
            roots += c;
    return roots;
}

// The roots left when the enclosed ones are left out.
inline std::string Unenclosed(std::string_view sequence) {
    std::string roots;
    int depth = 0;
    for (const char c : sequence) {
        if (c == '{')
            ++depth;
        else if (c == '}')
            depth = depth > 0 ? depth - 1 : 0;
        else if (depth == 0)
            roots += c;
    }
    return roots;
}

// Whether a sequence is well formed: key characters (printable ASCII but blank, braces and
// colon) with braces that pair, never empty, and an opening brace only after a key.
inline bool SequenceIsSound(std::string_view sequence) {
    int depth = 0;
    bool key = false;
    for (const char c : sequence) {
        if (c == '{') {
            if (!key)
                return false;
            ++depth;
            key = false;
        } else if (c == '}') {
            if (depth == 0 || !key)
                return false;
            --depth;
        } else if (c > ' ' && c < 0x7F && c != ':') {
            key = true;
        } else {
            return false;
        }
    }
    return depth == 0 && !Roots(sequence).empty();
}

// What a code computation gives: the code, and per code the part it comes from.
struct Taking {
    std::string code;
    std::vector<int> from; // part index of each code
    std::vector<int> at;   // the code's root in that part's roots (enclosure marks removed)
    bool enclosureUsed = false;
};

namespace detail {

struct Piece {
    std::string roots; // all roots, in order
    std::string outer; // the roots left when enclosed ones are left out
    std::vector<int> rootFrom, rootAt;
    std::vector<int> outerFrom, outerAt;
};

inline Piece PieceOf(const std::vector<Part> &parts, size_t first, size_t last) {
    Piece piece;
    for (size_t i = first; i < last; ++i) {
        int depth = 0;
        int at = 0;
        for (const char c : parts[i].sequence) {
            if (c == '{' || c == '}') {
                depth += c == '{' ? 1 : (depth > 0 ? -1 : 0);
                continue;
            }
            piece.roots += c;
            piece.rootFrom.push_back(static_cast<int>(i));
            piece.rootAt.push_back(at);
            if (depth == 0) {
                piece.outer += c;
                piece.outerFrom.push_back(static_cast<int>(i));
                piece.outerAt.push_back(at);
            }
            ++at;
        }
    }
    return piece;
}

// The roots a piece offers when it gives at most `most` codes: all when they fit; else, when
// enclosures are taken, the roots left without the enclosed ones.
inline void Offered(const Piece &piece, size_t most, bool enclosures, std::string *roots,
                    std::vector<int> *from, std::vector<int> *at) {
    if (piece.roots.size() <= most || !enclosures || piece.outer.empty()) {
        *roots = piece.roots;
        *from = piece.rootFrom;
        *at = piece.rootAt;
        return;
    }
    *roots = piece.outer;
    *from = piece.outerFrom;
    *at = piece.outerAt;
}

// Takes the codes at the given positions (negative counts from the end) of what a piece
// offers, all of them when they are no more than the positions.
inline void Take(const Piece &piece, std::initializer_list<int> positions, bool enclosures,
                 Taking *taking) {
    std::string roots;
    std::vector<int> from, at;
    Offered(piece, positions.size(), enclosures, &roots, &from, &at);
    if (roots.size() <= positions.size()) {
        taking->code += roots;
        taking->from.insert(taking->from.end(), from.begin(), from.end());
        taking->at.insert(taking->at.end(), at.begin(), at.end());
        return;
    }
    for (const int p : positions) {
        const size_t k = p >= 0 ? static_cast<size_t>(p) : roots.size() - static_cast<size_t>(-p);
        taking->code += roots[k];
        taking->from.push_back(from[k]);
        taking->at.push_back(at[k]);
    }
}

} // namespace detail

namespace detail {

inline Taking TakeWith(const std::vector<Part> &parts, bool enclosures) {
    using detail::PieceOf;
    using detail::Take;
    Taking taking;
    if (parts.empty())
        return taking;
    if (parts.size() == 1) {
        Take(PieceOf(parts, 0, 1), {0, 1, 2, -1}, enclosures, &taking);
        return taking;
    }
    Take(PieceOf(parts, 0, 1), {0, -1}, enclosures, &taking);
    if (parts.size() == 2) {
        Take(PieceOf(parts, 1, 2), {0, 1, -1}, enclosures, &taking);
        return taking;
    }
    const detail::Piece bodyHead = PieceOf(parts, 1, 2);
    const detail::Piece rest = PieceOf(parts, 2, parts.size());
    if (bodyHead.roots.size() >= 2) {
        Take(bodyHead, {0, -1}, enclosures, &taking);
        Take(rest, {-1}, enclosures, &taking);
    } else {
        Take(bodyHead, {0}, enclosures, &taking);
        Take(rest, {0, -1}, enclosures, &taking);
    }
    return taking;
}

} // namespace detail

// The code of a character from its parts in order, by the rules above; enclosureUsed when
// leaving out enclosed roots changed it. With enclosures false, enclosing shapes are never
// taken for what they enclose (the code a learner gets who forgets that rule).
inline Taking TakeCodes(const std::vector<Part> &parts, bool enclosures = true) {
    Taking taking = detail::TakeWith(parts, enclosures);
    taking.enclosureUsed = enclosures && detail::TakeWith(parts, false).code != taking.code;
    return taking;
}

// The roles of the parts: w for one part, else h for the first and b for the others.
inline Role RoleOf(size_t index, size_t count) {
    return count == 1 ? Role::whole : index == 0 ? Role::head : Role::body;
}

// The quick code: the first and the last code of the full one (one code stays as it is).
inline std::string QuickCode(std::string_view code) {
    if (code.size() <= 2)
        return std::string(code);
    return {code.front(), code.back()};
}

namespace detail {

inline std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t at = 0;
    while (at <= line.size()) {
        const size_t blank = line.find(' ', at);
        const size_t end = blank == std::string_view::npos ? line.size() : blank;
        fields.push_back(line.substr(at, end - at));
        if (blank == std::string_view::npos)
            break;
        at = blank + 1;
    }
    return fields;
}

// Splits "LABEL:SEQUENCE:ROLE:TAKEN". Big5 trail bytes are 0x40 or more, never the colon.
inline bool ParsePart(std::string_view text, Part *part) {
    std::string_view field[4];
    for (int i = 0; i < 4; ++i) {
        const size_t colon = text.find(':');
        if ((colon == std::string_view::npos) != (i == 3))
            return false;
        field[i] = text.substr(0, colon);
        text = colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    }
    if (field[0].empty() || !SequenceIsSound(field[1]) || field[2].empty() || field[2].size() > 2 ||
        field[3].empty())
        return false;
    const char role = field[2][0];
    if (role != 'w' && role != 'h' && role != 'b')
        return false;
    if (field[2].size() == 2 && field[2][1] != '*')
        return false;
    part->label = std::string(field[0]);
    part->sequence = std::string(field[1]);
    part->role = static_cast<Role>(role);
    part->shape = field[2].size() == 2;
    part->taken = field[3] == "-" ? std::string{} : std::string(field[3]);
    return true;
}

inline bool IsBig5Char(std::string_view text) {
    if (text.size() != 2)
        return false;
    const auto lead = static_cast<unsigned char>(text[0]);
    const auto trail = static_cast<unsigned char>(text[1]);
    return lead >= 0x81 && lead <= 0xFE &&
           ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
}

inline bool CodeIsSound(std::string_view code) {
    if (code.empty() || code.size() > kMaxCode)
        return false;
    for (const char c : code)
        if (c <= ' ' || c >= 0x7F || c == ':' || c == '{' || c == '}')
            return false;
    return true;
}

} // namespace detail

// Reads a rules file. On a fault, false with *error naming the line ("line 12: ...") and *file
// holding what was read before it.
inline bool ParseRules(std::string_view text, RulesFile *file, std::string *error) {
    *file = RulesFile{};
    size_t number = 0;
    auto fault = [&](const std::string &what) {
        *error = "line " + std::to_string(number) + ": " + what;
        return false;
    };
    bool first = true;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (first) {
            if (line != kMagic)
                return fault("the file does not open with \"QXRULES 1\"");
            first = false;
            continue;
        }
        if (line.empty())
            continue;
        const std::vector<std::string_view> f = detail::Fields(line);
        const std::string_view word = f[0];
        const std::string_view rest =
            line.size() > word.size() ? line.substr(word.size() + 1) : std::string_view{};
        if (word == "rule") {
            if (f.size() != 3 || f[1].empty() || f[2].empty())
                return fault("a rule needs an id and a name");
            Rule rule;
            rule.id = std::string(f[1]);
            rule.name = std::string(f[2]);
            for (const Rule &other : file->rules)
                if (other.id == rule.id)
                    return fault("rule " + rule.id + " comes twice");
            file->rules.push_back(std::move(rule));
        } else if (word == "title" || word == "page" || word == "example") {
            if (file->rules.empty())
                return fault(std::string(word) + " before the first rule");
            Rule &rule = file->rules.back();
            if (word == "title") {
                rule.title = std::string(rest);
            } else if (word == "page") {
                rule.page.emplace_back(rest);
            } else {
                if (f.size() < 5)
                    return fault("an example needs a character, a code, flags and parts");
                Example example;
                example.ch = std::string(f[1]);
                example.code = std::string(f[2]);
                example.flags = f[3] == "-" ? std::string{} : std::string(f[3]);
                if (!detail::IsBig5Char(example.ch))
                    return fault("an example's character is not one Big5 character");
                if (!detail::CodeIsSound(example.code))
                    return fault("the code of an example is not 1 to 5 key characters");
                for (const char flag : example.flags)
                    if (flag != kFlagHard && flag != kFlagOverlap && flag != kFlagGlyph &&
                        flag != kFlagEnclosure)
                        return fault(std::string("unknown flag '") + flag + "'");
                for (size_t i = 4; i < f.size(); ++i) {
                    Part part;
                    if (!detail::ParsePart(f[i], &part))
                        return fault("part " + std::to_string(i - 3) +
                                     " is not LABEL:SEQUENCE:ROLE:TAKEN");
                    example.parts.push_back(std::move(part));
                }
                rule.examples.push_back(std::move(example));
            }
        } else if (word == "shapes") {
            if (f.size() < 3 || f[1].size() != 1)
                return fault("shapes needs a key character and at least one shape");
            Shapes shapes;
            shapes.key = f[1][0];
            for (size_t i = 2; i < f.size(); ++i) {
                if (f[i].empty())
                    return fault("an empty shape");
                shapes.labels.emplace_back(f[i]);
            }
            file->shapes.push_back(std::move(shapes));
        } else {
            return fault("unknown record '" + std::string(word) + "'");
        }
    }
    if (first)
        return fault("the file is empty");
    return true;
}

// Whether an example is sound in itself: its parts' roles are those of their places, each
// part's taken codes are what TakeCodes gives it, and together they make the code. Empty when
// it is, else what is wrong.
inline std::string CheckExample(const Example &example) {
    const Taking taking = TakeCodes(example.parts);
    if (taking.code != example.code)
        return "its parts give " + taking.code + ", not " + example.code;
    for (size_t i = 0; i < example.parts.size(); ++i) {
        const Part &part = example.parts[i];
        if (part.role != RoleOf(i, example.parts.size()))
            return "part " + std::to_string(i + 1) + " has the wrong role";
        std::string taken;
        for (size_t k = 0; k < taking.from.size(); ++k)
            if (taking.from[k] == static_cast<int>(i))
                taken += taking.code[k];
        if (taken != part.taken)
            return "part " + std::to_string(i + 1) + " gives " + (taken.empty() ? "-" : taken) +
                   ", not " + (part.taken.empty() ? "-" : part.taken);
    }
    if (taking.enclosureUsed != example.Has(kFlagEnclosure))
        return taking.enclosureUsed ? "an enclosure is taken, the flags do not say so"
                                    : "the flags say an enclosure is taken, none is";
    return {};
}

} // namespace qxrules
