// The installer's copy walk against `cp -r` on the same tree, in the same run: the default pack
// plus a tree of 2,000 files, 200 MB in all (QX_SETUP_BENCH_MB and QX_SETUP_BENCH_FILES change
// them; QX_SETUP_BENCH_FILES=0 copies the default pack alone). Reported, as medians of rounds in
// which the two take turns going first: the walk's time (its files on disk and in place), cp
// -r's time and their ratio; cp -r followed by writing its file system to disk (syncfs), and the
// walk's ratio to that, the comparison that counts (the walk makes its files durable, cp -r
// alone does not); and the time of CopyFileA alone on the same files.

#include "setup_state.h"
#include "install_run.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern char **environ;

namespace {

namespace fs = std::filesystem;

struct Tree {
    fs::path root, source;
    Tree() {
        ::setenv("QX_BACKEND", "headless", 0);
        root = fs::temp_directory_path() / ("qxsetup-bench-" + std::to_string(::getpid()));
        source = root / "package";
        fs::create_directories(source);
        // A runtime folder of its own, as on a desktop where setup runs alone: the windows of
        // whatever else runs on this machine do not weigh on the dialog's creation.
        fs::create_directory(root / "run");
        fs::permissions(root / "run", fs::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", (root / "run").c_str(), 1);
        fs::copy(QX_PACKAGE_DIR, source, fs::copy_options::recursive);
        const char *mb = std::getenv("QX_SETUP_BENCH_MB");
        const size_t total = static_cast<size_t>(mb != nullptr ? std::atol(mb) : 200) << 20;
        const char *count = std::getenv("QX_SETUP_BENCH_FILES");
        const size_t files = count != nullptr ? std::strtoul(count, nullptr, 10) : 2000;
        const size_t size = files > 0 ? total / files : 0;
        std::mt19937 random(7);
        std::string bytes(size, '\0');
        for (size_t i = 0; i < files; ++i) {
            for (char &c : bytes)
                c = static_cast<char>(random());
            const fs::path folder = source / ("texts" + std::to_string(i / 100));
            fs::create_directories(folder);
            std::ofstream(folder / ("t" + std::to_string(i) + ".bin"), std::ios::binary) << bytes;
        }
    }
    ~Tree() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// <chrono> cannot be compiled with the Big5 execution character set.
Tree &SharedTree() {
    static Tree tree;
    return tree;
}

double Now() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct CpTimes {
    double copy = -1;   // cp -r alone
    double synced = -1; // cp -r, then its file system written to disk, as the walk writes through
};

CpTimes CopyWithCp(const fs::path &source, const fs::path &target) {
    const std::string from = source.string(), to = target.string();
    const char *argv[] = {"cp", "-r", from.c_str(), to.c_str(), nullptr};
    CpTimes times;
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return times;
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return times;
    times.copy = Now() - start;
    const int folder = ::open(to.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0 && ::syncfs(folder) == 0)
        times.synced = Now() - start;
    if (folder >= 0)
        ::close(folder);
    return times;
}

double CopyWithSetup(const fs::path &source, const fs::path &target) {
    ResetInstallPlan(g_plan);
    std::strcpy(g_plan.installPath, target.c_str());
    std::strcpy(g_sourcePath, source.c_str());
    g_plan.totalSize = 1;
    const double start = Now();
    const INT_PTR result = DialogBoxParamA(nullptr, "INSTALL", nullptr, CopyDlgProc, 0);
    return result == 1 ? Now() - start : -1;
}

double Median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void BM_CopyWalkAgainstCpR(benchmark::State &state) {
    Tree &tree = SharedTree();
    const fs::path target = tree.root / "target";
    std::vector<double> walks, cps, cpsSynced;
    bool cpFirst = true;
    for (auto _ : state) {
        // Each copy starts once the pages of the last one are written back, so that neither
        // pays for the other's write-back; the two also take turns going first.
        CpTimes cpTimes;
        double walkSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            fs::remove_all(target);
            ::sync();
            if ((turn == 0) == cpFirst)
                cpTimes = CopyWithCp(tree.source, target);
            else
                walkSeconds = CopyWithSetup(tree.source, target);
        }
        cpFirst = !cpFirst;
        if (cpTimes.copy < 0 || cpTimes.synced < 0 || walkSeconds < 0) {
            state.SkipWithError("a copy failed");
            break;
        }
        state.SetIterationTime(walkSeconds);
        walks.push_back(walkSeconds);
        cps.push_back(cpTimes.copy);
        cpsSynced.push_back(cpTimes.synced);
    }
    fs::remove_all(target);
    if (!cps.empty()) {
        state.counters["walk_median_ms"] = Median(walks) * 1000;
        state.counters["cp_r_ms"] = Median(cps) * 1000;
        state.counters["ratio"] = Median(walks) / Median(cps);
        state.counters["cp_r_synced_ms"] = Median(cpsSynced) * 1000;
        state.counters["ratio_synced"] = Median(walks) / Median(cpsSynced);
    }
}
BENCHMARK(BM_CopyWalkAgainstCpR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

namespace {

// The copy primitive alone over the same tree, without dialog, listing or repaint: tells the
// walk's own cost from that of CopyFileA. The tree is listed, and each target path made, before
// the clock starts.
struct CopyStep {
    bool folder = false;
    std::string from, to;
};

std::vector<CopyStep> ListCopySteps(const fs::path &source, const fs::path &target) {
    const std::string prefix = source.string();
    std::vector<CopyStep> steps;
    for (const auto &e : fs::recursive_directory_iterator(source)) {
        const std::string from = e.path().string();
        steps.push_back({e.is_directory(), from, target.string() + from.substr(prefix.size())});
    }
    return steps;
}

void BM_PlainCopyFileA(benchmark::State &state) {
    Tree &tree = SharedTree();
    const fs::path target = tree.root / "target2";
    const std::vector<CopyStep> steps = ListCopySteps(tree.source, target);
    for (auto _ : state) {
        fs::remove_all(target);
        ::sync();
        const double start = Now();
        CreateDirectoryA(target.c_str(), nullptr);
        for (const CopyStep &step : steps) {
            if (step.folder)
                CreateDirectoryA(step.to.c_str(), nullptr);
            else
                CopyFileA(step.from.c_str(), step.to.c_str(), FALSE);
        }
        state.SetIterationTime(Now() - start);
    }
    fs::remove_all(target);
}
BENCHMARK(BM_PlainCopyFileA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
