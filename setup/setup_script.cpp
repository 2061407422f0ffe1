/*
 * setup_script.cpp - reads setup.dat: KEY=VALUE lines in Big5, five keywords matched by
 * prefix, comments after ';', everything else making the script unreadable.
 */

#include "setup_script.h"
#include "character_numbering.h"

#include "qxhost.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

constexpr UINT kLineLimit = 299; // characters of one line read at once, its newline included
constexpr char kDefaultTitle[] = "安裝程式";
constexpr long long LONG_MAX_32 = 2147483647LL;
constexpr long long LONG_MIN_32 = -2147483648LL;

enum class Keyword { TotalSize, GroupName, Item, InstallPath, Title, None };

// Keywords in the order a key is tried against them; the first prefix that matches wins.
struct KeywordName {
    const char *text;
    Keyword keyword;
};
constexpr KeywordName kKeywords[] = {{"TOTALSIZE", Keyword::TotalSize},
                                     {"GROUPNAME", Keyword::GroupName},
                                     {"ITEM", Keyword::Item},
                                     {"INSTALLPATH", Keyword::InstallPath},
                                     {"TITLE", Keyword::Title}};

// Copies text into a buffer of size bytes, cut before a double-byte character that would not fit.
void CopyLimited(char *out, UINT size, const std::string &text) {
    UINT n = 0;
    while (n < text.size()) {
        const UINT width = qxnumbering::IsLeadByte(text[n]) && n + 1 < text.size() ? 2 : 1;
        if (n + width > size - 1)
            break;
        n += width;
    }
    std::memcpy(out, text.data(), n);
    out[n] = '\0';
}

std::string UpperAscii(std::string text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (qxnumbering::IsLeadByte(text[i])) {
            ++i; // a trail byte may look like a letter
        } else if (text[i] >= 'a' && text[i] <= 'z') {
            text[i] = static_cast<char>(text[i] - 'a' + 'A');
        }
    }
    return text;
}

Keyword MatchKeyword(const std::string &key) {
    const std::string upper = UpperAscii(key);
    for (const auto &k : kKeywords) {
        if (upper.compare(0, std::strlen(k.text), k.text) == 0)
            return k.keyword;
    }
    return Keyword::None;
}

std::string SkipBlanks(const std::string &text) {
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}

std::string TrimTrailingBlanks(const std::string &text) {
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The file as the C runtime's text mode reads it: CR LF becomes LF, and Ctrl+Z ends the text.
bool ReadTextFile(LPCSTR path, std::string &text) {
    const HFILE file = _lopen(path, OF_READ);
    if (file == HFILE_ERROR)
        return false;
    const LONG length = _llseek(file, 0, FILE_END);
    _llseek(file, 0, FILE_BEGIN);
    std::string raw(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    const UINT read = raw.empty() ? 0 : _lread(file, raw.data(), static_cast<UINT>(raw.size()));
    _lclose(file);
    if (read != raw.size())
        return false;
    text.clear();
    text.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == '\x1A')
            break;
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return true;
}

// The next line of text from at, as fgets with a 300-byte buffer reads it: at most kLineLimit
// characters, the newline included, a longer line continuing as the next one. The newline is
// looked for within the limit only, so reading the whole file stays linear in its size.
std::string NextLine(const std::string &text, size_t &at) {
    const size_t limit = std::min(text.size() - at, static_cast<size_t>(kLineLimit));
    const void *newline = std::memchr(text.data() + at, '\n', limit);
    const size_t length =
        newline != nullptr ? static_cast<const char *>(newline) - (text.data() + at) + 1 : limit;
    std::string line = text.substr(at, length);
    at += length;
    return line;
}

// The value as the C library's strtol reads it into a 32-bit long: leading white space, a
// sign, digits up to the first other character, clamped to the 32-bit range.
LONG ToLong(const std::string &value) {
    const long long parsed = std::strtoll(value.c_str(), nullptr, 10);
    if (parsed > LONG_MAX_32)
        return LONG_MAX_32;
    if (parsed < LONG_MIN_32)
        return LONG_MIN_32;
    return static_cast<LONG>(parsed);
}

// One line of the script; false when it makes the script unreadable.
bool ReadLine(std::string line, InstallPlan &plan) {
    if (!line.empty() && line.back() == '\n')
        line.pop_back();
    line = SkipBlanks(TrimTrailingBlanks(line));
    if (!line.empty() && line[0] == ';')
        return true;
    const size_t equals = line.find('=');
    const Keyword keyword = MatchKeyword(line.substr(0, equals));
    // A key without "=" has no value; like an unknown key, it makes the script unreadable.
    if (keyword == Keyword::None || equals == std::string::npos)
        return false;
    const std::string value = line.substr(equals + 1);
    switch (keyword) {
    case Keyword::TotalSize:
        plan.totalSize = ToLong(value);
        return true;
    case Keyword::GroupName:
        CopyLimited(plan.groupName, sizeof plan.groupName, SkipBlanks(value));
        return true;
    case Keyword::InstallPath:
        CopyLimited(plan.installPath, sizeof plan.installPath, SkipBlanks(value));
        return true;
    case Keyword::Title:
        CopyLimited(plan.title, sizeof plan.title, SkipBlanks(value));
        return true;
    case Keyword::Item: {
        const std::string item = SkipBlanks(value);
        const size_t comma = item.find(',');
        if (comma == std::string::npos)
            return false;
        SetupItem entry{TrimTrailingBlanks(item.substr(0, comma)),
                        SkipBlanks(item.substr(comma + 1))};
        if (entry.name.empty() || entry.command.empty())
            return false;
        plan.items.push_back(std::move(entry)); // put in reverse order once the reading ends
        return true;
    }
    case Keyword::None:
        break;
    }
    return false;
}

} // namespace

void ResetInstallPlan(InstallPlan &plan) {
    std::strcpy(plan.title, kDefaultTitle);
    plan.installPath[0] = '\0';
    plan.groupName[0] = '\0';
    plan.totalSize = 0;
    plan.items.clear();
}

BOOL ScriptPathFor(LPCSTR modulePath, LPSTR path, UINT size) {
    const size_t length = std::strlen(modulePath);
    const char *name = modulePath;
    for (const char *p = modulePath; *p != '\0'; ++p) {
        if (qxnumbering::IsLeadByte(*p) && p[1] != '\0')
            ++p;
        else if (*p == QX_PATH_SEPARATOR || *p == '/')
            name = p + 1;
    }
    const size_t nameLength = std::strlen(name);
    const bool threeLetterExtension = nameLength > 4 && name[nameLength - 4] == '.';
    const std::string script = threeLetterExtension ? std::string(modulePath, length - 3) + "DAT"
                                                    : std::string(modulePath) + ".DAT";
    if (script.size() + 1 > size)
        return FALSE;
    std::memcpy(path, script.c_str(), script.size() + 1);
    return TRUE;
}

int ReadSetupScriptFile(LPCSTR path, InstallPlan &plan) {
    std::string text;
    if (!ReadTextFile(path, text))
        return 0;
    // Items are gathered in the script's order and turned round at the end, so that the list
    // holds the last ITEM line first; the items of earlier scripts read into plan come last.
    std::reverse(plan.items.begin(), plan.items.end());
    int result = 1;
    for (size_t at = 0; at < text.size() && result == 1;)
        result = ReadLine(NextLine(text, at), plan) ? 1 : 0;
    std::reverse(plan.items.begin(), plan.items.end());
    return result;
}

int ReadSetupScript(InstallPlan &plan) {
    char module[256];
    const DWORD length = GetModuleFileNameA(nullptr, module, sizeof module);
    char path[260];
    if (length == 0 || length >= sizeof module || !ScriptPathFor(module, path, sizeof path))
        return 0;
    return ReadSetupScriptFile(path, plan);
}

BOOL IsUninstallCommand(LPCSTR commandLine) {
    return commandLine != nullptr && commandLine[0] == '/' &&
           (commandLine[1] == 'u' || commandLine[1] == 'U');
}
