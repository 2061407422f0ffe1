/*
 * rules_lesson.cpp - the rules lesson's model: answers kept per rule, the goal, the order of
 * the examples and the retry of a missed one.
 */

#include "rules_lesson.h"

#include <algorithm>

RulesLesson MakeRulesLesson(const std::vector<int> &exampleCounts, int goalRight, int goalWindow) {
    RulesLesson lesson;
    for (const int count : exampleCounts) {
        RuleState state;
        state.examples = std::max(count, 0);
        lesson.rules.push_back(state);
    }
    lesson.goalWindow = std::max(goalWindow, 1);
    lesson.goalRight = std::clamp(goalRight, 1, lesson.goalWindow);
    return lesson;
}

int RightCount(const RuleState &state) {
    return static_cast<int>(std::count(state.last.begin(), state.last.end(), true));
}

int FirstOpenRule(const RulesLesson &lesson) {
    for (size_t r = 0; r < lesson.rules.size(); ++r)
        if (!lesson.rules[r].reached)
            return static_cast<int>(r);
    return static_cast<int>(lesson.rules.size());
}

bool UpdateRulesLesson(RulesLesson *lesson, int rule, int example, bool right) {
    if (rule < 0 || rule >= static_cast<int>(lesson->rules.size()))
        return false;
    RuleState &state = lesson->rules[static_cast<size_t>(rule)];
    state.last.push_back(right);
    if (static_cast<int>(state.last.size()) > lesson->goalWindow)
        state.last.erase(state.last.begin());
    if (rule == lesson->current) {
        std::erase_if(lesson->retries, [&](const RulesRetry &r) { return r.example == example; });
        if (!right)
            lesson->retries.push_back(RulesRetry{example, kRulesRetryAfter});
    }
    if (state.reached || RightCount(state) < lesson->goalRight)
        return false;
    state.reached = true;
    if (rule == lesson->current) {
        const int open = FirstOpenRule(*lesson);
        if (open < static_cast<int>(lesson->rules.size()))
            ChooseRule(lesson, open);
    }
    return true;
}

int NextRulesExample(RulesLesson *lesson) {
    if (lesson->current < 0 || lesson->current >= static_cast<int>(lesson->rules.size()))
        return -1;
    RuleState &state = lesson->rules[static_cast<size_t>(lesson->current)];
    if (state.examples == 0)
        return -1;
    int chosen = -1;
    const auto due = std::find_if(lesson->retries.begin(), lesson->retries.end(),
                                  [](const RulesRetry &r) { return r.due <= 0; });
    if (due != lesson->retries.end()) {
        chosen = due->example; // it stays a retry until it is answered right
        due->due = kRulesRetryAfter;
    } else {
        chosen = state.next % state.examples;
        if (chosen == lesson->lastExample && state.examples > 1)
            chosen = (chosen + 1) % state.examples;
        state.next = (chosen + 1) % state.examples;
        for (RulesRetry &r : lesson->retries)
            --r.due;
    }
    lesson->lastExample = chosen;
    return chosen;
}

void ChooseRule(RulesLesson *lesson, int rule) {
    if (rule < 0 || rule >= static_cast<int>(lesson->rules.size()))
        return;
    lesson->current = rule;
    lesson->retries.clear();
    lesson->lastExample = -1;
}
