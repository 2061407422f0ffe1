/*
 * rules_diagnosis.cpp - the mistakes a wrong code shows, tried in order: too many codes, the
 * whole head, the body first, an enclosure not taken, an auxiliary shape taken for another
 * root, an exception; else the plain statement of the right code.
 */

#include "rules_diagnosis.h"

#include <cctype>

namespace {

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char &c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

std::string Quoted(const std::string &label) {
    return "「" + label + "」";
}

// "水（E）", or the key alone when the pack names no root.
std::string RootOf(char key, const RootNamer &names) {
    const std::string name = names ? names(key) : std::string{};
    return name.empty() ? std::string(1, key) : name + "（" + std::string(1, key) + "）";
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

// The codes the head gives, from the parts' own record.
std::string HeadTaken(const qxrules::Example &example) {
    return example.parts.size() < 2 ? std::string{} : example.parts[0].taken;
}

RulesDiagnosis Found(RulesMistake kind, std::string message) {
    return RulesDiagnosis{kind, std::move(message)};
}

RulesDiagnosis ExceptionOf(const qxrules::Example &example, const std::string &due) {
    if (example.Has(qxrules::kFlagHard))
        return Found(RulesMistake::exception,
                     "例外字：有個形狀拆不成字根，要打「難」（X）。正確是 " + due);
    if (example.Has(qxrules::kFlagOverlap))
        return Found(RulesMistake::exception,
                     "例外字：木、火、大、心、戈與別的筆畫重疊，要先取它們。正確是 " + due);
    return Found(RulesMistake::exception, "例外字：這個字的碼照另一種寫法來拆。正確是 " + due);
}

// The enclosing part whose enclosed roots were typed: the first that holds an enclosure.
std::string EnclosureOf(const qxrules::Example &example) {
    for (const qxrules::Part &part : example.parts)
        if (part.sequence.find('{') != std::string::npos)
            return Quoted(part.label) + "的外框包住的筆畫，碼取不完時要省去，只取外框";
    return "外框包住的筆畫，碼取不完時要省去，只取外框";
}

} // namespace

RulesDiagnosis Diagnose(const qxrules::Example &example, std::string_view expected,
                        std::string_view typedKeys, const RootNamer &names) {
    const std::string typed = Upper(typedKeys);
    const std::string due = Upper(expected);
    if (typed == due)
        return {};
    if (typed.size() > qxrules::kMaxCode)
        return Found(RulesMistake::tooLong, "打了 " + std::to_string(typed.size()) +
                                                " 碼：一個字最多只取五碼。正確是 " + due);
    const bool fullCode = due == example.code;
    if (!fullCode && typed == Upper(example.code))
        return Found(RulesMistake::other, "這是完整的倉頡碼；速成只打第一碼和最後一碼 " + due);
    const std::string head = HeadTaken(example);
    if (fullCode && !head.empty()) {
        const qxrules::Part &first = example.parts[0];
        const std::string roots = qxrules::Roots(first.sequence);
        if (roots.size() > head.size() && StartsWith(typed, roots))
            return Found(RulesMistake::headWhole, "字首" + Quoted(first.label) + "只取首尾兩碼 " +
                                                      head + "，不是全部的 " + roots + "。正確是 " +
                                                      due);
        const std::string body = due.substr(head.size());
        if (!body.empty() && body[0] != due[0] && StartsWith(typed, body))
            return Found(RulesMistake::bodyFirst, "先打了字身：要先取字首" + Quoted(first.label) +
                                                      "（" + head + "），再取字身。正確是 " + due);
    }
    if (fullCode && example.Has(qxrules::kFlagEnclosure) &&
        typed == qxrules::TakeCodes(example.parts, false).code)
        return Found(RulesMistake::enclosure, EnclosureOf(example) + "。正確是 " + due);
    if (fullCode && typed.size() == due.size()) {
        const qxrules::Taking taking = qxrules::TakeCodes(example.parts);
        for (size_t i = 0; i < due.size() && i < taking.from.size(); ++i) {
            if (typed[i] == due[i])
                continue;
            const qxrules::Part &part = example.parts[static_cast<size_t>(taking.from[i])];
            if (!part.shape)
                break;
            return Found(RulesMistake::shape, Quoted(part.label) + "在這裡是" +
                                                  RootOf(due[i], names) + "的輔助字形，不是" +
                                                  RootOf(typed[i], names) + "。正確是 " + due);
        }
    }
    if (example.Has(qxrules::kFlagHard) || example.Has(qxrules::kFlagOverlap) ||
        example.Has(qxrules::kFlagGlyph))
        return ExceptionOf(example, due);
    return Found(RulesMistake::other, "正確是 " + due + "：看下面每個部分取的碼");
}
