// memory_model.cpp - FSRS-5's memory model of one item, and the replay of the whole history into
// a state per item.

#include "learner_memory.h"
#include "character_numbering.h"
#include "learner_text.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace {

constexpr double kDay = 86400.0;
// Reviews less than half a day apart belong to one sitting: FSRS-5's short-term formula.
constexpr double kSameSittingDays = 0.5;

double W(int i) {
    return kFsrsDefaults[static_cast<size_t>(i)];
}

int G(LearnerGrade grade) {
    return static_cast<int>(grade);
}

double ClampDifficulty(double d) {
    return std::clamp(d, 1.0, 10.0);
}

// FSRS-5: S0(G) = w[G-1]; D0(G) = w4 - e^(w5 (G - 1)) + 1.
double InitialStability(LearnerGrade grade) {
    return std::max(W(G(grade) - 1), 0.1);
}

double InitialDifficulty(LearnerGrade grade) {
    return W(4) - std::exp(W(5) * (G(grade) - 1)) + 1.0;
}

// D' = D - w6 (G - 3), damped linearly towards 10, then reverted to the mean by w7 towards
// D0(easy).
double NextDifficulty(double d, LearnerGrade grade) {
    static const double easy = InitialDifficulty(LearnerGrade::easy); // the mean it reverts to
    const double delta = -W(6) * (G(grade) - 3);
    const double damped = d + delta * (10.0 - d) / 9.0;
    return ClampDifficulty(W(7) * easy + (1.0 - W(7)) * damped);
}

double Retrievability(double days, double stability) {
    return std::pow(1.0 + kFsrsFactor * std::max(days, 0.0) / stability, kFsrsDecay);
}

// S'r = S (e^w8 (11 - D) S^-w9 (e^(w10 (1 - R)) - 1) [w15 if hard] [w16 if easy] + 1).
double StabilityAfterRecall(double d, double s, double r, LearnerGrade grade) {
    const double hard = grade == LearnerGrade::hard ? W(15) : 1.0;
    const double easy = grade == LearnerGrade::easy ? W(16) : 1.0;
    return s * (std::exp(W(8)) * (11.0 - d) * std::pow(s, -W(9)) *
                    (std::exp(W(10) * (1.0 - r)) - 1.0) * hard * easy +
                1.0);
}

// S'f = w11 D^-w12 ((S + 1)^w13 - 1) e^(w14 (1 - R)), never above the stability before.
double StabilityAfterLapse(double d, double s, double r) {
    const double f = W(11) * std::pow(d, -W(12)) * (std::pow(s + 1.0, W(13)) - 1.0) *
                     std::exp(W(14) * (1.0 - r));
    return std::min(f, s);
}

// A second review in the same sitting: S' = S e^(w17 (G - 3 + w18)).
double StabilityShortTerm(double s, LearnerGrade grade) {
    // The factor of each grade, again to easy, worked out once.
    static const std::array<double, 4> factor = [] {
        std::array<double, 4> f{};
        for (int g = 1; g <= 4; ++g)
            f[static_cast<size_t>(g - 1)] = std::exp(W(17) * (g - 3 + W(18)));
        return f;
    }();
    return s * factor[static_cast<size_t>(G(grade) - 1)];
}

void Apply(LearnerMemory &m, LearnerRetention &retention, LearnerGrade grade, std::int64_t when) {
    m.priorStability = m.stability;
    m.priorDifficulty = m.difficulty;
    m.priorReview = m.lastReview;
    m.checkedRecall = -1;
    if (m.reviews == 0) {
        m.stability = InitialStability(grade);
        m.difficulty = ClampDifficulty(InitialDifficulty(grade));
        m.firstSeen = when;
    } else {
        const double days = static_cast<double>(when - m.lastReview) / kDay;
        if (days < kSameSittingDays) {
            m.stability = StabilityShortTerm(m.stability, grade);
        } else {
            const double r = Retrievability(days, m.stability);
            m.checkedRecall = r;
            ++retention.checks;
            retention.predicted += r;
            retention.recalled += grade != LearnerGrade::again ? 1 : 0;
            m.stability = grade == LearnerGrade::again
                              ? StabilityAfterLapse(m.difficulty, m.stability, r)
                              : StabilityAfterRecall(m.difficulty, m.stability, r, grade);
        }
        m.stability = std::max(m.stability, 0.01);
        m.difficulty = NextDifficulty(m.difficulty, grade);
    }
    m.lastReview = when;
    m.lastGrade = grade;
    ++m.reviews;
    if (grade == LearnerGrade::again)
        ++m.lapses;
}

// Takes back the latest review (kept in the prior fields) so that a worse one can replace it.
void Undo(LearnerMemory &m, LearnerRetention &retention) {
    if (m.lastGrade == LearnerGrade::again)
        --m.lapses;
    if (m.checkedRecall >= 0) {
        --retention.checks;
        retention.predicted -= m.checkedRecall;
        retention.recalled -= m.lastGrade != LearnerGrade::again ? 1 : 0;
    }
    --m.reviews;
    m.stability = m.priorStability;
    m.difficulty = m.priorDifficulty;
    m.lastReview = m.priorReview;
}

bool IsOneBig5Character(std::string_view text) {
    return text.size() == 2 && qxnumbering::IsLeadByte(static_cast<unsigned char>(text[0]));
}

bool IsNumber(std::string_view text) {
    int value = 0;
    const auto [at, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc{} && at == text.data() + text.size() && !text.empty() && value > 0;
}

// The item an answer of program asks; false for one that names no item.
bool ItemOf(std::string_view program, std::string_view item, LearnerItemKind *kind) {
    if (program == "keys") {
        if (item.empty())
            return false;
        *kind = IsNumber(item) ? LearnerItemKind::root : LearnerItemKind::shape;
        return true;
    }
    if (IsOneBig5Character(item)) {
        *kind = LearnerItemKind::character;
        return true;
    }
    if (program == "rules" && !item.empty()) {
        *kind = LearnerItemKind::rule;
        return true;
    }
    return false;
}

struct Event {
    std::int64_t when;
    LearnerItemKind kind;
    LearnerGrade grade;
    std::string_view name;
};

} // namespace

LearnerGrade LearnerGradeAnswer(const LearnerAnswer &answer) {
    if (!answer.right)
        // A wrong key that the first hint (a root's outline) put right is a hard recall.
        return answer.hints == 1 ? LearnerGrade::hard : LearnerGrade::again;
    const auto keys = static_cast<int>(std::max<size_t>(answer.expected.size(), 1));
    if (answer.hints > 0 || answer.ms > kSlowMsPerKey * keys)
        return LearnerGrade::hard;
    return LearnerGrade::good;
}

std::string LearnerItemKey(LearnerItemKind kind, std::string_view name) {
    std::string key(1, static_cast<char>(kind));
    key += name;
    return key;
}

const LearnerMemory *LearnerFindItem(const LearnerMemoryBook &book, LearnerItemKind kind,
                                     std::string_view name) {
    const auto found = book.indexOf.find(LearnerItemKey(kind, name));
    return found == book.indexOf.end() ? nullptr : &book.items[found->second];
}

void LearnerReview(LearnerMemoryBook *book, LearnerItemKind kind, std::string_view name,
                   LearnerGrade grade, std::int64_t when) {
    const auto [at, added] =
        book->indexOf.try_emplace(LearnerItemKey(kind, name), book->items.size());
    if (added) {
        LearnerMemory fresh;
        fresh.kind = kind;
        fresh.name = name;
        book->items.push_back(std::move(fresh));
    }
    LearnerMemory &m = book->items[at->second];
    LearnerRetention &retention = book->retention[LearnerKindIndex(kind)];
    if (m.reviews > 0 && m.lastReview == when) {
        // Another answer of the run already reviewed: only a worse one changes the review.
        if (G(grade) >= G(m.lastGrade))
            return;
        Undo(m, retention);
        if (m.reviews == 0)
            m.stability = m.difficulty = 0;
    }
    Apply(m, retention, grade, when);
}

LearnerMemoryBook LearnerReplay(const LearnerHistory &history) {
    std::vector<Event> events;
    events.reserve(history.answers.size() + history.misses.size() + history.cleans.size());
    for (const LearnerAnswer &a : history.answers) {
        LearnerItemKind kind;
        if (ItemOf(a.program, a.item, &kind))
            events.push_back({a.when, kind, LearnerGradeAnswer(a), a.item});
    }
    for (const LearnerMiss &m : history.misses)
        if (IsOneBig5Character(m.due))
            events.push_back({m.when, LearnerItemKind::character, LearnerGrade::again, m.due});
    for (const LearnerClean &c : history.cleans) {
        std::string_view rest = c.characters;
        while (!rest.empty()) {
            const size_t length =
                qxnumbering::IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1 ? 2
                                                                                                : 1;
            if (length == 2)
                events.push_back(
                    {c.when, LearnerItemKind::character, LearnerGrade::good, rest.substr(0, 2)});
            rest.remove_prefix(length);
        }
    }
    // The file is in time order but for programs appending side by side; a run's entries share
    // one time, so its answers of one item stay together.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event &a, const Event &b) { return a.when < b.when; });
    LearnerMemoryBook book;
    for (const Event &e : events)
        LearnerReview(&book, e.kind, e.name, e.grade, e.when);
    return book;
}

void LearnerReviewAnswer(LearnerMemoryBook *book, const LearnerAnswer &a) {
    LearnerItemKind kind;
    if (ItemOf(a.program, a.item, &kind))
        LearnerReview(book, kind, a.item, LearnerGradeAnswer(a), a.when);
}

void LearnerReviewMiss(LearnerMemoryBook *book, const LearnerMiss &m) {
    if (IsOneBig5Character(m.due))
        LearnerReview(book, LearnerItemKind::character, m.due, LearnerGrade::again, m.when);
}

void LearnerReviewClean(LearnerMemoryBook *book, const LearnerClean &c) {
    std::string_view rest = c.characters;
    while (!rest.empty()) {
        const bool two =
            qxnumbering::IsLeadByte(static_cast<unsigned char>(rest[0])) && rest.size() > 1;
        if (two)
            LearnerReview(book, LearnerItemKind::character, rest.substr(0, 2), LearnerGrade::good,
                          c.when);
        rest.remove_prefix(two ? 2 : 1);
    }
}

LearnerMemoryBook LearnerReplayFile(const std::string &path) {
    // Each reviewing entry as its line is read, in the file's order (the order of the runs;
    // programs appending side by side are seconds apart): nothing of the file is kept.
    LearnerMemoryBook book;
    LearnerSink sink;
    sink.answer = [&](LearnerAnswer &&a) { LearnerReviewAnswer(&book, a); };
    sink.miss = [&](LearnerMiss &&m) { LearnerReviewMiss(&book, m); };
    sink.clean = [&](LearnerClean &&c) { LearnerReviewClean(&book, c); };
    LearnerScan(path, sink);
    return book;
}

double LearnerRetrievability(const LearnerMemory &memory, std::int64_t when) {
    if (memory.reviews == 0 || memory.stability <= 0)
        return 0;
    return Retrievability(static_cast<double>(when - memory.lastReview) / kDay, memory.stability);
}

size_t LearnerKindIndex(LearnerItemKind kind) {
    switch (kind) {
    case LearnerItemKind::root:
        return 0;
    case LearnerItemKind::shape:
        return 1;
    case LearnerItemKind::character:
        return 2;
    case LearnerItemKind::rule:
        return 3;
    }
    return 2;
}

double LearnerIntervalScale(const LearnerMemoryBook &book, LearnerItemKind kind) {
    const LearnerRetention &r = book.retention[LearnerKindIndex(kind)];
    if (r.checks == 0)
        return 1.0;
    const double predicted = r.predicted / r.checks;
    const double observed =
        (r.recalled + predicted * kRetentionPrior) / (r.checks + kRetentionPrior);
    if (predicted >= 1.0 || observed <= 0.0)
        return kScaleLimits[0];
    if (observed >= 1.0)
        return kScaleLimits[1];
    return std::clamp(std::log(predicted) / std::log(observed), kScaleLimits[0], kScaleLimits[1]);
}

std::int64_t LearnerDueTime(const LearnerMemory &memory, double target, double scale) {
    if (memory.reviews == 0)
        return 0;
    // R = target at t = S / F (target^(1/D) - 1): S itself for a target of 90 %.
    const double days =
        scale * memory.stability / kFsrsFactor * (std::pow(target, 1.0 / kFsrsDecay) - 1.0);
    return memory.lastReview + static_cast<std::int64_t>(days * kDay);
}

LearnerStage LearnerStageOf(const LearnerMemory *memory) {
    if (memory == nullptr || memory->reviews == 0)
        return LearnerStage::fresh;
    if (memory->stability >= kKnownStability && memory->lastGrade != LearnerGrade::again)
        return LearnerStage::known;
    return LearnerStage::learning;
}
