// Fuzz target: any bytes as the learner's history, read whole and streamed kind by kind; every
// entry read is sound, written out again it reads back the same, and the figures drawn from it
// come out.

#include "learner.h"
#include "learner_export.h"
#include "learner_figures.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

bool SoundRun(const LearnerRun &run) {
    return std::isfinite(run.speed) && run.speed >= 0 && run.speed <= kLearnerFastest &&
           run.seconds >= 0 && run.right >= 0 && run.misses >= 0;
}

// The entries of b as a's, the run's speed to the one decimal the file holds.
bool SameEntries(const LearnerEntries &a, const LearnerEntries &b) {
    if (a.runs.size() != b.runs.size() || a.misses.size() != b.misses.size() ||
        a.answers.size() != b.answers.size() || a.cleans.size() != b.cleans.size() ||
        a.states.size() != b.states.size())
        return false;
    for (size_t i = 0; i < a.runs.size(); ++i) {
        const LearnerRun &x = a.runs[i], &y = b.runs[i];
        if (x.when != y.when || x.program != y.program || x.text != y.text ||
            x.seconds != y.seconds || x.right != y.right || x.misses != y.misses ||
            x.pack != y.pack || std::fabs(x.speed - y.speed) > 0.051)
            return false;
    }
    for (size_t i = 0; i < a.misses.size(); ++i) {
        const LearnerMiss &x = a.misses[i], &y = b.misses[i];
        if (x.when != y.when || x.program != y.program || x.due != y.due || x.typed != y.typed ||
            x.ms != y.ms)
            return false;
    }
    for (size_t i = 0; i < a.answers.size(); ++i) {
        const LearnerAnswer &x = a.answers[i], &y = b.answers[i];
        if (x.when != y.when || x.program != y.program || x.item != y.item ||
            x.expected != y.expected || x.given != y.given || x.right != y.right ||
            x.ms != y.ms || x.hints != y.hints)
            return false;
    }
    for (size_t i = 0; i < a.cleans.size(); ++i)
        if (a.cleans[i].when != b.cleans[i].when || a.cleans[i].program != b.cleans[i].program ||
            a.cleans[i].characters != b.cleans[i].characters)
            return false;
    for (size_t i = 0; i < a.states.size(); ++i)
        if (a.states[i].when != b.states[i].when || a.states[i].program != b.states[i].program ||
            a.states[i].name != b.states[i].name || a.states[i].value != b.states[i].value)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const std::filesystem::path folder = std::filesystem::temp_directory_path();
    static const std::string path = (folder / "qxfuzz-history.txt").string();
    static const std::string again = (folder / "qxfuzz-history-again.txt").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    const LearnerHistory h = LearnerRead(path);
    if (!h.found || h.readFailed)
        std::abort(); // a file is always read, whatever it holds
    for (const LearnerRun &run : h.runs)
        if (!SoundRun(run))
            std::abort();
    for (const LearnerMiss &miss : h.misses)
        if (miss.due.empty())
            std::abort();

    // Streamed: the same entries kind by kind; the misses alone, no more damage than in all.
    LearnerEntries streamed;
    LearnerSink all;
    all.run = [&](LearnerRun &&e) { streamed.runs.push_back(std::move(e)); };
    all.miss = [&](LearnerMiss &&e) { streamed.misses.push_back(std::move(e)); };
    all.answer = [&](LearnerAnswer &&e) { streamed.answers.push_back(std::move(e)); };
    all.clean = [&](LearnerClean &&e) { streamed.cleans.push_back(std::move(e)); };
    all.state = [&](LearnerState &&e) { streamed.states.push_back(std::move(e)); };
    const LearnerHistory counts = LearnerScan(path, all);
    if (!SameEntries(h, streamed) || counts.damaged != h.damaged || counts.version != h.version)
        std::abort();
    size_t misses = 0;
    LearnerSink onlyMisses;
    onlyMisses.miss = [&](LearnerMiss &&) { ++misses; };
    if (LearnerScan(path, onlyMisses).damaged > h.damaged || misses != h.misses.size())
        std::abort();

    // Written again, read back the same, with nothing damaged.
    std::filesystem::remove(again);
    if (!LearnerAppend(again, h))
        std::abort();
    const LearnerHistory back = LearnerRead(again);
    if (back.damaged != 0 || !SameEntries(h, back))
        std::abort();

    const auto series = LearnerSpeedSeries(h, "drill", 8 * 3600, 60);
    const auto book = LearnerErrorBook(h);
    const auto most = LearnerMostMissed(h, 10);
    const LearnerWeek week = LearnerThisWeek(h, 1740800000, 8 * 3600);
    const std::string csv = LearnerCsv(h, 8 * 3600);
    for (const LearnerPoint &p : series)
        if (!std::isfinite(p.speed) || !std::isfinite(p.accuracy))
            std::abort();
    (void)book;
    (void)most;
    (void)week;
    (void)csv;
    return 0;
}
