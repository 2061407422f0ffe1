/*
 * course.cpp - the course's goals over the learner's history: each step's standing, the next
 * step, and the daily practice.
 */

#include "learner_course.h"

#include "learner_text.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>
#include <set>

namespace {

namespace cf = course_format;

constexpr std::int64_t kNever = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kDay = 86400;

// The name of a file after its folders; a Big5 trail byte is never taken for a separator.
std::string FileName(const std::string &path) {
    size_t start = 0;
    for (size_t i = 0; i < path.size(); ++i) {
        if (LearnerIsBig5Lead(path[i]) && i + 1 < path.size())
            ++i;
        else if (path[i] == '/' || path[i] == '\\')
            start = i + 1;
    }
    return path.substr(start);
}

bool SameName(const std::string &a, const std::string &b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               const auto up = [](char c) { return c >= 'a' && c <= 'z' ? char(c - 32) : c; };
               return up(x) == up(y);
           });
}

// The practice texts that other steps of a goal's program name: a run of one of them belongs
// to that step, not to a step that names no text.
using OtherTexts = std::vector<std::string>;

bool RunOfGoal(const LearnerRun &run, const cf::Goal &goal, const OtherTexts &others) {
    if (run.program != goal.program)
        return false;
    const std::string name = FileName(run.text);
    if (!goal.text.empty())
        return SameName(name, goal.text);
    return std::none_of(others.begin(), others.end(),
                        [&](const std::string &text) { return SameName(name, text); });
}

// The entries a step's rule reads: after from, up to and with until.
struct Span {
    std::int64_t from; // exclusive
    std::int64_t until;
    bool holds(std::int64_t when) const { return when > from && when <= until; }
};

struct Evaluation {
    bool met = false;
    std::string progress;
};

std::string Format(const char *form, long a, long b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, form, a, b);
    return text;
}

Evaluation Reach(const cf::Goal &goal, const LearnerHistory &h, Span span,
                 const OtherTexts &others) {
    long best = -1;
    for (const LearnerRun &run : h.runs) {
        if (!span.holds(run.when) || !RunOfGoal(run, goal, others))
            continue;
        const auto unit = std::find(goal.units.begin(), goal.units.end(), run.text);
        if (unit != goal.units.end())
            best = std::max(best, static_cast<long>(unit - goal.units.begin()));
    }
    const auto units = static_cast<long>(goal.units.size());
    return {best == units - 1, goal.noun + Format(" %ld/%ld", best + 1, units)};
}

Evaluation Each(const cf::Goal &goal, const LearnerHistory &h, Span span,
                const OtherTexts &others) {
    std::map<std::int64_t, std::string> unitAt; // a run's time: its unit
    for (const LearnerRun &run : h.runs)
        if (span.holds(run.when) && RunOfGoal(run, goal, others))
            unitAt[run.when] = run.text;
    std::map<std::string, std::vector<bool>> answers;
    for (const LearnerAnswer &a : h.answers) {
        if (a.program != goal.program || !span.holds(a.when))
            continue;
        const auto unit = unitAt.find(a.when);
        if (unit != unitAt.end())
            answers[unit->second].push_back(a.right);
    }
    long good = 0;
    for (const auto &[unit, rights] : answers) {
        if (rights.size() < static_cast<size_t>(goal.window))
            continue;
        const auto right = std::count(rights.end() - goal.window, rights.end(), true);
        good += right >= goal.right;
    }
    return {good >= goal.count, goal.noun + Format(" %ld/%ld", good, goal.count)};
}

Evaluation Learned(const cf::Goal &goal, const LearnerHistory &h, Span span, const OtherTexts &) {
    std::map<std::string, int> cleanInRow; // an item: its clean answers since its last unclean
    for (const LearnerAnswer &a : h.answers) {
        if (a.program != goal.program || !span.holds(a.when))
            continue;
        int &row = cleanInRow[a.item];
        row = a.right && a.hints == 0 ? row + 1 : 0;
    }
    const auto learned = std::count_if(cleanInRow.begin(), cleanInRow.end(), [](const auto &kv) {
        return kv.second >= cf::kLearnedTurns;
    });
    return {learned >= goal.count, Format("已學會 %ld 字", static_cast<long>(learned))};
}

Evaluation Speed(const cf::Goal &goal, const LearnerHistory &h, Span span,
                 const OtherTexts &others) {
    long good = 0;
    double best = 0;
    for (const LearnerRun &run : h.runs) {
        if (!span.holds(run.when) || !RunOfGoal(run, goal, others))
            continue;
        const int typed = run.right + run.misses;
        const bool accurate = typed > 0 && run.right * 100 >= goal.accuracy * typed;
        if (run.seconds >= goal.seconds && accurate) {
            best = std::max(best, run.speed);
            good += run.speed >= goal.speed;
        }
    }
    if (goal.count == 1)
        return {good >= 1, good >= 1 ? Format("已練完", 0) : Format("還沒達到", 0)};
    return {good >= goal.count, Format("達標 %ld/%ld 次", good, goal.count) +
                                    Format("，最快 %ld 字/分", static_cast<long>(best + 0.5))};
}

Evaluation Book(const cf::Goal &goal, const LearnerHistory &h, Span span,
                const OtherTexts &others) {
    const bool practised = std::any_of(h.runs.begin(), h.runs.end(), [&](const LearnerRun &run) {
        return span.holds(run.when) && RunOfGoal(run, goal, others);
    });
    LearnerHistory until; // the book as it stood at until
    for (const LearnerMiss &m : h.misses)
        if (m.when <= span.until)
            until.misses.push_back(m);
    for (const LearnerClean &c : h.cleans)
        if (c.when <= span.until)
            until.cleans.push_back(c);
    const auto left = static_cast<long>(LearnerErrorBook(until).size());
    return {practised && left <= goal.most, Format("錯字本 %ld 字", left)};
}

Evaluation Evaluate(const cf::Goal &goal, const LearnerHistory &h, Span span,
                    const OtherTexts &others) {
    switch (goal.kind) {
    case cf::GoalKind::reach:
        return Reach(goal, h, span, others);
    case cf::GoalKind::each:
        return Each(goal, h, span, others);
    case cf::GoalKind::learned:
        return Learned(goal, h, span, others);
    case cf::GoalKind::speed:
        return Speed(goal, h, span, others);
    case cf::GoalKind::book:
        return Book(goal, h, span, others);
    }
    return {};
}

bool SameRuns(const cf::Goal &a, const cf::Goal &b) {
    return a.program == b.program && SameName(a.text, b.text);
}

} // namespace

course_format::Course LearnerReadCourse(const std::string &path, std::string *error) {
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (error != nullptr)
            *error = "cannot be opened";
        return {};
    }
    std::string contents;
    char block[4096];
    DWORD got = 0;
    while (ReadFile(file, block, sizeof block, &got, nullptr) && got > 0 &&
           contents.size() < 1u << 20)
        contents.append(block, got);
    CloseHandle(file);
    std::optional<cf::Course> course = cf::ParseCourse(contents, error);
    return course ? std::move(*course) : cf::Course{};
}

std::vector<LearnerStanding> LearnerStandings(const course_format::Course &course,
                                              const LearnerHistory &history) {
    std::vector<LearnerStanding> standings(course.steps.size());
    for (size_t i = 0; i < course.steps.size(); ++i) {
        const cf::Goal &goal = course.steps[i].goal;
        std::int64_t from = std::numeric_limits<std::int64_t>::min();
        for (size_t j = i; j-- > 0;) {
            if (SameRuns(course.steps[j].goal, goal)) {
                from = standings[j].done != 0 ? standings[j].done : kNever;
                break;
            }
        }
        OtherTexts others;
        for (const cf::Step &step : course.steps)
            if (step.goal.program == goal.program && !step.goal.text.empty())
                others.push_back(step.goal.text);
        LearnerStanding &s = standings[i];
        std::vector<std::int64_t> times; // the step's runs, in time order
        for (const LearnerRun &run : history.runs) {
            if (run.when > from && from != kNever && RunOfGoal(run, goal, others)) {
                times.push_back(run.when);
                s.seconds += run.seconds;
            }
        }
        if (times.empty())
            continue;
        std::sort(times.begin(), times.end());
        s.begun = times.front();
        s.state = LearnerStepState::underWay;
        for (const std::int64_t t : times) {
            if (Evaluate(goal, history, {from, t}, others).met) {
                s.done = t;
                s.state = LearnerStepState::done;
                break;
            }
        }
        s.progress = Evaluate(goal, history, {from, kNever}, others).progress;
    }
    return standings;
}

size_t LearnerNextStep(const std::vector<LearnerStanding> &standings) {
    for (size_t i = 0; i < standings.size(); ++i)
        if (standings[i].state != LearnerStepState::done)
            return i;
    return standings.empty() ? 0 : standings.size() - 1;
}

LearnerDailyPractice LearnerDaily(const LearnerHistory &history, std::int64_t now, int offset) {
    const auto dayOf = [offset](std::int64_t when) {
        const std::int64_t local = when + offset;
        return local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    };
    LearnerDailyPractice daily;
    const std::int64_t today = dayOf(now);
    std::set<std::int64_t> days;
    int secondsToday = 0;
    for (const LearnerRun &run : history.runs) {
        if (run.when > now)
            continue;
        days.insert(dayOf(run.when));
        if (dayOf(run.when) == today)
            secondsToday += run.seconds;
    }
    daily.minutesToday = secondsToday / 60;
    for (std::int64_t d = days.count(today) != 0 ? today : today - 1; days.count(d) != 0; --d)
        ++daily.daysInRow;
    for (const LearnerState &state : history.states) {
        int minutes = 0;
        if (state.name == kLearnerDailyState &&
            std::sscanf(state.value.c_str(), "%d", &minutes) == 1 && minutes >= 1 && minutes <= 600)
            daily.goalMinutes = minutes;
    }
    return daily;
}
