/*
 * rules_record.cpp - the rules lesson in the learner's record: program "rules", one run per
 * rule taught (its text the rule's id), one answer entry per character (item: the character,
 * expected: its code, given: the keys typed), a miss for each character answered wrong.
 */

#include "rules_record.h"

#include "learner.h"
#include "run_figures.h"

#include <map>
#include <string>
#include <vector>

namespace {

constexpr char kProgram[] = "rules";

int RuleIndex(const qxrules::RulesFile &file, const std::string &id) {
    for (size_t r = 0; r < file.rules.size(); ++r)
        if (file.rules[r].id == id)
            return static_cast<int>(r);
    return -1;
}

int ExampleIndex(const qxrules::Rule &rule, const std::string &ch) {
    for (size_t e = 0; e < rule.examples.size(); ++e)
        if (rule.examples[e].ch == ch)
            return static_cast<int>(e);
    return -1;
}

} // namespace

void ReadRulesRecord(const qxrules::RulesFile &file, RulesLesson *lesson) {
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    // Only this lesson's runs and answers are read, as they stream by: a run's rule by its time,
    // and each answer's character and outcome, replayed under its run's rule once all are read.
    struct Replayed {
        std::int64_t when;
        std::string item;
        bool right;
    };
    std::map<std::int64_t, int> ruleOfRun;
    std::vector<Replayed> answers;
    LearnerSink sink;
    sink.run = [&](LearnerRun &&run) {
        if (run.program == kProgram)
            ruleOfRun[run.when] = RuleIndex(file, run.text);
    };
    sink.answer = [&](LearnerAnswer &&answer) {
        if (answer.program == kProgram)
            answers.push_back(Replayed{answer.when, std::move(answer.item), answer.right});
    };
    LearnerScan(path, sink);
    for (const Replayed &answer : answers) {
        const auto found = ruleOfRun.find(answer.when);
        if (found == ruleOfRun.end() || found->second < 0)
            continue;
        const int rule = found->second;
        const int example = ExampleIndex(file.rules[static_cast<size_t>(rule)], answer.item);
        if (example >= 0)
            UpdateRulesLesson(lesson, rule, example, answer.right);
    }
    const int open = FirstOpenRule(*lesson);
    ChooseRule(lesson, open < static_cast<int>(lesson->rules.size())
                           ? open
                           : static_cast<int>(lesson->rules.size()) - 1);
}

BOOL RecordRulesRun(const RulesRun &run, const qxrules::RulesFile &file) {
    if (!LearnerMakeDataFolder())
        return FALSE;
    const std::string path = LearnerHistoryPath();
    const std::int64_t when = LearnerNow();
    LearnerEntries entries;
    int right = 0;
    std::string rightChars, missed, mistakes;
    for (const RulesAnswer &a : run.answers) {
        if (a.kind == RulesMistake::none) {
            ++right;
            rightChars += a.ch;
        } else {
            missed += a.ch;
            mistakes += (mistakes.empty() ? "" : ";") + a.ch + ":" + MistakeName(a.kind);
        }
    }
    entries.runs.push_back(LessonRunEntry(
        when, kProgram, file.rules[static_cast<size_t>(run.rule)].id, run.endTick - run.startTick,
        right, static_cast<int>(run.answers.size()) - right));
    for (const RulesAnswer &a : run.answers) {
        LearnerAnswer answer;
        answer.when = when;
        answer.program = kProgram;
        answer.item = a.ch;
        answer.expected = a.expected;
        answer.given = a.given;
        answer.right = a.kind == RulesMistake::none;
        answer.ms = static_cast<int>(a.ms);
        answer.hints = answer.right ? 0 : 1; // a wrong answer is shown its diagnosis
        entries.answers.push_back(answer);
        if (!answer.right) {
            LearnerMiss miss;
            miss.when = when;
            miss.program = kProgram;
            miss.due = a.ch;
            miss.typed = a.given.empty() ? std::string(" ") : a.given.substr(0, 1);
            miss.ms = static_cast<int>(a.ms);
            entries.misses.push_back(miss);
        }
    }
    const std::string clean = LearnerCleanOf(LearnerReadErrorBook(path), rightChars, missed);
    if (!clean.empty())
        entries.cleans.push_back(LearnerClean{when, kProgram, clean});
    if (!mistakes.empty())
        entries.states.push_back(LearnerState{when, kProgram, "mistakes", mistakes});
    return LearnerAppend(path, entries);
}
