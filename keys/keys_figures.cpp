/*
 * keys_figures.cpp - the figures of a finished run: roots a minute, accuracy and the three
 * roots the learner struggled with most.
 */

#include "keys_run.h"

#include "run_figures.h"

#include <algorithm>
#include <map>

KeysFigures RunFigures(const KeysRun &run) {
    KeysFigures figures{};
    int right = 0;
    // A root's misses, and the time of its right answers: a miss says more than a slow answer,
    // and a missed answer's time says nothing of how fast the key is found.
    struct Sum {
        DWORD misses = 0;
        DWORD ms = 0;
        DWORD right = 0;
    };
    std::map<int, Sum> sums;
    for (const KeysAnswer &a : run.answers) {
        right += a.right ? 1 : 0;
        Sum &s = sums[a.root];
        if (a.right) {
            s.ms += a.ms;
            ++s.right;
        } else {
            ++s.misses;
        }
    }
    figures.rootsPerMinute =
        LessonSpeedTenths(static_cast<DWORD>(right), run.endTick - run.startTick);
    if (!run.answers.empty())
        figures.accuracy = static_cast<DWORD>(right * 1000 / static_cast<int>(run.answers.size()));
    struct Struggle {
        int root;
        DWORD misses;
        DWORD meanMs; // of the right answers; 0 when there were none
    };
    std::vector<Struggle> struggles;
    for (const auto &[root, s] : sums)
        struggles.push_back({root, s.misses, s.right > 0 ? s.ms / s.right : 0});
    // Most missed first, then slowest; equal ones in root order.
    std::sort(struggles.begin(), struggles.end(), [](const Struggle &a, const Struggle &b) {
        if (a.misses != b.misses)
            return a.misses > b.misses;
        return a.meanMs != b.meanMs ? a.meanMs > b.meanMs : a.root < b.root;
    });
    for (size_t i = 0; i < 3 && i < struggles.size(); ++i) {
        figures.slowRoots[i] = struggles[i].root;
        figures.slowMisses[i] = struggles[i].misses;
        figures.slowMs[i] = struggles[i].meanMs;
    }
    return figures;
}
