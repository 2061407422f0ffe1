/*
 * keys_figures.cpp - the figures of a finished run: roots a minute, accuracy and the three
 * slowest roots.
 */

#include "keys_run.h"

#include "run_figures.h"

#include <algorithm>
#include <map>

KeysFigures RunFigures(const KeysRun &run) {
    KeysFigures figures{};
    int right = 0;
    struct Sum {
        DWORD ms = 0;
        DWORD count = 0;
    };
    std::map<int, Sum> sums;
    for (const KeysAnswer &a : run.answers) {
        right += a.right ? 1 : 0;
        Sum &s = sums[a.root];
        s.ms += a.ms;
        ++s.count;
    }
    figures.rootsPerMinute =
        LessonSpeedTenths(static_cast<DWORD>(right), run.endTick - run.startTick);
    if (!run.answers.empty())
        figures.accuracy = static_cast<DWORD>(right * 1000 / static_cast<int>(run.answers.size()));
    std::vector<std::pair<DWORD, int>> means;
    for (const auto &[root, s] : sums)
        means.emplace_back(s.ms / s.count, root);
    // Slowest first; equal means in root order.
    std::sort(means.begin(), means.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    for (size_t i = 0; i < 3 && i < means.size(); ++i) {
        figures.slowRoots[i] = means[i].second;
        figures.slowMs[i] = means[i].first;
    }
    return figures;
}
