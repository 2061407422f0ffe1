/*
 * keys_lesson.cpp - the learner model of the root-key lesson: smoothed answer times, recent
 * accuracy, the unlock rule and the weighted choice of the next root.
 */

#include "keys_lesson.h"

#include "confidence.h"

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

constexpr double kAlpha = 0.1; // weight of the newest answer in the smoothed time

// How sure the learner is of a root: the one measure unlocking, the choice and the heat map use.
LessonConfidence Measure(const RootStats &stats, int targetMs) {
    return MeasureConfidence(stats.answers, stats.smoothedMs, targetMs, stats.recentMisses,
                             stats.recentCount);
}

// The lesson's own linear congruential generator, the same sequence on every host.
unsigned NextRandom(KeysLesson *lesson) {
    lesson->random = lesson->random * 1103515245u + 12345u;
    return (lesson->random >> 16) & 0x7FFFu;
}

bool AllConfident(const KeysLesson &lesson) {
    const std::vector<int> roots = UnlockedRoots(lesson);
    return std::all_of(roots.begin(), roots.end(), [&](int root) {
        return IsConfident(lesson.stats[static_cast<size_t>(root)], lesson.targetMs) != FALSE;
    });
}

} // namespace

std::vector<int> BlockingRoots(const KeysLesson &lesson) {
    std::vector<int> fresh;
    const std::vector<int> open = UnlockedRoots(lesson);
    std::copy_if(open.begin(), open.end(), std::back_inserter(fresh), [&](int root) {
        return !IsConfident(lesson.stats[static_cast<size_t>(root)], lesson.targetMs);
    });
    return fresh;
}

namespace {

int WeakestOf(const KeysLesson &lesson, const std::vector<int> &roots) {
    int best = 0;
    int bestWeakness = -1;
    for (const int root : roots) {
        const int weakness = Weakness(lesson.stats[static_cast<size_t>(root)], lesson.targetMs);
        if (weakness > bestWeakness) {
            best = root;
            bestWeakness = weakness;
        }
    }
    return best;
}

int WeightedDraw(KeysLesson *lesson, const std::vector<int> &roots) {
    const long total = std::accumulate(roots.begin(), roots.end(), 0L, [&](long sum, int root) {
        return sum + Weakness(lesson->stats[static_cast<size_t>(root)], lesson->targetMs);
    });
    if (total <= 0)
        return roots.empty() ? 0 : roots.front();
    // Two draws, in this order, make a 30-bit number, enough for any total of weights.
    const unsigned high = NextRandom(lesson);
    const unsigned low = NextRandom(lesson);
    long pick = static_cast<long>((high << 15 | low) % static_cast<unsigned long>(total));
    for (const int root : roots) {
        pick -= Weakness(lesson->stats[static_cast<size_t>(root)], lesson->targetMs);
        if (pick < 0)
            return root;
    }
    return roots.back();
}

} // namespace

KeysLesson MakeLesson(std::vector<KeysGroup> groups, int rootCount, int targetMs) {
    KeysLesson lesson;
    lesson.groups = std::move(groups);
    lesson.targetMs = targetMs;
    lesson.stats.assign(static_cast<size_t>(rootCount) + 1, RootStats{});
    return lesson;
}

BOOL IsConfident(const RootStats &stats, int targetMs) {
    return IsConfidentMeasure(Measure(stats, targetMs), kRecentAnswers, kAccuracyPercent) ? TRUE
                                                                                          : FALSE;
}

BOOL AnswerRoot(KeysLesson *lesson, int root, DWORD ms, BOOL right) {
    RootStats &stats = lesson->stats[static_cast<size_t>(root)];
    // A miss counts as an answer of twice the target; a right answer never counts for more,
    // so a learner who read the screen for a minute before the first key is not held back.
    const double slowest = kSlowestTargets * lesson->targetMs;
    const double value = right ? std::min(static_cast<double>(ms), slowest) : slowest;
    stats.smoothedMs =
        stats.answers == 0 ? value : stats.smoothedMs + kAlpha * (value - stats.smoothedMs);
    ++stats.answers;
    stats.recentMisses = static_cast<WORD>(stats.recentMisses << 1 | (right ? 0u : 1u));
    stats.recentCount = std::min(stats.recentCount + 1, kRecentAnswers);
    if (IsConfident(stats, lesson->targetMs))
        stats.confidentOnce = true;
    if (!right) {
        lesson->againRoot = root;
        lesson->againDue = kAgainAfter;
    } else if (lesson->againRoot == root) {
        lesson->againRoot = 0;
    }
    if (lesson->unlockedGroups < static_cast<int>(lesson->groups.size()) && AllConfident(*lesson)) {
        ++lesson->unlockedGroups;
        return TRUE;
    }
    return FALSE;
}

int Weakness(const RootStats &stats, int targetMs) {
    const LessonConfidence c = Measure(stats, targetMs);
    if (!c.answered)
        return 4000;
    // The smoothed time against the target, in thousandths, up to four targets.
    const int time = static_cast<int>(std::min(c.timePerMille, 4000.0));
    const int misses = c.recentMisses * 1000 / std::max(c.recent, 1);
    const int unpractised = (kRecentAnswers - c.recent) * 100;
    return std::max(time + 3 * misses + unpractised, 1);
}

int Unsureness(const RootStats &stats, int targetMs) {
    const LessonConfidence c = Measure(stats, targetMs);
    if (!c.answered)
        return -1;
    // Half the target or less is sure, twice the target or more unsure; each recent miss in ten
    // weighs a quarter.
    const int time =
        static_cast<int>(std::clamp((c.timePerMille - 500.0) / 1500.0, 0.0, 1.0) * 1000.0);
    const int misses = c.recentMisses * 2500 / std::max(c.recent, 1);
    return std::max(time, std::min(misses, 1000));
}

COLORREF HeatColour(int unsureness) {
    struct Stop {
        int at, r, g, b;
    };
    static constexpr Stop stops[] = {{0, 96, 208, 96}, {500, 240, 224, 64}, {1000, 232, 72, 64}};
    const int u = std::clamp(unsureness, 0, 1000);
    const Stop &from = u <= 500 ? stops[0] : stops[1];
    const Stop &to = u <= 500 ? stops[1] : stops[2];
    const int t = u - from.at; // 0 .. 500
    const auto mix = [t](int a, int b) { return static_cast<BYTE>(a + (b - a) * t / 500); };
    return RGB(mix(from.r, to.r), mix(from.g, to.g), mix(from.b, to.b));
}

int GroupToIntroduce(const KeysLesson &lesson, const std::vector<bool> &introduced) {
    for (int g = 0; g < lesson.unlockedGroups && g < static_cast<int>(lesson.groups.size()); ++g) {
        if (static_cast<size_t>(g) < introduced.size() && introduced[static_cast<size_t>(g)])
            continue;
        const std::vector<int> &roots = lesson.groups[static_cast<size_t>(g)].roots;
        if (std::none_of(roots.begin(), roots.end(), [&](int root) {
                return lesson.stats[static_cast<size_t>(root)].answers > 0;
            }))
            return g;
    }
    return -1;
}

std::vector<int> UnlockedRoots(const KeysLesson &lesson) {
    std::vector<int> roots;
    for (int g = 0; g < lesson.unlockedGroups && g < static_cast<int>(lesson.groups.size()); ++g)
        roots.insert(roots.end(), lesson.groups[static_cast<size_t>(g)].roots.begin(),
                     lesson.groups[static_cast<size_t>(g)].roots.end());
    return roots;
}

int ChooseRoot(KeysLesson *lesson) {
    std::vector<int> roots = UnlockedRoots(*lesson);
    if (roots.empty())
        return 0;
    int chosen = 0;
    if (lesson->againRoot != 0 && lesson->againDue <= 0) {
        chosen = lesson->againRoot;
        lesson->againRoot = 0;
    }
    if (roots.size() > 1)
        std::erase(roots, lesson->lastRoot);
    if (chosen == 0 && roots.size() > 1) // a missed root waits for its turn: two others first
        std::erase(roots, lesson->againRoot);
    const std::vector<int> fresh = [&] {
        std::vector<int> candidates = BlockingRoots(*lesson);
        if (candidates.size() > 1)
            std::erase(candidates, lesson->lastRoot);
        if (chosen == 0) // a missed root waits its turn, however much it blocks
            std::erase(candidates, lesson->againRoot);
        return candidates;
    }();
    const bool askNew =
        chosen == 0 && !lesson->lastWasNew && !fresh.empty() && fresh.front() != lesson->lastRoot;
    if (askNew)
        chosen = WeakestOf(*lesson, fresh);
    else if (chosen == 0)
        chosen = WeightedDraw(lesson, roots);
    lesson->lastWasNew = askNew;
    if (lesson->againRoot != 0 && chosen != lesson->againRoot)
        --lesson->againDue;
    lesson->lastRoot = chosen;
    return chosen;
}
