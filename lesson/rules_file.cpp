// rules_file.cpp - the rules file read whole, and its examples looked up by character.

#include "rules_file.h"

#include <string>

namespace {

constexpr DWORD kLargestFile = 1u << 20;

} // namespace

BOOL ReadRulesFile(LPCSTR path, qxrules::RulesFile *rules) {
    *rules = qxrules::RulesFile{};
    const HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    const DWORD size = GetFileSize(file, nullptr);
    const bool fits = size != INVALID_FILE_SIZE && size <= kLargestFile;
    std::string bytes(fits ? size : 0, '\0');
    DWORD read = 0;
    const BOOL ok =
        fits && ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    std::string error;
    if (!ok || read != bytes.size() || !qxrules::ParseRules(bytes, rules, &error)) {
        *rules = qxrules::RulesFile{};
        return FALSE;
    }
    for (const qxrules::Rule &rule : rules->rules)
        if (!rule.examples.empty())
            return TRUE;
    *rules = qxrules::RulesFile{};
    return FALSE;
}

const qxrules::Example *FindRulesExample(const qxrules::RulesFile &rules, std::string_view ch,
                                         const qxrules::Rule **rule) {
    for (const qxrules::Rule &r : rules.rules)
        for (const qxrules::Example &example : r.examples)
            if (example.ch == ch) {
                if (rule != nullptr)
                    *rule = &r;
                return &example;
            }
    return nullptr;
}
