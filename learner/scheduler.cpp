// scheduler.cpp - the one schedule of every lesson: what is missed comes back within the run,
// what is due comes first, new items as the day's practice can carry them, and the forecast of
// what falls due.

#include "learner_memory.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int64_t kDaySeconds = 86400;

// How far past its last review, in stabilities, an item's recall falls to target: the due test
// and the order of the due without a power per item.
double DueRatio(double target) {
    return (std::pow(target, 1.0 / kFsrsDecay) - 1.0) / kFsrsFactor;
}

// Days since the last review in (scaled) stabilities: the larger, the less likely recalled.
double Overdueness(const LearnerMemory &m, double scale, std::int64_t now) {
    return static_cast<double>(now - m.lastReview) / kDaySeconds / (m.stability * scale);
}

std::int64_t LocalDay(std::int64_t when, int offset) {
    const std::int64_t local = when + offset;
    return (local >= 0 ? local : local - (kDaySeconds - 1)) / kDaySeconds;
}

bool InPlan(const LearnerPlan &plan, const LearnerMemory &m) {
    return plan.members.count(LearnerItemKey(m.kind, m.name)) != 0;
}

// One item's turns in the session so far.
struct Turns {
    std::string_view name;
    size_t last = 0; // index of its latest answer
    LearnerGrade lastGrade = LearnerGrade::good;
    int right = 0;
    bool fresh = false;
};

std::vector<Turns> TurnsOf(const LearnerSession &session) {
    std::vector<Turns> turns;
    for (size_t i = 0; i < session.asked.size(); ++i) {
        const LearnerAsked &a = session.asked[i];
        auto found = std::find_if(turns.begin(), turns.end(),
                                  [&](const Turns &t) { return t.name == a.name; });
        if (found == turns.end()) {
            turns.push_back(Turns{a.name, i, a.grade, 0, a.fresh});
            found = turns.end() - 1;
        }
        found->last = i;
        found->lastGrade = a.grade;
        if (a.grade != LearnerGrade::again)
            ++found->right;
    }
    std::sort(turns.begin(), turns.end(),
              [](const Turns &a, const Turns &b) { return a.last < b.last; });
    return turns;
}

bool Asked(const std::vector<Turns> &turns, std::string_view name) {
    return std::any_of(turns.begin(), turns.end(), [&](const Turns &t) { return t.name == name; });
}

// Items of the kind first seen today, before this session.
int NewToday(const LearnerMemoryBook &book, const LearnerPlan &plan, std::int64_t now) {
    const std::int64_t today = LocalDay(now, plan.offset);
    return static_cast<int>(std::count_if(book.items.begin(), book.items.end(), [&](const auto &m) {
        return m.kind == plan.kind && m.reviews > 0 && LocalDay(m.firstSeen, plan.offset) == today;
    }));
}

// The step of the session's own turns: a missed item after kMissedAgainAfter others, a new item
// answered right once after kNewAgainAfter others; the longest waiting first.
std::string_view SessionTurn(const std::vector<Turns> &turns, size_t asked) {
    for (const Turns &t : turns) {
        const size_t since = asked - t.last - 1;
        if (t.lastGrade == LearnerGrade::again && since >= kMissedAgainAfter)
            return t.name;
        if (t.fresh && t.right == 1 && t.lastGrade != LearnerGrade::again &&
            since >= kNewAgainAfter)
            return t.name;
    }
    return {};
}

// The due item least likely to be recalled, or with anyDue the item of the book least likely
// to be recalled at all; asked in this session already means not again.
const LearnerMemory *MostOverdue(const LearnerMemoryBook &book, const LearnerPlan &plan,
                                 const std::vector<Turns> &turns, std::int64_t now, bool anyDue) {
    const double due = anyDue ? -1.0 : DueRatio(plan.target);
    const double scale = plan.ownPace ? LearnerIntervalScale(book, plan.kind) : 1.0;
    const LearnerMemory *best = nullptr;
    double bestRatio = due;
    for (const LearnerMemory &m : book.items) {
        if (m.kind != plan.kind || m.reviews == 0)
            continue;
        const double ratio = Overdueness(m, scale, now);
        if (ratio >= bestRatio && (best == nullptr || ratio > bestRatio) && !Asked(turns, m.name) &&
            InPlan(plan, m)) {
            best = &m;
            bestRatio = ratio;
        }
    }
    return best;
}

std::string_view NewItem(const LearnerMemoryBook &book, const LearnerPlan &plan,
                         const std::vector<Turns> &turns, size_t *orderFrom, std::int64_t now) {
    int freshInSession = 0;
    int learning = 0;
    for (const Turns &t : turns) {
        if (!t.fresh)
            continue;
        ++freshInSession;
        if (t.right < 2)
            ++learning;
    }
    const int dayLimit = std::max(plan.dayAnswers / kAnswersPerNew, 1);
    if (learning >= plan.learningAtOnce || NewToday(book, plan, now) + freshInSession >= dayLimit)
        return {};
    for (size_t &i = *orderFrom; i < plan.order.size(); ++i) {
        const std::string &name = plan.order[i];
        if (LearnerFindItem(book, plan.kind, name) == nullptr && !Asked(turns, name))
            return name;
    }
    return {};
}

} // namespace

void LearnerSetOrder(LearnerPlan *plan, std::vector<std::string> order) {
    plan->members.clear();
    for (const std::string &name : order)
        plan->members.insert(LearnerItemKey(plan->kind, name));
    plan->order = std::move(order);
}

void LearnerNoteAnswer(LearnerSession *session, const LearnerMemoryBook &book, LearnerItemKind kind,
                       std::string_view name, LearnerGrade grade) {
    const LearnerMemory *m = LearnerFindItem(book, kind, name);
    session->asked.push_back(
        LearnerAsked{std::string(name), grade, m == nullptr || m->reviews == 0});
}

std::string LearnerNextItem(const LearnerMemoryBook &book, const LearnerPlan &plan,
                            LearnerSession *session, std::int64_t now) {
    const std::vector<Turns> turns = TurnsOf(*session);
    if (const std::string_view again = SessionTurn(turns, session->asked.size()); !again.empty())
        return std::string(again);
    if (const LearnerMemory *due = MostOverdue(book, plan, turns, now, false))
        return due->name;
    if (const std::string_view fresh = NewItem(book, plan, turns, &session->orderFrom, now);
        !fresh.empty())
        return std::string(fresh);
    if (const LearnerMemory *ahead = MostOverdue(book, plan, turns, now, true))
        return ahead->name;
    // Everything there is was asked in this session: a new item waiting for its second turn,
    // else the one asked longest ago.
    for (const Turns &t : turns)
        if (t.fresh && t.right == 1 && t.lastGrade != LearnerGrade::again)
            return std::string(t.name);
    if (!turns.empty())
        return std::string(turns.front().name);
    return plan.order.empty() ? std::string() : plan.order.front();
}

void LearnerEndSession(LearnerMemoryBook *book, LearnerItemKind kind, const LearnerSession &session,
                       std::int64_t when) {
    for (const LearnerAsked &a : session.asked)
        LearnerReview(book, kind, a.name, a.grade, when);
}

int LearnerDueCount(const LearnerMemoryBook &book, LearnerItemKind kind, double target,
                    std::int64_t now) {
    const double due = DueRatio(target);
    const double scale = LearnerIntervalScale(book, kind);
    return static_cast<int>(std::count_if(book.items.begin(), book.items.end(), [&](const auto &m) {
        return m.kind == kind && m.reviews > 0 && Overdueness(m, scale, now) >= due;
    }));
}

std::vector<int> LearnerDueForecast(const LearnerMemoryBook &book, LearnerItemKind kind,
                                    double target, std::int64_t now, int offset, int days) {
    std::vector<int> forecast(static_cast<size_t>(std::max(days, 0)), 0);
    const std::int64_t today = LocalDay(now, offset);
    const double scale = LearnerIntervalScale(book, kind);
    for (const LearnerMemory &m : book.items) {
        if (m.kind != kind || m.reviews == 0)
            continue;
        const std::int64_t due = LearnerDueTime(m, target, scale);
        const std::int64_t day = std::max<std::int64_t>(LocalDay(due, offset) - today, 0);
        if (day < days)
            ++forecast[static_cast<size_t>(day)];
    }
    return forecast;
}

LearnerStateCounts LearnerCountStates(const LearnerMemoryBook &book, LearnerItemKind kind,
                                      const std::vector<std::string> &order) {
    LearnerStateCounts counts;
    for (const LearnerMemory &m : book.items) {
        if (m.kind != kind)
            continue;
        switch (LearnerStageOf(&m)) {
        case LearnerStage::fresh:
            ++counts.fresh;
            break;
        case LearnerStage::learning:
            ++counts.learning;
            break;
        case LearnerStage::known:
            ++counts.known;
            break;
        }
    }
    for (const std::string &name : order)
        if (LearnerFindItem(book, kind, name) == nullptr)
            ++counts.fresh;
    return counts;
}
