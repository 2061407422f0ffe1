// registry_store.cpp - locking, loading and saving the registry store file.

#include "shell/registry_store.h"
#include "kernel/host_paths.h"
#include "shell/shell_files.h"

#include <windows.h>
#include <winreg.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

namespace qx::shell {
namespace {

// Serialises the threads of this process; flock serialises the processes.
std::mutex store_mutex;

class FileLock {
  public:
    explicit FileLock(const std::string &path)
        : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
        if (fd_ >= 0)
            while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
            }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_;
};

void add_standard_keys(RegistryKey &root) {
    RegistryKey &machine = root.subkey("HKEY_LOCAL_MACHINE");
    machine.subkey("HARDWARE");
    machine.subkey("SOFTWARE").subkey("Classes");
    machine.subkey("SYSTEM");
    root.subkey("HKEY_CURRENT_USER").subkey("Software");
}

// Sets a damaged store file aside and says so, once per file.
void set_aside(const std::string &path, const RegistryParseError &error) {
    static std::set<std::string> reported;
    const std::string bad = path + ".bad";
    const bool kept = ::rename(path.c_str(), bad.c_str()) == 0;
    if (!reported.insert(path).second && !kept)
        return;
    if (kept)
        std::fprintf(stderr,
                     "qxwin: the registry store %s is damaged (line %zu: %s); it was kept as %s "
                     "and the registry starts empty\n",
                     path.c_str(), error.line, error.reason.c_str(), bad.c_str());
    else
        std::fprintf(stderr,
                     "qxwin: the registry store %s is damaged (line %zu: %s) and cannot be set "
                     "aside; the registry reads as empty until it is next written\n",
                     path.c_str(), error.line, error.reason.c_str());
}

} // namespace

std::string registry_store_path() {
    const std::string config = shell_config_home();
    return config.empty() ? std::string() : config + "/qxwin/registry";
}

LONG registry_store_run(const std::function<LONG(RegistryKey &root, bool &changed)> &operation) {
    std::lock_guard guard(store_mutex);
    const std::string path = registry_store_path();
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    const std::string folder = path.substr(0, path.rfind('/'));
    if (const int error = shell_make_folders(folder); error != 0)
        return static_cast<LONG>(kernel::host_errno_to_win32(error));
    FileLock lock(folder + "/registry.lock");
    if (!lock.held())
        return static_cast<LONG>(kernel::host_errno_to_win32(errno));

    int read_error = 0;
    const std::string text = shell_read_file(path, read_error);
    if (read_error != 0 && read_error != ENOENT)
        return ERROR_CANTREAD;
    RegistryParseResult parsed = registry_parse(text);
    if (parsed.error)
        set_aside(path, *parsed.error);
    add_standard_keys(parsed.root);

    bool changed = false;
    const LONG result = operation(parsed.root, changed);
    if (!changed)
        return result;
    if (shell_write_file(path, registry_serialize(parsed.root), 0600) != 0)
        return ERROR_CANTWRITE;
    return result;
}

} // namespace qx::shell
