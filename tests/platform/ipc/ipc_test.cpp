// ipc_test.cpp - windows of other processes: the hand-back between two programs in both number
// forms, showing a window of another process, the private runtime folder, the reclaiming of a
// dead process's entries, and a socket that no other user can reach.

#include "support/process.h"
#include "support/temp_folder.h"

#include <qxwin_testing.h>
#include <windows.h>

#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

const std::string &runtime_root() {
    static const std::string root = [] {
        const std::string r = qxsupport::MakeProcessFolder("qxwin-ipc-test");
        setenv("XDG_RUNTIME_DIR", r.c_str(), 1);
        setenv("QX_BACKEND", "headless", 1);
        return r;
    }();
    return root;
}

// Set before any window exists, whichever test runs first.
const bool environment_ready = !runtime_root().empty();

const std::string folder() {
    return runtime_root() + "/qxwin";
}

struct Child {
    pid_t pid = -1;
    int out = -1;
};

Child spawn_probe(const std::vector<std::string> &args) {
    runtime_root();
    std::vector<std::string> all{IPC_PROBE};
    all.insert(all.end(), args.begin(), args.end());
    const qxsupport::SpawnedProcess probe = qxsupport::SpawnWithPipe(all);
    EXPECT_GE(probe.pid, 0);
    return {probe.pid, probe.output};
}

// Exit status of a child, or -1 when it does not end within the time.
int wait_exit(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return -1;
}

std::string read_line(int fd) {
    std::string line;
    char c = 0;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, 10000) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

bool exists(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

HWND make_window() {
    static const bool registered = [] {
        WNDCLASSA wc{};
        wc.lpfnWndProc = plain_proc;
        wc.lpszClassName = "IpcTest";
        return RegisterClassA(&wc) != 0;
    }();
    EXPECT_TRUE(registered);
    return CreateWindowExA(0, "IpcTest", "", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr, nullptr,
                           nullptr);
}

uint16_t number_of(HWND h) {
    return static_cast<uint16_t>(reinterpret_cast<uintptr_t>(h));
}

} // namespace

TEST(Ipc, HandBackShowsTheStarterAgainInBothNumberForms) {
    for (const char *form : {"low", "full"}) {
        Child c = spawn_probe({"start", form});
        EXPECT_EQ(wait_exit(c.pid, std::chrono::seconds(20)), 0) << form;
        close(c.out);
    }
}

TEST(Ipc, AProgramThatEndsGivesItsNumbersBack) {
    Child c = spawn_probe({"start", "low"});
    ASSERT_EQ(wait_exit(c.pid, std::chrono::seconds(20)), 0);
    close(c.out);
    // The starter ended with its window still there: its entry went with it.
    DIR *dir = opendir(folder().c_str());
    ASSERT_NE(dir, nullptr);
    std::vector<std::string> left;
    while (const dirent *e = readdir(dir))
        if (e->d_name[0] == 'w' || e->d_name[0] == 'p') {
            char path[512];
            std::snprintf(path, sizeof path, "%s/%s", folder().c_str(), e->d_name);
            char text[64] = {};
            if (FILE *f = std::fopen(path, "r")) {
                std::fgets(text, sizeof text, f);
                std::fclose(f);
            }
            if (std::atol(text) == c.pid ||
                std::string(e->d_name) == "p" + std::to_string(c.pid) + ".sock")
                left.push_back(e->d_name);
        }
    closedir(dir);
    EXPECT_TRUE(left.empty()) << left.front();
}

TEST(Ipc, RuntimeFolderEntriesAndSocketArePrivate) {
    HWND h = make_window();
    ASSERT_NE(h, nullptr);
    struct stat st {};
    ASSERT_EQ(lstat(folder().c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    const std::string entry = folder() + "/w" + std::to_string(number_of(h));
    ASSERT_EQ(lstat(entry.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    const std::string socket_path = folder() + "/p" + std::to_string(getpid()) + ".sock";
    ASSERT_EQ(lstat(socket_path.c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    DestroyWindow(h);
    EXPECT_FALSE(exists(entry)) << "a destroyed window gives its number back";
}

TEST(Ipc, AnotherProcessesWindowIsShownAndItsEntriesReclaimedWhenItDies) {
    Child c = spawn_probe({"hold"});
    const std::string line = read_line(c.out);
    ASSERT_FALSE(line.empty());
    HWND theirs = reinterpret_cast<HWND>(static_cast<intptr_t>(std::stol(line)));
    EXPECT_TRUE(IsWindow(theirs));
    EXPECT_TRUE(IsWindowVisible(theirs));
    EXPECT_TRUE(ShowWindow(theirs, SW_HIDE)) << "it was visible";
    EXPECT_FALSE(ShowWindow(theirs, SW_HIDE)) << "now hidden";
    EXPECT_FALSE(IsWindowVisible(theirs));
    EXPECT_EQ(GetWindowLongA(theirs, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    EXPECT_TRUE(SetWindowPos(theirs, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
    EXPECT_NE(GetWindowLongA(theirs, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // The low 16 bits alone name the same window.
    HWND low = reinterpret_cast<HWND>(reinterpret_cast<uintptr_t>(theirs) & 0xFFFF);
    EXPECT_TRUE(ShowWindow(low, SW_SHOW) == FALSE && IsWindowVisible(theirs));

    const std::string entry = folder() + "/w" + std::to_string(number_of(theirs));
    const std::string their_socket = folder() + "/p" + std::to_string(c.pid) + ".sock";
    ASSERT_TRUE(exists(entry));
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
    EXPECT_FALSE(IsWindow(theirs)) << "the entry of a dead process names no window";
    EXPECT_FALSE(ShowWindow(theirs, SW_SHOW));
    // The next allocation sweeps what the dead process left.
    HWND mine = make_window();
    EXPECT_FALSE(exists(entry));
    EXPECT_FALSE(exists(their_socket));
    DestroyWindow(mine);
}

// Without a runtime folder from the session, another user may have made the fallback folder
// first. Both ends of a hand-back then pass it over for the same next name and still meet,
// and nothing of theirs goes into the squatter's folder.
TEST(Ipc, ASquattedFallbackFolderIsPassedOverByEveryProgram) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to make a folder as another user";
    const std::string tmp = qxsupport::MakeTempFolder("qxwin-squat-test").string();
    const std::string squatted = tmp + "/qxwin-" + std::to_string(getuid());
    ASSERT_EQ(mkdir(squatted.c_str(), 0777), 0);
    ASSERT_EQ(chown(squatted.c_str(), 65534, 65534), 0);
    ASSERT_EQ(chmod(squatted.c_str(), 0777), 0);
    ASSERT_EQ(chmod(tmp.c_str(), 01777), 0);

    std::vector<std::string> variables{"TMPDIR=" + tmp};
    for (char **e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 && std::strncmp(*e, "TMPDIR=", 7) != 0)
            variables.emplace_back(*e);
    std::vector<char *> env;
    for (std::string &v : variables)
        env.push_back(v.data());
    env.push_back(nullptr);
    char probe[] = IPC_PROBE;
    char start[] = "start";
    char low[] = "low";
    char *argv[] = {probe, start, low, nullptr};
    pid_t pid = -1;
    ASSERT_EQ(posix_spawn(&pid, IPC_PROBE, nullptr, nullptr, argv, env.data()), 0);
    EXPECT_EQ(wait_exit(pid, std::chrono::seconds(20)), 0) << "the started program met its starter";
    EXPECT_TRUE(std::filesystem::is_empty(squatted));
    struct stat st {};
    ASSERT_EQ(lstat((squatted + ".1").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, getuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::filesystem::remove_all(tmp);
}

// A temporary folder that is missing (or no folder) is told as such, not as one other users can
// change.
TEST(Ipc, AMissingTemporaryFolderIsToldAsMissing) {
    const std::string tmp = qxsupport::MakeTempFolder("qxwin-notmp-test").string();
    const std::string errors = tmp + "/errors";
    struct Case {
        std::string folder;
        const char *told;
    };
    const Case cases[] = {
        {tmp + "/missing", "does not exist"},
        {errors, "is not a folder"},
    };
    std::ofstream(errors) << "";
    for (const Case &c : cases) {
        std::vector<std::string> variables{"TMPDIR=" + c.folder};
        for (char **e = environ; *e != nullptr; ++e)
            if (std::strncmp(*e, "XDG_RUNTIME_DIR=", 16) != 0 &&
                std::strncmp(*e, "TMPDIR=", 7) != 0)
                variables.emplace_back(*e);
        std::vector<char *> env;
        for (std::string &v : variables)
            env.push_back(v.data());
        env.push_back(nullptr);
        const std::string told = tmp + "/told";
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, told.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0600);
        char probe[] = IPC_PROBE;
        char hold[] = "hold";
        char *argv[] = {probe, hold, nullptr};
        pid_t pid = -1;
        ASSERT_EQ(posix_spawn(&pid, IPC_PROBE, &files, nullptr, argv, env.data()), 0);
        posix_spawn_file_actions_destroy(&files);
        std::string text;
        for (int i = 0; i < 1000 && text.find('\n') == std::string::npos; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            std::ifstream in(told);
            text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        EXPECT_NE(text.find(c.folder + " " + c.told), std::string::npos) << text;
        EXPECT_EQ(text.find("other users"), std::string::npos) << text;
    }
    std::filesystem::remove_all(tmp);
}

TEST(Ipc, NoOtherUserReachesTheSocket) {
    if (getuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";
    HWND h = make_window();
    const std::string path = folder() + "/p" + std::to_string(getpid()) + ".sock";
    const pid_t pid = fork();
    if (pid == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(10);
        const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::snprintf(addr.sun_path, sizeof addr.sun_path, "%s", path.c_str());
        const bool connected = connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
        _exit(connected ? 1 : 0);
    }
    EXPECT_EQ(wait_exit(pid, std::chrono::seconds(10)), 0);
    DestroyWindow(h);
}

namespace {

// Runs qxdrive with arguments (shell-quoted by the caller); its output and exit status.
std::pair<std::string, int> drive(const std::string &args) {
    const qxsupport::CommandRun run = qxsupport::RunQxdrive(args);
    return {run.output, run.status};
}

} // namespace

TEST(Ipc, AutomationDrivesAProgramOverItsSocket) {
    setenv("QX_AUTOMATION", "1", 1);
    setenv("QX_SCREEN", "640x480", 1);
    Child c = spawn_probe({"hold"});
    unsetenv("QX_AUTOMATION");
    unsetenv("QX_SCREEN");
    const std::string handle = read_line(c.out);
    ASSERT_FALSE(handle.empty());
    const std::string pid = "--pid " + std::to_string(c.pid);

    auto [list, listed] = drive(pid + " windows");
    EXPECT_EQ(listed, 0) << list;
    EXPECT_NE(list.find("window " + handle + " visible=1 topmost=0"), std::string::npos) << list;
    EXPECT_NE(list.find("title=probe"), std::string::npos) << list;

    // Keys and input-method text reach the window procedure; it writes them into its title.
    EXPECT_EQ(drive(pid + " key A").second, 0);
    EXPECT_EQ(drive(pid + " text '日牛'").second, 0);
    EXPECT_EQ(drive(pid + " big5 a7d6").second, 0);
    EXPECT_EQ(drive(pid + " idle").second, 0);
    list = drive(pid + " windows").first;
    EXPECT_NE(list.find("title=probea日牛快"), std::string::npos) << list;

    // A character without a Big5 form beeps; the log tells.
    EXPECT_EQ(drive(pid + " text '😀'").second, 0);
    drive(pid + " idle");
    const auto [log, logged] = drive(pid + " log");
    EXPECT_EQ(logged, 0);
    EXPECT_NE(log.find("event beep\t0"), std::string::npos) << log;

    const std::string shot = runtime_root() + "/shot.bmp";
    EXPECT_EQ(drive(pid + " screenshot " + shot).second, 0);
    struct stat st {};
    ASSERT_EQ(stat(shot.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 54 + 640 * 480 * 3) << "the headless screen of QX_SCREEN";

    const auto [found, waited] = drive(pid + " wait-window '日牛' 5");
    EXPECT_EQ(waited, 0) << found;
    EXPECT_NE(found.find("window " + handle), std::string::npos) << found;
    EXPECT_EQ(drive(pid + " wait-window 'no such title' 0.3").second, 1);
    const std::string listed_processes = drive("list").first;
    EXPECT_NE(listed_processes.find(std::to_string(c.pid) + " ipc_probe"), std::string::npos)
        << listed_processes;

    EXPECT_EQ(drive(pid + " key NOSUCHKEY").second, 2);
    EXPECT_EQ(drive(pid + " frobnicate").second, 1);
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
}

// A request whose key ends the program is still answered: the process writes the replies it
// has made before it cuts its connections.
TEST(Ipc, ARequestThatEndsTheProgramIsAnswered) {
    for (int run = 0; run < 20; ++run) {
        setenv("QX_AUTOMATION", "1", 1);
        Child c = spawn_probe({"hold"});
        unsetenv("QX_AUTOMATION");
        ASSERT_FALSE(read_line(c.out).empty());
        const auto [out, status] = drive("--pid " + std::to_string(c.pid) + " key ESCAPE");
        EXPECT_EQ(status, 0) << "run " << run << ": " << out;
        int ended = -1;
        waitpid(c.pid, &ended, 0);
        EXPECT_TRUE(WIFEXITED(ended) && WEXITSTATUS(ended) == 0) << "run " << run;
        close(c.out);
    }
}

TEST(Ipc, AutomationIsOffUnlessAsked) {
    // A screen size that is no size gives the default screen and a word on standard error.
    setenv("QX_SCREEN", "huge", 1);
    Child c = spawn_probe({"hold"});
    unsetenv("QX_SCREEN");
    ASSERT_FALSE(read_line(c.out).empty());
    const auto [out, status] = drive("--pid " + std::to_string(c.pid) + " key A");
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("automation is off"), std::string::npos) << out;
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    close(c.out);
}

namespace {

// Requests to this process's own socket, one connection each, none waiting for its answer. A
// connection the ending process has already closed refuses the request, which must not end
// the process by SIGPIPE before its own exit.
void keep_asking(sockaddr_un address, std::atomic<bool> &asked) {
    for (;;) {
        const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
            const char request[] = "styles 1\n";
            if (send(fd, request, sizeof request - 1, MSG_NOSIGNAL) > 0)
                asked = true;
        }
        close(fd);
    }
}

} // namespace

// A request that arrives while the process ends is turned away, and nothing it does outlives
// what it uses: the process ends normally, its exit handlers and all.
TEST(IpcDeathTest, ARequestDuringTheProcessEndIsTurnedAway) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int run = 0; run < 10; ++run) {
        EXPECT_EXIT(
            {
                make_window();
                const std::string path = folder() + "/p" + std::to_string(getpid()) + ".sock";
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
                static std::atomic<bool> asked{false};
                for (int i = 0; i < 4; ++i)
                    std::thread(keep_asking, address, std::ref(asked)).detach();
                while (!asked)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                std::exit(0);
            },
            testing::ExitedWithCode(0), "");
    }
}
