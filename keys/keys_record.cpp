/*
 * keys_record.cpp - the root-key lesson in the learner's record: program "keys", one answer
 * entry per key press (item: the root's number, expected and given: the key characters).
 */

#include "keys_record.h"

#include "learner.h"
#include "run_figures.h"

#include <cstdlib>
#include <string>

namespace {

constexpr char kProgram[] = "keys";

} // namespace

void ReplayKeysRecord(KeysLesson *lesson) {
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    const int roots = static_cast<int>(lesson->stats.size()) - 1;
    // Only the answers are read, each replayed as it comes.
    LearnerSink sink;
    sink.answer = [lesson, roots](LearnerAnswer &&answer) {
        if (answer.program != kProgram)
            return;
        char *end = nullptr;
        const long root = std::strtol(answer.item.c_str(), &end, 10);
        if (end == answer.item.c_str() || *end != '\0' || root < 1 || root > roots || answer.ms < 0)
            return;
        AnswerRoot(lesson, static_cast<int>(root), static_cast<DWORD>(answer.ms),
                   answer.right ? TRUE : FALSE);
    };
    LearnerScan(path, sink);
}

BOOL RecordKeysRun(const KeysRun &run, const KeysLesson &lesson,
                   const std::vector<RootKey> &roots) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    LearnerEntries entries;
    const std::int64_t when = LearnerNow();
    int right = 0;
    for (const KeysAnswer &a : run.answers)
        right += a.right ? 1 : 0;
    entries.runs.push_back(LessonRunEntry(
        when, kProgram, lesson.groups[static_cast<size_t>(lesson.unlockedGroups - 1)].name,
        run.endTick - run.startTick, right, static_cast<int>(run.answers.size()) - right));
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
