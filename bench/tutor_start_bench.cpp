// tutor_start_bench.cpp - the lesson menu as a whole process: from starting build/package/tutor
// (headless, default pack) to its first frame, seen as the first moment its message loop
// answers "idle" over the automation socket (frames are presented when the loop goes idle).
// The figure includes one request's round trip (the client's start-up and the loop's wait for
// the socket), so it is an upper bound; the counter request_ms is that round trip measured on
// the already running process, and start minus request_ms estimates the first frame itself.

#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <time.h>

#include <string>
#include <vector>

extern char **environ;

namespace {

pid_t Spawn(const std::vector<std::string> &arguments, bool quiet) {
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 1, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", 1, 0);
    }
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int Wait(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void TutorStartToFirstFrame(benchmark::State &state) {
    if (chdir(TUTOR_PACK_DIR) != 0) {
        state.SkipWithError("no package folder");
        return;
    }
    setenv("QX_BACKEND", "headless", 1);
    setenv("QX_AUTOMATION", "1", 1);
    setenv("QX_MSGBOX_LOG", "/dev/null", 1);
    double request = 0;
    int requests = 0;
    for (auto _ : state) {
        const pid_t tutor = Spawn({"./tutor"}, true);
        if (tutor < 0) {
            state.SkipWithError("tutor did not start");
            break;
        }
        const std::string pid = std::to_string(tutor);
        while (Wait(Spawn({QXDRIVE, "--pid", pid, "idle"}, true)) != 0)
            ;
        state.PauseTiming();
        const double before = NowMs();
        Wait(Spawn({QXDRIVE, "--pid", pid, "idle"}, true));
        request += NowMs() - before;
        ++requests;
        kill(tutor, SIGTERM);
        Wait(tutor);
        state.ResumeTiming();
    }
    if (requests > 0)
        state.counters["request_ms"] = request / requests;
}
BENCHMARK(TutorStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
