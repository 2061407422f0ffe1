/*
 * split_record.cpp - the decomposition lesson in the learner's record: program "split", one
 * answer entry per character (item: the character, expected: its keys, given: every key
 * pressed, the hints it needed) and a miss entry for each character missed. What comes next is
 * the learner schedule's, replayed from the whole history: nothing of it is saved.
 */

#include "split_record.h"

#include "learner.h"
#include "learner_memory.h"
#include "run_figures.h"

#include <set>
#include <string>

namespace {

constexpr char kProgram[] = "split";

std::string Big5(WORD ch) {
    return {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))};
}

WORD CharOf(const std::string &text) {
    return text.size() == 2
               ? static_cast<WORD>(static_cast<BYTE>(text[0]) | static_cast<BYTE>(text[1]) << 8)
               : 0;
}

} // namespace

void ReadSplitRecord(const std::vector<WORD> &known, LearnerMemoryBook *book, SplitTurns *turns) {
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    const std::set<WORD> knownSet(known.begin(), known.end());
    // Every lesson's answers, misses and clean characters reviewed as they are read; this
    // lesson's answers also as turns.
    *book = LearnerMemoryBook{};
    LearnerSink sink;
    sink.answer = [&](LearnerAnswer &&answer) {
        const WORD ch = CharOf(answer.item);
        if (answer.program == kProgram && knownSet.count(ch) != 0)
            NoteSplitTurn(turns, ch, OutcomeOf(answer.hints));
        LearnerReviewAnswer(book, answer);
    };
    sink.miss = [&](LearnerMiss &&miss) { LearnerReviewMiss(book, miss); };
    sink.clean = [&](LearnerClean &&clean) { LearnerReviewClean(book, clean); };
    LearnerScan(path, sink);
}

LearnerAnswer SplitAnswerEntry(const SplitAnswer &a, std::int64_t when) {
    LearnerAnswer answer;
    answer.when = when;
    answer.program = kProgram;
    answer.item = Big5(a.ch);
    answer.expected = a.expected;
    answer.given = a.given;
    answer.right = a.hints == 0;
    answer.ms = static_cast<int>(a.ms);
    answer.hints = a.hints;
    return answer;
}

BOOL RecordSplitRun(const SplitRun &run, LPCSTR textName, std::int64_t when) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    const std::string path = LearnerHistoryPath();
    LearnerEntries entries;
    std::string right, missed; // the characters, each time
    for (const SplitAnswer &a : run.answers)
        (a.hints >= 2 ? missed : right) += Big5(a.ch);
    const int misses = MissedCount(run);
    entries.runs.push_back(LessonRunEntry(when, kProgram, textName, run.endTick - run.startTick,
                                          static_cast<int>(run.answers.size()) - misses, misses));
    for (const SplitAnswer &a : run.answers) {
        entries.answers.push_back(SplitAnswerEntry(a, when));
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
    const std::string clean = LearnerCleanOf(LearnerReadErrorBook(path), right, missed);
    if (!clean.empty())
        entries.cleans.push_back(LearnerClean{when, kProgram, clean});
    return LearnerAppend(path, entries);
}
