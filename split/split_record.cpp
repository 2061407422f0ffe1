/*
 * split_record.cpp - the decomposition lesson in the learner's record: program "split", one
 * answer entry per character (item: the character, expected: its keys, given: every key
 * pressed, the hints it needed), a miss entry for each character missed, and the queue as the
 * state "queue".
 */

#include "split_record.h"

#include "learner.h"
#include "pack_name.h"

#include <set>
#include <string>

namespace {

constexpr char kProgram[] = "split";
constexpr char kQueueName[] = "queue";

std::string Big5(WORD ch) {
    return {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
}

WORD CharOf(const std::string &text) {
    return text.size() == 2
               ? static_cast<WORD>(static_cast<BYTE>(text[0]) | static_cast<BYTE>(text[1]) << 8)
               : 0;
}

} // namespace

void ReadSplitRecord(const std::vector<WORD> &known, SplitQueue *queue, SplitTurns *turns) {
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    const LearnerHistory history = LearnerRead(path);
    const std::set<WORD> knownSet(known.begin(), known.end());
    for (const LearnerAnswer &answer : history.answers) {
        const WORD ch = CharOf(answer.item);
        if (answer.program == kProgram && knownSet.count(ch) != 0)
            NoteSplitTurn(turns, ch, OutcomeOf(answer.hints));
    }
    for (const LearnerState &state : history.states)
        if (state.program == kProgram && state.name == kQueueName)
            *queue = ParseSplitQueue(state.value, known); // the last one counts
}

BOOL RecordSplitRun(const SplitRun &run, const SplitQueue &queue, LPCSTR textName) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    const std::string path = LearnerHistoryPath();
    LearnerEntries entries;
    const std::int64_t when = LearnerNow();
    LearnerRun entry;
    entry.when = when;
    entry.program = kProgram;
    entry.text = textName;
    entry.seconds = static_cast<int>((run.endTick - run.startTick) / 1000);
    std::string right, missed;
    for (const SplitAnswer &a : run.answers) {
        if (a.hints >= 2) {
            ++entry.misses;
            missed += Big5(a.ch);
        } else {
            ++entry.right;
            right += Big5(a.ch);
        }
    }
    const DWORD ms = run.endTick - run.startTick;
    entry.speed = ms == 0 ? 0.0 : entry.right * 60000.0 / ms;
    entry.pack = LessonPackName();
    entries.runs.push_back(entry);
    for (const SplitAnswer &a : run.answers) {
        LearnerAnswer answer;
        answer.when = when;
        answer.program = kProgram;
        answer.item = Big5(a.ch);
        answer.expected = a.expected;
        answer.given = a.given;
        answer.right = a.hints == 0;
        answer.ms = static_cast<int>(a.ms);
        answer.hints = a.hints;
        entries.answers.push_back(answer);
        if (a.hints >= 2) {
            LearnerMiss miss;
            miss.when = when;
            miss.program = kProgram;
            miss.due = Big5(a.ch);
            miss.typed = std::string(1, static_cast<char>(a.firstWrong));
            miss.ms = static_cast<int>(a.ms);
            entries.misses.push_back(miss);
        }
    }
    const std::string clean = LearnerCleanOf(LearnerErrorBook(LearnerRead(path)), right, missed);
    if (!clean.empty())
        entries.cleans.push_back(LearnerClean{when, kProgram, clean});
    entries.states.push_back(LearnerState{when, kProgram, kQueueName, FormatSplitQueue(queue)});
    return LearnerAppend(path, entries);
}
