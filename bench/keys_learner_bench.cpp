// keys_learner_bench.cpp - a simulated learner through the root-key lesson's own choice of roots
// and unlock rule: how many runs and answers open every group. The learner's answer time for a
// root falls with practice by the power law of practice, T = T1 * n^-0.4 at its n-th answer,
// and each answer is a slip (a wrong key) with a set probability. Not a timing: the figures are
// counters ("runs", "answers", "worst_gap": the most runs between two groups opening), averaged
// over seeds. Run directly: ./keys_learner_bench --benchmark_counters_tabular=true

#include "keys_lesson.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

constexpr int kRunAnswers = 60;  // Answers= of the default pack
constexpr int kTargetMs = 1500;  // TargetTime= of the default pack
constexpr int kSeeds = 20;       // learners averaged
constexpr int kGiveUpRuns = 200; // a learner still locked out after this many runs stops

// The default pack's groups: 哲理 1-7, 筆畫 8-14, 人體 15-18, 字形 19-23 25, 其他 24 26.
std::vector<KeysGroup> Groups() {
    return {{"1", {1, 2, 3, 4, 5, 6, 7}},
            {"2", {8, 9, 10, 11, 12, 13, 14}},
            {"3", {15, 16, 17, 18}},
            {"4", {19, 20, 21, 22, 23, 25}},
            {"5", {24, 26}}};
}

struct Outcome {
    int runs = 0, answers = 0, worstGap = 0;
};

Outcome Learn(double firstMs, double slip, unsigned seed) {
    KeysLesson lesson = MakeLesson(Groups(), 26, kTargetMs);
    lesson.random = seed;
    std::mt19937 rng(seed);
    std::bernoulli_distribution slips(slip);
    std::vector<int> practice(27, 0);
    Outcome out;
    int lastOpenRun = 0;
    while (lesson.unlockedGroups < static_cast<int>(lesson.groups.size()) &&
           out.runs < kGiveUpRuns) {
        ++out.runs;
        for (int a = 0; a < kRunAnswers; ++a) {
            const int root = ChooseRoot(&lesson);
            const int n = ++practice[static_cast<size_t>(root)];
            const auto ms = static_cast<DWORD>(firstMs * std::pow(n, -0.4));
            ++out.answers;
            if (AnswerRoot(&lesson, root, ms, slips(rng) ? FALSE : TRUE)) {
                out.worstGap = std::max(out.worstGap, out.runs - lastOpenRun);
                lastOpenRun = out.runs;
                if (lesson.unlockedGroups == static_cast<int>(lesson.groups.size()))
                    break;
            }
        }
    }
    return out;
}

void BM_LearnerOpensEveryGroup(benchmark::State &state) {
    const double firstMs = static_cast<double>(state.range(0));
    const double slip = static_cast<double>(state.range(1)) / 100.0;
    Outcome sum;
    for (auto _ : state) {
        sum = {};
        for (unsigned seed = 1; seed <= kSeeds; ++seed) {
            const Outcome o = Learn(firstMs, slip, seed);
            sum.runs += o.runs;
            sum.answers += o.answers;
            sum.worstGap = std::max(sum.worstGap, o.worstGap);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["first_ms"] = firstMs;
    state.counters["slip_pct"] = slip * 100;
    state.counters["runs"] = static_cast<double>(sum.runs) / kSeeds;
    state.counters["answers"] = static_cast<double>(sum.answers) / kSeeds;
    state.counters["worst_gap"] = sum.worstGap;
}
BENCHMARK(BM_LearnerOpensEveryGroup)
    ->ArgsProduct({{1000, 2000, 3000}, {2, 10}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
