/*
 * split_config.cpp - the keys of [SPLIT] in their order, the pictures they name, and the text
 * whose characters the lesson takes in, in the order they stand there.
 */

#include "split_config.h"

#include "rules_file.h"

#include "character_numbering.h"
#include "qxhost.h"
#include "qxshare.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

constexpr char kSection[] = "SPLIT";
constexpr DWORD kLargestText = 1u << 20;

// A character to take apart: one with roots, and no symbol, whose code is no decomposition.
BOOL HasRoots(WORD ch) {
    RootInfo info{};
    return !qxnumbering::IsSymbolNumber(Ch2No(ch)) && GetRootInfo(ch, &info) != 0 &&
           info.rootCount > 0 && info.rootCount <= 5;
}

} // namespace

BOOL ReadSplitSource(LPCSTR path, std::vector<WORD> *characters) {
    const HANDLE file =
        CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return FALSE;
    const DWORD size = GetFileSize(file, nullptr);
    std::string bytes(size == INVALID_FILE_SIZE ? 0 : std::min(size, kLargestText), '\0');
    DWORD read = 0;
    const BOOL ok = size != INVALID_FILE_SIZE &&
                    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok)
        return FALSE;
    bytes.resize(read);
    std::vector<WORD> found;
    std::set<WORD> seen;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto lead = static_cast<BYTE>(bytes[i]);
        if (lead < 0x81 || lead == 0xFF || i + 1 == bytes.size())
            continue; // one byte: a line end, a blank, a letter
        const auto trail = static_cast<BYTE>(bytes[++i]);
        const auto ch = static_cast<WORD>(lead | trail << 8);
        if (HasRoots(ch) && seen.insert(ch).second)
            found.push_back(ch);
    }
    *characters = std::move(found);
    return TRUE;
}

LPCSTR ReadSplitConfig(LPCSTR iniPath, SplitConfig *config) {
    *config = SplitConfig{};
    LessonSection reader{kSection, iniPath, {}};
    reader.HelpCommand(config->helpCommand, kSplitHelpValueSize);
    if (LPCSTR failed =
            reader.Pictures({{"MainFile", &config->mainPicture}, {"EndFile", &config->endPicture}}))
        return failed;
    static_assert(sizeof config->textFile == kLessonValueSize, "a value and its NUL fit");
    std::memcpy(config->textFile, reader.String("TextFile"), kLessonValueSize);
    if (!ReadSplitSource(config->textFile, &config->source) || config->source.empty())
        return "TextFile";
    if (LPCSTR failed = reader.Positions({
            {"CharPos", &config->charPos},
            {"SlotPos", &config->slotPos},
            {"HelpPos", &config->helpPos},
            {"CountPos", &config->countPos},
            {"LearnedPos", &config->learnedPos},
            {"MsgPos", &config->messagePos},
            {"SummaryPos", &config->summaryPos},
            {"MissPos", &config->missPos},
        }))
        return failed;
    // Optional: a pack without a course line leaves it out.
    config->showCourse = reader.String("CoursePos")[0] != '\0';
    if (config->showCourse && !reader.Position("CoursePos", &config->coursePos))
        return "CoursePos";
    if (!reader.Text("CharFace", "標楷體", config->charFace, sizeof config->charFace))
        return "CharFace";
    if (!reader.Number("CharSize", 120, 16, 240, &config->charSize))
        return "CharSize";
    if (!reader.Number("SlotScale", 3, 1, 6, &config->slotScale))
        return "SlotScale";
    if (!reader.Number("MsgSize", 16, 8, 64, &config->messageSize))
        return "MsgSize";
    if (!reader.Number("Characters", 30, 1, 1000, &config->runLength))
        return "Characters";
    if (!reader.Number("NewChars", 3, 1, 20, &config->newAtOnce))
        return "NewChars";
    // The parts are an addition to the hints: without a sound rules file they name none.
    const char *rules = reader.String("RulesFile");
    if (rules[0] == '\0' || !ReadRulesFile(rules, &config->rules))
        config->rules = qxrules::RulesFile{};
    return nullptr;
}

void FreeSplitConfig(SplitConfig *config) {
    FreeLessonBlocks({&config->mainPicture, &config->endPicture});
}
