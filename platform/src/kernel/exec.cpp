// exec.cpp - WinExec and CreateProcessA: the command line split as Windows does, the program
// resolved in the current directory, the starting program's directory and then PATH, and
// started with posix_spawn (no shell: no text of a command line can ever run as shell code).
// The caller does not wait; each child is reaped by a thread of its own the moment it ends, so
// no ended program lingers as a zombie while the starter runs on (Windows has none), and that
// thread records the end for the handles CreateProcessA gave.

#include "kernel/exec.h"
#include "kernel/codepage.h"
#include "kernel/command_line.h"
#include "kernel/host_paths.h"
#include "kernel/loader.h"
#include "kernel/event_log.h"
#include "kernel/process_handles.h"

#include <windows.h>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <thread>
#include <string>
#include <vector>

extern char **environ;

namespace qx::kernel {
namespace {

// The environment variable that carries WinExec's show command to the child's loader.
constexpr const char *show_variable = "QXWIN_SHOW_COMMAND";

constexpr UINT exec_started = 33;
constexpr UINT exec_out_of_resources = 0;

bool ends_with_exe(std::string_view name) {
    if (name.size() < 4)
        return false;
    const std::string_view tail = name.substr(name.size() - 4);
    return tail[0] == '.' && (tail[1] == 'e' || tail[1] == 'E') &&
           (tail[2] == 'x' || tail[2] == 'X') && (tail[3] == 'e' || tail[3] == 'E');
}

std::string folder_of(const std::string &path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

enum class Found { executable, not_executable, missing };

// Looks name up in a folder (matching ASCII case as a Windows file system would).
Found look_in(const std::string &folder, const std::string &name, std::string &path) {
    const ResolvedPath resolved = host_path_resolve(folder + "/" + name);
    if (resolved.status != PathStatus::found)
        return Found::missing;
    struct stat info {};
    if (::stat(resolved.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return Found::not_executable;
    path = resolved.path;
    return ::access(resolved.path.c_str(), X_OK) == 0 ? Found::executable : Found::not_executable;
}

// The folders a bare program name is searched in, in WinExec's order: the running program's
// own folder before the current one, so a file planted in a working folder never stands in for
// an installed program.
std::vector<std::string> search_folders() {
    std::vector<std::string> folders;
    const std::string program = loader_module_path(nullptr);
    if (!program.empty())
        folders.push_back(folder_of(program));
    folders.emplace_back(".");
    if (const char *path = std::getenv("PATH")) {
        std::string_view rest(path);
        while (true) {
            const size_t colon = rest.find(':');
            const std::string_view entry = rest.substr(0, colon);
            folders.emplace_back(entry.empty() ? "." : std::string(entry));
            if (colon == std::string_view::npos)
                break;
            rest.remove_prefix(colon + 1);
        }
    }
    return folders;
}

// Resolves the program of a command line to an executable file, or a WinExec error.
UINT resolve_program(const std::string &name, std::string &path) {
    const std::vector<std::string> names = program_name_candidates(name);
    bool seen_unrunnable = false;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) {
        // A name with a folder is taken as it stands, relative to the current directory.
        const std::string folder = slash == 0 ? "/" : name.substr(0, slash);
        const ResolvedPath where = host_path_resolve(folder);
        if (where.status != PathStatus::found)
            return ERROR_PATH_NOT_FOUND;
        for (const std::string &candidate : names) {
            const Found found = look_in(where.path, candidate.substr(slash + 1), path);
            if (found == Found::executable)
                return 0;
            seen_unrunnable = seen_unrunnable || found == Found::not_executable;
        }
        return seen_unrunnable ? ERROR_BAD_FORMAT : ERROR_FILE_NOT_FOUND;
    }
    const std::vector<std::string> folders = search_folders();
    for (const std::string &candidate : names) {
        for (const std::string &folder : folders) {
            const Found found = look_in(folder, candidate, path);
            if (found == Found::executable)
                return 0;
            seen_unrunnable = seen_unrunnable || found == Found::not_executable;
        }
    }
    return seen_unrunnable ? ERROR_BAD_FORMAT : ERROR_FILE_NOT_FOUND;
}

// The child's environment: ours, with the show command replaced.
std::vector<std::string> child_environment(UINT show) {
    std::vector<std::string> variables;
    const std::string prefix = std::string(show_variable) + "=";
    for (char **entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        if (std::string_view(*entry).substr(0, prefix.size()) != prefix)
            variables.emplace_back(*entry);
    }
    variables.push_back(prefix + std::to_string(show));
    return variables;
}

std::vector<char *> pointers(std::vector<std::string> &strings) {
    std::vector<char *> result;
    for (std::string &s : strings)
        result.push_back(s.data());
    result.push_back(nullptr);
    return result;
}

// Spawn attributes: the child starts with no signal blocked and every signal at its default.
class SpawnAttributes {
  public:
    SpawnAttributes() {
        ready_ = posix_spawnattr_init(&attributes_) == 0;
        if (!ready_)
            return;
        sigset_t none;
        sigset_t all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attributes_, &none);
        posix_spawnattr_setsigdefault(&attributes_, &all);
        posix_spawnattr_setflags(&attributes_, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    }
    ~SpawnAttributes() {
        if (ready_)
            posix_spawnattr_destroy(&attributes_);
    }
    SpawnAttributes(const SpawnAttributes &) = delete;
    SpawnAttributes &operator=(const SpawnAttributes &) = delete;

    const posix_spawnattr_t *get() const { return ready_ ? &attributes_ : nullptr; }

  private:
    posix_spawnattr_t attributes_{};
    bool ready_ = false;
};

// Waits for the child on a detached thread: the starter never waits, and no sweep is needed.
// A record, when given, learns the exit status (128 + the signal for a killed child).
void reap_when_ended(pid_t pid, std::shared_ptr<ProcessRecord> record = nullptr) {
    std::thread([pid, record = std::move(record)] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (record != nullptr)
            process_record_end(*record, WIFEXITED(status)     ? DWORD(WEXITSTATUS(status))
                                        : WIFSIGNALED(status) ? DWORD(128 + WTERMSIG(status))
                                                              : DWORD{1});
    }).detach();
}

// Starts the program of a Big5 command line: WinExec's result, above 31 with the child's pid.
UINT spawn_command(LPCSTR commandLine, UINT show, pid_t &pid) {
    if (commandLine == nullptr)
        return ERROR_FILE_NOT_FOUND;
    const ProgramAndTail parts = command_line_program(commandLine);
    if (parts.program.empty())
        return ERROR_FILE_NOT_FOUND;
    std::string program;
    if (const UINT error = resolve_program(host_path_from_big5(parts.program), program))
        return error;

    // The child's loader joins these arguments back into the same tail for its WinMain.
    std::vector<std::string> arguments{cp950_to_utf8(parts.program)};
    for (const std::string &argument : command_line_split(parts.tail))
        arguments.push_back(cp950_to_utf8(argument));
    std::vector<std::string> environment = child_environment(show);
    std::vector<char *> argv = pointers(arguments);
    std::vector<char *> envp = pointers(environment);

    const SpawnAttributes attributes;
    const int error =
        ::posix_spawn(&pid, program.c_str(), nullptr, attributes.get(), argv.data(), envp.data());
    switch (error) {
    case 0:
        return exec_started;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case ENOEXEC:
    case EACCES:
    case ELIBBAD:
        return ERROR_BAD_FORMAT;
    default:
        return exec_out_of_resources;
    }
}

} // namespace

std::vector<std::string> program_name_candidates(const std::string &name) {
    std::vector<std::string> names{name};
    if (ends_with_exe(name)) {
        const std::string stem = name.substr(0, name.size() - 4);
        names.push_back(stem);
        const size_t start = stem.rfind('/') + 1; // 0 without a folder
        const std::string lowered = stem.substr(0, start) + ascii_lower(stem.substr(start));
        if (lowered != stem)
            names.push_back(lowered);
    }
    return names;
}

int exec_take_show_command(int fallback) {
    const char *value = std::getenv(show_variable);
    if (value == nullptr)
        return fallback;
    char *end = nullptr;
    const long show = std::strtol(value, &end, 10);
    const bool valid = end != value && *end == '\0' && show >= 0 && show <= 0xFFFF;
    ::unsetenv(show_variable);
    return valid ? static_cast<int>(show) : fallback;
}

} // namespace qx::kernel

using namespace qx::kernel;

UINT WINAPI WinExec(LPCSTR commandLine, UINT show) {
    pid_t pid = 0;
    if (const UINT result = spawn_command(commandLine, show, pid); result != exec_started)
        return result;
    reap_when_ended(pid);
    qx::kernel::event_log("winexec", cp950_to_utf8(commandLine));
    return exec_started;
}

BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                           LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL, DWORD creationFlags,
                           LPVOID environment, LPCSTR currentDirectory, LPSTARTUPINFOA startup,
                           LPPROCESS_INFORMATION information) {
    if (applicationName != nullptr || processAttributes != nullptr || threadAttributes != nullptr ||
        creationFlags != 0 || environment != nullptr || currentDirectory != nullptr ||
        startup == nullptr || information == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const UINT show =
        (startup->dwFlags & STARTF_USESHOWWINDOW) != 0 ? startup->wShowWindow : SW_SHOWNORMAL;
    pid_t pid = 0;
    if (const UINT result = spawn_command(commandLine, show, pid); result != exec_started) {
        SetLastError(result == exec_out_of_resources ? ERROR_NOT_ENOUGH_MEMORY : result);
        return FALSE;
    }
    auto record = std::make_shared<ProcessRecord>();
    const ProcessHandles handles = process_handles_open(record);
    reap_when_ended(pid, std::move(record));
    *information = {handles.process, handles.thread, static_cast<DWORD>(pid),
                    static_cast<DWORD>(pid)};
    qx::kernel::event_log("createprocess", cp950_to_utf8(commandLine));
    return TRUE;
}
