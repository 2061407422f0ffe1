/*
 * keys_record.cpp - the root-key lesson in the learner's record: program "keys", one answer
 * entry per key press (item: the root's number, expected and given: the key characters).
 */

#include "keys_record.h"

#include "learner.h"
#include "pack_name.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char kProgram[] = "keys";

} // namespace

void ReplayKeysRecord(KeysLesson *lesson) {
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    const LearnerHistory history = LearnerRead(path);
    const int roots = static_cast<int>(lesson->stats.size()) - 1;
    for (const LearnerAnswer &answer : history.answers) {
        if (answer.program != kProgram)
            continue;
        char *end = nullptr;
        const long root = std::strtol(answer.item.c_str(), &end, 10);
        if (end == answer.item.c_str() || *end != '\0' || root < 1 || root > roots || answer.ms < 0)
            continue;
        AnswerRoot(lesson, static_cast<int>(root), static_cast<DWORD>(answer.ms),
                   answer.right ? TRUE : FALSE);
    }
}

BOOL RecordKeysRun(const KeysRun &run, const KeysLesson &lesson,
                   const std::vector<RootKey> &roots) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    LearnerEntries entries;
    const std::int64_t when = LearnerNow();
    const KeysFigures figures = RunFigures(run);
    LearnerRun entry;
    entry.when = when;
    entry.program = kProgram;
    entry.text = lesson.groups[static_cast<size_t>(lesson.unlockedGroups - 1)].name;
    entry.seconds = static_cast<int>((run.endTick - run.startTick) / 1000);
    for (const KeysAnswer &a : run.answers)
        ++(a.right ? entry.right : entry.misses);
    entry.speed = figures.rootsPerMinute / 10.0;
    entry.pack = LessonPackName();
    entries.runs.push_back(entry);
    for (const KeysAnswer &a : run.answers) {
        LearnerAnswer answer;
        answer.when = when;
        answer.program = kProgram;
        answer.item = std::to_string(a.root);
        answer.expected =
            std::string(1, static_cast<char>(roots[static_cast<size_t>(a.root - 1)].keyChar));
        answer.given = std::string(1, static_cast<char>(a.pressed));
        answer.right = a.right != FALSE;
        answer.ms = static_cast<int>(a.ms);
        entries.answers.push_back(answer);
    }
    return LearnerAppend(LearnerHistoryPath(), entries);
}
