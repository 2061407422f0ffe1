/*
 * course.cpp - the course's goals over the learner's history: each step's standing, the next
 * step, and the daily practice.
 */

#include "learner_course.h"

#include "book_builder.h"
#include "character_numbering.h"

#include <algorithm>
#include <deque>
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
        if (qxnumbering::IsLeadByte(static_cast<unsigned char>(path[i])) && i + 1 < path.size())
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

// Which runs belong to a goal, decided once for each distinct name rather than for each run.
class GoalRuns {
  public:
    GoalRuns(const cf::Goal &goal, const LearnerCourseHistory &h, const OtherTexts &others)
        : program_(h.Find(goal.program)), texts_(h.names.size()) {
        for (size_t i = 0; i < h.names.size(); ++i) {
            const std::string name = FileName(h.names[i]);
            texts_[i] = goal.text.empty()
                            ? std::none_of(others.begin(), others.end(),
                                           [&](const std::string &t) { return SameName(name, t); })
                            : SameName(name, goal.text);
        }
    }
    bool operator()(const LearnerCourseRun &run) const {
        return run.program == program_ && texts_[run.text];
    }
    std::uint32_t program() const { return program_; }

  private:
    std::uint32_t program_;
    std::vector<char> texts_;
};

// What a rule makes of the history: when it first held (0 while it never has) and how far it
// has come after the last entry. Each rule reads its entries once, in the file's order, which is
// the order of their times (the record is appended to as runs end).
struct Evaluation {
    std::int64_t done = 0;
    std::string progress;
};

std::string Format(const char *form, long a, long b = 0) {
    char text[96];
    std::snprintf(text, sizeof text, form, a, b);
    return text;
}

Evaluation Reach(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                 const GoalRuns &ofGoal) {
    // A name's place among the goal's units, -1 for none.
    std::vector<long> unitOf(h.names.size(), -1);
    for (size_t i = 0; i < h.names.size(); ++i) {
        const auto unit = std::find(goal.units.begin(), goal.units.end(), h.names[i]);
        if (unit != goal.units.end())
            unitOf[i] = static_cast<long>(unit - goal.units.begin());
    }
    Evaluation e;
    long best = -1;
    const auto last = static_cast<long>(goal.units.size()) - 1;
    for (const LearnerCourseRun &run : h.runs) {
        if (run.when <= from || !ofGoal(run))
            continue;
        best = std::max(best, unitOf[run.text]);
        if (best == last && e.done == 0)
            e.done = run.when;
    }
    e.progress = goal.noun + Format(" %ld/%ld", best + 1, last + 1);
    return e;
}

Evaluation Each(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                const GoalRuns &ofGoal) {
    std::map<std::int64_t, std::uint32_t> unitAt; // a run's time: its unit
    for (const LearnerCourseRun &run : h.runs)
        if (run.when > from && ofGoal(run))
            unitAt[run.when] = run.text;
    struct Unit {
        std::deque<bool> last; // the last answers, at most the window
        int right = 0;         // right among them
        bool good = false;
    };
    std::map<std::uint32_t, Unit> units;
    Evaluation e;
    long good = 0;
    for (const LearnerCourseAnswer &a : h.answers) {
        if (a.program != ofGoal.program() || a.when <= from)
            continue;
        const auto at = unitAt.find(a.when);
        if (at == unitAt.end())
            continue;
        Unit &u = units[at->second];
        u.last.push_back(a.right);
        u.right += a.right;
        if (u.last.size() > static_cast<size_t>(goal.window)) {
            u.right -= u.last.front();
            u.last.pop_front();
        }
        const bool now = u.last.size() == static_cast<size_t>(goal.window) && u.right >= goal.right;
        good += static_cast<long>(now) - static_cast<long>(u.good);
        u.good = now;
        if (good >= goal.count && e.done == 0)
            e.done = a.when;
    }
    e.progress = goal.noun + Format(" %ld/%ld", good, goal.count);
    return e;
}

Evaluation Learned(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                   const GoalRuns &ofGoal) {
    std::vector<int> cleanInRow(
        h.names.size()); // an item: its clean answers since its last unclean
    Evaluation e;
    long learned = 0;
    for (const LearnerCourseAnswer &a : h.answers) {
        if (a.program != ofGoal.program() || a.when <= from)
            continue;
        int &row = cleanInRow[a.item];
        const bool was = row >= cf::kLearnedTurns;
        row = a.right && a.hints == 0 ? row + 1 : 0;
        learned += static_cast<long>(row >= cf::kLearnedTurns) - static_cast<long>(was);
        if (learned >= goal.count && e.done == 0)
            e.done = a.when;
    }
    e.progress = Format("已學會 %ld 字", learned);
    return e;
}

Evaluation Speed(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                 const GoalRuns &ofGoal) {
    Evaluation e;
    long good = 0;
    double best = 0;
    for (const LearnerCourseRun &run : h.runs) {
        if (run.when <= from || !ofGoal(run))
            continue;
        const int typed = run.right + run.misses;
        const bool accurate = typed > 0 && run.right * 100 >= goal.accuracy * typed;
        if (run.seconds >= goal.seconds && accurate) {
            best = std::max(best, run.speed);
            good += run.speed >= goal.speed;
        }
        if (good >= goal.count && e.done == 0)
            e.done = run.when;
    }
    if (goal.count == 1)
        e.progress = good >= 1 ? "已練完" : "還沒達到";
    else
        e.progress = Format("達標 %ld/%ld 次", good, goal.count) +
                     Format("，最快 %ld 字/分", static_cast<long>(best + 0.5));
    return e;
}

// The error book's misses and clean entries in time order (misses first at the same moment, as
// the book orders them), replayed up to a time on demand: the book as it stood then.
class BookReplay {
  public:
    explicit BookReplay(const LearnerCourseHistory &h) : h_(h) {
        events_.reserve(h.misses.size() + h.cleans.size());
        for (size_t i = 0; i < h.misses.size(); ++i)
            events_.push_back({h.misses[i].when, true, i});
        for (size_t i = 0; i < h.cleans.size(); ++i)
            events_.push_back({h.cleans[i].when, false, i});
        std::stable_sort(events_.begin(), events_.end(), [](const Event &a, const Event &b) {
            return a.when != b.when ? a.when < b.when : a.miss && !b.miss;
        });
    }

    // The book's size with every entry up to until counted.
    size_t SizeAt(std::int64_t until) {
        if (until < until_) { // a time before the last asked: replayed again from the start
            builder_ = BookBuilder{};
            next_ = 0;
        }
        until_ = until;
        for (; next_ < events_.size() && events_[next_].when <= until; ++next_) {
            const Event &e = events_[next_];
            if (e.miss) {
                const LearnerCourseMiss &m = h_.misses[e.index];
                builder_.Miss(m.when, h_.names[m.due]);
            } else {
                builder_.Clean(e.when, h_.cleans[e.index].characters);
            }
        }
        return builder_.Size(); // what comes next is of a later moment
    }

  private:
    struct Event {
        std::int64_t when;
        bool miss;
        size_t index;
    };
    const LearnerCourseHistory &h_;
    std::vector<Event> events_;
    BookBuilder builder_;
    size_t next_ = 0;
    std::int64_t until_ = std::numeric_limits<std::int64_t>::min();
};

Evaluation Book(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                const GoalRuns &ofGoal) {
    Evaluation e;
    BookReplay book(h);
    // Looked at only where the book's text was practised: few runs among all.
    for (const LearnerCourseRun &run : h.runs) {
        if (run.when <= from || !ofGoal(run))
            continue;
        if (book.SizeAt(run.when) <= static_cast<size_t>(goal.most)) {
            e.done = run.when;
            break;
        }
    }
    e.progress = Format("錯字本 %ld 字", static_cast<long>(book.SizeAt(kNever)));
    return e;
}

Evaluation Evaluate(const cf::Goal &goal, const LearnerCourseHistory &h, std::int64_t from,
                    const GoalRuns &ofGoal) {
    switch (goal.kind) {
    case cf::GoalKind::reach:
        return Reach(goal, h, from, ofGoal);
    case cf::GoalKind::each:
        return Each(goal, h, from, ofGoal);
    case cf::GoalKind::learned:
        return Learned(goal, h, from, ofGoal);
    case cf::GoalKind::speed:
        return Speed(goal, h, from, ofGoal);
    case cf::GoalKind::book:
        return Book(goal, h, from, ofGoal);
    }
    return {};
}

bool SameRuns(const cf::Goal &a, const cf::Goal &b) {
    return a.program == b.program && SameName(a.text, b.text);
}

} // namespace

LearnerCourseHistory::LearnerCourseHistory(const LearnerHistory &history)
    : found(history.found), readFailed(history.readFailed), version(history.version),
      damaged(history.damaged), notUnderstood(history.notUnderstood) {
    for (const LearnerRun &run : history.runs)
        Add(run);
    for (const LearnerAnswer &answer : history.answers)
        Add(answer);
    for (const LearnerMiss &miss : history.misses)
        Add(miss);
    cleans = history.cleans;
    states = history.states;
}

std::uint32_t LearnerCourseHistory::NameIndex(const std::string &name) {
    // Runs come in long stretches of one lesson and text: their names repeat the last ones.
    for (const std::uint32_t recent : recent_)
        if (recent < names.size() && names[recent] == name)
            return recent;
    const std::uint32_t index = LookUp(name);
    recent_[next_] = index;
    next_ = (next_ + 1) % recent_.size();
    return index;
}

std::uint32_t LearnerCourseHistory::LookUp(const std::string &name) {
    const auto [at, added] = index_.try_emplace(name, static_cast<std::uint32_t>(names.size()));
    if (added)
        names.push_back(name);
    return at->second;
}

std::uint32_t LearnerCourseHistory::Find(const std::string &name) const {
    const auto at = index_.find(name);
    return at == index_.end() ? npos : at->second;
}

void LearnerCourseHistory::Add(const LearnerRun &run) {
    LearnerCourseRun r;
    r.when = run.when;
    r.speed = run.speed;
    r.program = NameIndex(run.program);
    r.text = NameIndex(run.text);
    r.seconds = run.seconds;
    r.right = run.right;
    r.misses = run.misses;
    runs.push_back(r);
}

void LearnerCourseHistory::Add(const LearnerAnswer &answer) {
    LearnerCourseAnswer a;
    a.when = answer.when;
    a.program = NameIndex(answer.program);
    a.item = NameIndex(answer.item);
    a.hints = answer.hints;
    a.right = answer.right;
    answers.push_back(a);
}

void LearnerCourseHistory::Add(const LearnerMiss &miss) {
    LearnerCourseMiss m;
    m.when = miss.when;
    m.due = NameIndex(miss.due);
    misses.push_back(m);
}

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
                                              const LearnerCourseHistory &history) {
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
        if (from == kNever)
            continue;
        const GoalRuns ofGoal(goal, history, others);
        for (const LearnerCourseRun &run : history.runs) {
            if (run.when > from && ofGoal(run)) {
                s.begun = s.begun == 0 ? run.when : std::min(s.begun, run.when);
                s.seconds += run.seconds;
            }
        }
        if (s.begun == 0)
            continue;
        const Evaluation e = Evaluate(goal, history, from, ofGoal);
        s.state = e.done != 0 ? LearnerStepState::done : LearnerStepState::underWay;
        s.done = e.done;
        s.progress = e.progress;
    }
    return standings;
}

LearnerCourseHistory LearnerReadForCourse(const std::string &path,
                                          const course_format::Course &course) {
    std::set<std::string> programs, answered;
    bool book = false;
    for (const cf::Step &step : course.steps) {
        programs.insert(step.goal.program);
        if (step.goal.kind == cf::GoalKind::each || step.goal.kind == cf::GoalKind::learned)
            answered.insert(step.goal.program);
        book |= step.goal.kind == cf::GoalKind::book;
    }
    LearnerCourseHistory h;
    LearnerSink sink;
    sink.run = [&](LearnerRun &&run) { h.Add(run); };
    if (book) {
        sink.miss = [&](LearnerMiss &&miss) { h.Add(miss); };
        sink.clean = [&](LearnerClean &&clean) {
            clean.program.clear();
            h.cleans.push_back(std::move(clean));
        };
    }
    if (!answered.empty())
        sink.answer = [&](LearnerAnswer &&answer) {
            if (answered.count(answer.program) != 0)
                h.Add(answer);
        };
    sink.state = [&](LearnerState &&state) {
        if (state.name == kLearnerDailyState)
            h.states.push_back(std::move(state));
    };
    const LearnerHistory read = LearnerScan(path, sink);
    h.found = read.found;
    h.readFailed = read.readFailed;
    h.version = read.version;
    h.damaged = read.damaged;
    h.notUnderstood = read.notUnderstood;
    return h;
}

size_t LearnerNextStep(const std::vector<LearnerStanding> &standings) {
    for (size_t i = 0; i < standings.size(); ++i)
        if (standings[i].state != LearnerStepState::done)
            return i;
    return standings.empty() ? 0 : standings.size() - 1;
}

LearnerDailyPractice LearnerDaily(const LearnerCourseHistory &history, std::int64_t now,
                                  int offset) {
    const auto dayOf = [offset](std::int64_t when) {
        const std::int64_t local = when + offset;
        return local >= 0 ? local / kDay : (local - kDay + 1) / kDay;
    };
    LearnerDailyPractice daily;
    const std::int64_t today = dayOf(now);
    std::set<std::int64_t> days;
    int secondsToday = 0;
    for (const LearnerCourseRun &run : history.runs) {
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
