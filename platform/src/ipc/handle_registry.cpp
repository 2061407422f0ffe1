// handle_registry.cpp - the per-user runtime folder and the window numbers in it.
//
// The folder is $XDG_RUNTIME_DIR/qxwin when that is the user's own private folder, else
// qxwin-<uid> in $TMPDIR (/tmp unless set). It must be a real directory (not a link), owned by
// the user, mode 0700; otherwise it is not used. Another user may have made qxwin-<uid> first
// (anyone may make any name in /tmp): the programs then fall back to qxwin-<uid>.1, .2 ...,
// all in the same order, so that all of the user's programs still meet in one folder. A window
// number n is the file "w<n>", created with O_EXCL and holding "<pid> <start ticks>". Allocation
// holds an flock on the folder's "lock" file, so a stale entry is judged and replaced by one
// process at a time and a live one is never removed.

#include "ipc/handle_registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace qx::ipc {
namespace {

bool private_folder(const std::string &path, bool create) {
    if (create && mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 0077) == 0;
}

// A folder in which no other user can remove or replace what is ours: owned by this user or
// the superuser, and writable by no one else unless it is sticky (as /tmp is).
bool safe_parent(const std::string &path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    if (st.st_uid != getuid() && st.st_uid != 0)
        return false;
    return (st.st_mode & (S_IWGRP | S_IWOTH)) == 0 || (st.st_mode & S_ISVTX) != 0;
}

constexpr int fallback_folders = 16; // qxwin-<uid> and then .1 to .15

std::string choose_folder() {
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/' && private_folder(xdg, false)) {
        const std::string path = std::string(xdg) + "/qxwin";
        if (private_folder(path, true))
            return path;
    }
    const char *tmp = std::getenv("TMPDIR");
    std::string base = tmp != nullptr && tmp[0] == '/' ? tmp : "/tmp";
    while (base.size() > 1 && base.back() == '/')
        base.pop_back();
    const std::string first = (base == "/" ? "" : base) + "/qxwin-" + std::to_string(getuid());
    if (!safe_parent(base)) {
        struct stat st {};
        const char *why = stat(base.c_str(), &st) != 0 ? "does not exist"
                          : !S_ISDIR(st.st_mode)       ? "is not a folder"
                                                       : "can be changed by other users";
        std::fprintf(stderr, "qxwin: %s %s; windows of other processes cannot be reached\n",
                     base.c_str(), why);
        return {};
    }
    // The first name that is this user's private folder, or that this process can make, wins;
    // a name another user holds is passed over. Every program walks the same names in order.
    for (int n = 0; n < fallback_folders; ++n) {
        const std::string path = n == 0 ? first : first + "." + std::to_string(n);
        if (private_folder(path, true)) {
            if (n > 0)
                std::fprintf(stderr, "qxwin: %s is not this user's private folder; using %s\n",
                             first.c_str(), path.c_str());
            return path;
        }
    }
    std::fprintf(stderr,
                 "qxwin: %s and its fallbacks are not private folders of this user; windows of "
                 "other processes cannot be reached\n",
                 first.c_str());
    return {};
}

std::string entry_path(uint16_t number) {
    return runtime_folder() + "/w" + std::to_string(number);
}

// Holds the folder's allocation lock for its lifetime.
class FolderLock {
  public:
    FolderLock() {
        fd_ = open((runtime_folder() + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW,
                   0600);
        if (fd_ >= 0)
            flock(fd_, LOCK_EX);
    }
    ~FolderLock() {
        if (fd_ >= 0)
            close(fd_);
    }
    FolderLock(const FolderLock &) = delete;
    FolderLock &operator=(const FolderLock &) = delete;
    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

bool read_entry(uint16_t number, pid_t &pid, unsigned long long &ticks) {
    const int fd = open(entry_path(number).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return false;
    char buffer[64] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0)
        return false;
    long long p = 0;
    unsigned long long t = 0;
    if (std::sscanf(buffer, "%lld %llu", &p, &t) != 2 || p <= 0)
        return false;
    pid = static_cast<pid_t>(p);
    ticks = t;
    return true;
}

uint16_t next_candidate() {
    // Processes start their search at different numbers, so they rarely meet.
    static uint16_t next =
        static_cast<uint16_t>(2 + (static_cast<unsigned>(getpid()) * 2654435761u >> 16) % 0xFFF0);
    const uint16_t n = next;
    next = static_cast<uint16_t>(next >= 0xFFFD ? 2 : next + 1);
    return n;
}

// Removes the entries and sockets of processes that are gone. Called with the lock held.
void sweep_stale() {
    DIR *dir = opendir(runtime_folder().c_str());
    if (dir == nullptr)
        return;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        const std::string path = runtime_folder() + "/" + name;
        if (name.size() > 1 && name[0] == 'w') {
            char *end = nullptr;
            const unsigned long n = std::strtoul(name.c_str() + 1, &end, 10);
            if (end == nullptr || *end != '\0' || n == 0 || n > 0xFFFF)
                continue;
            pid_t pid = 0;
            unsigned long long ticks = 0;
            if (!read_entry(static_cast<uint16_t>(n), pid, ticks) || !process_alive(pid, ticks))
                unlink(path.c_str());
        } else if (name.size() > 6 && name[0] == 'p' && name.ends_with(".sock")) {
            const long pid = std::strtol(name.c_str() + 1, nullptr, 10);
            if (pid > 0 && !process_alive(static_cast<pid_t>(pid), 0))
                unlink(path.c_str());
        }
    }
    closedir(dir);
}

} // namespace

const std::string &runtime_folder() {
    static const std::string folder = choose_folder();
    return folder;
}

unsigned long long process_start_ticks(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buffer[1024] = {};
    const ssize_t n = read(fd, buffer, sizeof buffer - 1);
    close(fd);
    if (n <= 0)
        return 0;
    // The command name is in parentheses and may hold blanks: fields count from after it.
    const char *p = std::strrchr(buffer, ')');
    if (p == nullptr)
        return 0;
    ++p;
    // After ')' come field 3 (state) onwards; the start time is field 22.
    for (int field = 3; field < 22; ++field) {
        while (*p == ' ')
            ++p;
        while (*p != ' ' && *p != '\0')
            ++p;
        if (*p == '\0')
            return 0;
    }
    return std::strtoull(p, nullptr, 10);
}

bool process_alive(pid_t pid, unsigned long long start_ticks) {
    if (pid <= 0)
        return false;
    if (kill(pid, 0) != 0 && errno == ESRCH)
        return false;
    if (start_ticks == 0)
        return true;
    const unsigned long long now = process_start_ticks(pid);
    return now != 0 && now == start_ticks;
}

uint16_t handle_allocate() {
    if (runtime_folder().empty())
        return 0;
    FolderLock lock;
    if (!lock.held())
        return 0;
    sweep_stale();
    static const unsigned long long my_ticks = process_start_ticks(getpid());
    const std::string content = std::to_string(getpid()) + " " + std::to_string(my_ticks) + "\n";
    for (int tries = 0; tries < 0xFFFC; ++tries) {
        const uint16_t n = next_candidate();
        const std::string path = entry_path(n);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0 && errno == EEXIST) {
            pid_t pid = 0;
            unsigned long long ticks = 0;
            const bool readable = read_entry(n, pid, ticks);
            if (readable && process_alive(pid, ticks))
                continue;
            // The entry of a process that is gone (or a torn one): reclaimed.
            unlink(path.c_str());
            fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
        }
        if (fd < 0)
            continue;
        const bool written =
            write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
        close(fd);
        if (written)
            return n;
        unlink(path.c_str());
    }
    return 0;
}

void handle_release(uint16_t number) {
    if (runtime_folder().empty() || number == 0)
        return;
    pid_t pid = 0;
    unsigned long long ticks = 0;
    if (read_entry(number, pid, ticks) && pid == getpid())
        unlink(entry_path(number).c_str());
}

pid_t handle_owner(uint16_t number) {
    if (runtime_folder().empty() || number == 0)
        return 0;
    pid_t pid = 0;
    unsigned long long ticks = 0;
    if (!read_entry(number, pid, ticks) || !process_alive(pid, ticks))
        return 0;
    return pid;
}

} // namespace qx::ipc
