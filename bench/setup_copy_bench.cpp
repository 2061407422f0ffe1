// The installer's copy walk against `cp -r` on the same tree, in the same run (budget: within
// 10 %): the default pack plus a tree of 2,000 files, 200 MB in all (QX_SETUP_BENCH_MB and
// QX_SETUP_BENCH_FILES change them). Reported: the walk's time, cp -r's time and their ratio, and
// the time of CopyFileA alone on the same files.

#include "setup_state.h"
#include "install_run.h"

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#include <time.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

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

double CopyWithCp(const fs::path &source, const fs::path &target) {
    const std::string from = source.string(), to = target.string();
    const char *argv[] = {"cp", "-r", from.c_str(), to.c_str(), nullptr};
    const double start = Now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cp", nullptr, nullptr, const_cast<char **>(argv), environ) != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Now() - start : -1;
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

void BM_CopyWalkAgainstCpR(benchmark::State &state) {
    Tree &tree = SharedTree();
    const fs::path target = tree.root / "target";
    double walk = 0, cp = 0;
    bool cpFirst = true;
    for (auto _ : state) {
        // Each copy starts once the pages of the last one are written back, so that neither
        // pays for the other's write-back; the two also take turns going first.
        double cpSeconds = 0, walkSeconds = 0;
        for (int turn = 0; turn < 2; ++turn) {
            fs::remove_all(target);
            ::sync();
            if ((turn == 0) == cpFirst)
                cpSeconds = CopyWithCp(tree.source, target);
            else
                walkSeconds = CopyWithSetup(tree.source, target);
        }
        cpFirst = !cpFirst;
        if (cpSeconds < 0 || walkSeconds < 0) {
            state.SkipWithError("a copy failed");
            break;
        }
        state.SetIterationTime(walkSeconds);
        walk += walkSeconds;
        cp += cpSeconds;
    }
    fs::remove_all(target);
    if (cp > 0) {
        state.counters["cp_r_ms"] = cp * 1000 / static_cast<double>(state.iterations());
        state.counters["ratio"] = walk / cp;
    }
}
BENCHMARK(BM_CopyWalkAgainstCpR)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(6);

} // namespace

namespace {

// The copy primitive alone over the same tree, without dialog, listing or repaint: tells the
// walk's own cost from that of CopyFileA.
void BM_PlainCopyFileA(benchmark::State &state) {
    Tree &tree = SharedTree();
    const fs::path target = tree.root / "target2";
    for (auto _ : state) {
        fs::remove_all(target);
        const double start = Now();
        CreateDirectoryA(target.c_str(), nullptr);
        for (const auto &e : fs::recursive_directory_iterator(tree.source)) {
            const fs::path to = target / fs::relative(e.path(), tree.source);
            if (e.is_directory())
                CreateDirectoryA(to.c_str(), nullptr);
            else
                CopyFileA(e.path().c_str(), to.c_str(), FALSE);
        }
        state.SetIterationTime(Now() - start);
    }
}
BENCHMARK(BM_PlainCopyFileA)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
