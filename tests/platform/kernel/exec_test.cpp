// WinExec and CreateProcessA: Windows' command-line splitting carried to the started program's
// WinMain, the search order, the .exe fallback, Windows' result codes, no shell, and no zombies
// left behind. The started program is qxexec_helper, a qxwin program that reports what it received.

#include "kernel/command_line.h"
#include "temp_folder.h"

#include <windows.h>

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <optional>
#include <sstream>
#include <vector>

namespace {

namespace fs = std::filesystem;
using qx::kernel::command_line_split;

const fs::path helper = QX_HELPER_PATH;

struct Report {
    int show = -1;
    std::string program;
    std::string tail;
};

class WinExecTest : public ::testing::Test {
  protected:
    WinExecTest() : report_(folder_.path() / "report") {
        ::setenv("QX_HELPER_OUT", report_.c_str(), 1);
    }
    ~WinExecTest() override { ::unsetenv("QX_HELPER_OUT"); }

    // Starts a command line and waits (boundedly) for the helper's report.
    std::optional<Report> run(const std::string &command, UINT show = SW_SHOWNORMAL) {
        fs::remove(report_);
        const UINT result = WinExec(command.c_str(), show);
        EXPECT_GT(result, 31u) << command;
        if (result <= 31)
            return std::nullopt;
        return wait_for_report();
    }

    std::optional<Report> wait_for_report() {
        for (int i = 0; i < 2000 && !fs::exists(report_); ++i)
            ::usleep(10000);
        if (!fs::exists(report_))
            return std::nullopt;
        std::istringstream in(TempFolder::read(report_));
        Report report;
        std::string show;
        std::getline(in, show);
        std::getline(in, report.program);
        std::getline(in, report.tail, '\0');
        report.show = std::stoi(show);
        return report;
    }

    // Puts a copy of the helper at name (relative to the current directory).
    static void copy_helper(const fs::path &name) {
        if (name.has_parent_path())
            fs::create_directories(name.parent_path());
        fs::copy_file(helper, name, fs::copy_options::overwrite_existing);
    }

    TempFolder folder_;
    fs::path report_;
};

TEST_F(WinExecTest, PassesArgumentsToWinMainExactly) {
    const struct {
        std::string tail;
        std::string received;
    } cases[] = {
        {"/M:1234", "/M:1234"},
        {"\"a b\" c", "\"a b\" c"},
        {"  spaced   out  ", "spaced out"},
        {"a\\\"b \"q\\\\\"", "\"a\\\"b\" q\\"},
        {"快 \"手 訓\" 許 /M:-5", "快 \"手 訓\" 許 /M:-5"},
        {"\"\" x", "\"\" x"},
        {"", ""},
    };
    for (const auto &c : cases) {
        const auto report = run("qxexec_helper " + c.tail);
        ASSERT_TRUE(report) << c.tail;
        EXPECT_EQ(report->tail, c.received) << c.tail;
        EXPECT_EQ(command_line_split(report->tail), command_line_split(c.tail)) << c.tail;
        EXPECT_EQ(report->show, SW_SHOWNORMAL);
        EXPECT_EQ(fs::path(report->program), helper);
    }
}

TEST_F(WinExecTest, TheShowCommandReachesWinMain) {
    for (const UINT show : {UINT(SW_HIDE), UINT(SW_SHOWMINIMIZED), UINT(SW_SHOW)}) {
        const auto report = run("qxexec_helper", show);
        ASSERT_TRUE(report);
        EXPECT_EQ(report->show, int(show));
    }
}

TEST_F(WinExecTest, NoShellEverSeesTheCommandLine) {
    const std::string tail = "; touch pwned $(touch pwned2) `touch pwned3` | x > out & y";
    const auto report = run("qxexec_helper " + tail);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->tail, tail);
    for (const char *name : {"pwned", "pwned2", "pwned3", "out"})
        EXPECT_FALSE(fs::exists(name)) << name;
}

TEST_F(WinExecTest, FindsProgramsInWindowsOrderWithTheExeFallback) {
    // The starting program's folder holds qxexec_helper and comes before the current directory:
    // a copy planted there is not the one started.
    auto report = run("QXEXEC_HELPER.EXE x");
    ASSERT_TRUE(report);
    EXPECT_EQ(fs::path(report->program), helper) << "found without .exe, lower-cased";
    EXPECT_EQ(report->tail, "x");

    copy_helper("qxexec_helper");
    report = run("qxexec_helper y");
    ASSERT_TRUE(report);
    EXPECT_EQ(fs::path(report->program), helper) << "the planted copy ran";

    copy_helper("bin/onpath");
    const std::string saved_path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH",
             (folder_.path() / "nothing-here:")
                 .string()
                 .append((folder_.path() / "bin").string())
                 .c_str(),
             1);
    report = run("OnPath.exe z");
    ::setenv("PATH", saved_path.c_str(), 1);
    ASSERT_TRUE(report);
    EXPECT_EQ(fs::path(report->program), folder_.path() / "bin" / "onpath");

    copy_helper("my prog");
    report = run("\"my prog\" \"two words\"");
    ASSERT_TRUE(report);
    EXPECT_EQ(fs::path(report->program), folder_.path() / "my prog");
    EXPECT_EQ(report->tail, "\"two words\"");

    copy_helper("sub/tool");
    report = run("SUB\\Tool.exe w");
    ASSERT_TRUE(report);
    EXPECT_EQ(fs::path(report->program), folder_.path() / "sub" / "tool");
}

TEST_F(WinExecTest, FailuresGiveWindowsResultCodes) {
    TempFolder::write("data.txt", "not a program");
    TempFolder::write("sub/readme", "");
    const struct {
        const char *command;
        UINT result;
    } cases[] = {
        {"no_such_program_qx", ERROR_FILE_NOT_FOUND},
        {"no_such_program_qx.exe /M:1", ERROR_FILE_NOT_FOUND},
        {"sub\\no_such_program_qx", ERROR_FILE_NOT_FOUND},
        {"nofolder\\prog", ERROR_PATH_NOT_FOUND},
        {"data.txt", ERROR_BAD_FORMAT},
        {"sub/readme", ERROR_BAD_FORMAT},
        {"sub", ERROR_BAD_FORMAT},
        {"", ERROR_FILE_NOT_FOUND},
        {"   ", ERROR_FILE_NOT_FOUND},
    };
    for (const auto &c : cases)
        EXPECT_EQ(WinExec(c.command, SW_SHOWNORMAL), c.result) << c.command;
    EXPECT_EQ(WinExec(nullptr, SW_SHOWNORMAL), UINT(ERROR_FILE_NOT_FOUND));
}

std::vector<pid_t> children() {
    std::ifstream in("/proc/self/task/" + std::to_string(::gettid()) + "/children");
    std::vector<pid_t> pids;
    for (pid_t pid = 0; in >> pid;)
        pids.push_back(pid);
    return pids;
}

char process_state(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const size_t close = line.rfind(')');
    return close == std::string::npos || close + 2 >= line.size() ? '?' : line[close + 2];
}

TEST_F(WinExecTest, EndedChildrenAreReaped) {
    const std::vector<pid_t> before = children();
    ASSERT_TRUE(run("qxexec_helper")); // the helper has reported and is ending
    // Gone once it has ended, with no further call into qxwin: never left as a zombie.
    auto started = [&before] {
        std::vector<pid_t> pids;
        for (pid_t pid : children()) {
            if (std::find(before.begin(), before.end(), pid) == before.end())
                pids.push_back(pid);
        }
        return pids;
    };
    for (int i = 0; i < 2000 && !started().empty(); ++i)
        ::usleep(10000);
    for (pid_t pid : started())
        ADD_FAILURE() << "child " << pid << " left in state " << process_state(pid);
}

// CreateProcessA: the same start, and handles that tell when the process ends and how.
TEST_F(WinExecTest, CreateProcessHandlesTellTheEndAndTheExitCode) {
    copy_helper("qxexec_helper");
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWMINIMIZED;
    PROCESS_INFORMATION info{};
    char command[] = "qxexec_helper /M:7";
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    const std::optional<Report> report = wait_for_report();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->tail, "/M:7");
    EXPECT_EQ(report->show, SW_SHOWMINIMIZED);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 20000), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
    // Closed handles are none any more.
    EXPECT_FALSE(CloseHandle(info.hProcess));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_FAILED);
    EXPECT_FALSE(GetExitCodeProcess(info.hProcess, &code));
}

TEST_F(WinExecTest, CreateProcessSeesAKilledProcessEnd) {
    PROCESS_INFORMATION info{};
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    char command[] = "sleep 30";
    ASSERT_TRUE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                               &startup, &info));
    EXPECT_EQ(WaitForSingleObject(info.hProcess, 0), WAIT_TIMEOUT);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
    ASSERT_EQ(::kill(static_cast<pid_t>(info.dwProcessId), SIGKILL), 0);
    EXPECT_EQ(WaitForSingleObject(info.hProcess, INFINITE), WAIT_OBJECT_0);
    EXPECT_TRUE(GetExitCodeProcess(info.hProcess, &code));
    EXPECT_EQ(code, 128u + SIGKILL);
    EXPECT_TRUE(CloseHandle(info.hThread));
    EXPECT_TRUE(CloseHandle(info.hProcess));
}

TEST_F(WinExecTest, CreateProcessRefusalsSetTheLastError) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    char missing[] = "no_such_program_here";
    EXPECT_FALSE(CreateProcessA(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    char command[] = "sleep 1";
    EXPECT_FALSE(CreateProcessA("sleep", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, "/tmp",
                                &startup, &info));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CloseHandle(nullptr));
}

} // namespace
