// files.cpp - whole-file access by handle (_lopen and friends, CreateFileA and friends),
// directories, file copies, the current directory, the program's own path and the last-error value.

#include "kernel/codepage.h"
#include "kernel/host_paths.h"
#include "kernel/process_handles.h"
#include "kernel/loader.h"

#include <windows.h>

#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <mutex>
#include <vector>

namespace qx::kernel {
namespace {

thread_local DWORD last_error = NO_ERROR;

// HFILE_ERROR, without the header's C cast.
constexpr HFILE file_error = -1;

// Sets the last error from errno and returns the failure value given.
template <typename T> T fail_errno(T result) {
    SetLastError(host_errno_to_win32(errno));
    return result;
}

// The same for a read or write on an open handle: EBADF there means the handle was not opened
// for that access.
template <typename T> T fail_transfer(T result) {
    SetLastError(errno == EBADF ? ERROR_ACCESS_DENIED : host_errno_to_win32(errno));
    return result;
}

template <typename T> T fail(DWORD error, T result) {
    SetLastError(error);
    return result;
}

// An owned descriptor: closed when it goes out of scope unless released.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    UniqueFd(UniqueFd &&other) noexcept : fd_(other.release()) {}
    UniqueFd &operator=(UniqueFd &&other) noexcept {
        if (this != &other) {
            if (fd_ >= 0)
                ::close(fd_);
            fd_ = other.release();
        }
        return *this;
    }
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    int release() {
        const int fd = fd_;
        fd_ = -1;
        return fd;
    }

  private:
    int fd_;
};

// Open files by HFILE: small positive numbers. Numbers are handed out round-robin, so a closed
// handle stays refused until thousands of later opens have come and gone.
class FileTable {
  public:
    static constexpr size_t capacity = 4096;

    HFILE add(UniqueFd fd) {
        std::lock_guard lock(mutex_);
        for (size_t tries = 0; tries < capacity; ++tries) {
            const size_t index = (next_ + tries) % capacity;
            if (index == slots_.size())
                slots_.emplace_back();
            if (!slots_[index].valid()) {
                slots_[index] = std::move(fd);
                next_ = (index + 1) % capacity;
                return static_cast<HFILE>(index + 1);
            }
        }
        return fail(ERROR_TOO_MANY_OPEN_FILES, file_error);
    }

    // The descriptor of an open handle, or -1 (last error ERROR_INVALID_HANDLE).
    int descriptor(HFILE file) {
        std::lock_guard lock(mutex_);
        if (file < 1 || static_cast<size_t>(file) > slots_.size() ||
            !slots_[static_cast<size_t>(file) - 1].valid())
            return fail(ERROR_INVALID_HANDLE, -1);
        return slots_[static_cast<size_t>(file) - 1].get();
    }

    // Takes the descriptor out of the table; an invalid one when the handle is not open.
    UniqueFd remove(HFILE file) {
        std::lock_guard lock(mutex_);
        if (file < 1 || static_cast<size_t>(file) > slots_.size())
            return UniqueFd();
        return std::move(slots_[static_cast<size_t>(file) - 1]);
    }

  private:
    std::mutex mutex_;
    std::vector<UniqueFd> slots_;
    size_t next_ = 0;
};

FileTable &files() {
    static FileTable table;
    return table;
}

bool read_only(const struct stat &info) {
    return (info.st_mode & S_IWUSR) == 0;
}

// Copies the bytes of path into buffer with Windows' rule for a short buffer (current Windows):
// the string cut to size - 1 bytes and terminated, result size, ERROR_INSUFFICIENT_BUFFER.
// A double-byte character is never cut in half.
DWORD copy_truncating(const std::string &text, LPSTR buffer, DWORD size) {
    if (text.size() < size) {
        std::memcpy(buffer, text.data(), text.size() + 1);
        return static_cast<DWORD>(text.size());
    }
    if (size > 0) {
        const size_t kept = cp950_prefix_length(text, size - 1);
        std::memcpy(buffer, text.data(), kept);
        std::memset(buffer + kept, 0, size - kept);
    }
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
}

std::string current_directory() {
    std::vector<char> buffer(PATH_MAX);
    while (::getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

// Opens a host path without waiting: a FIFO planted where a file belongs opens at once instead
// of blocking until some writer comes; the descriptor then blocks as usual.
UniqueFd open_at_once(const std::string &host, int flags, mode_t mode = 0) {
    UniqueFd fd(::open(host.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode));
    if (fd.valid()) {
        const int status = ::fcntl(fd.get(), F_GETFL);
        if (status >= 0)
            ::fcntl(fd.get(), F_SETFL, status & ~O_NONBLOCK);
    }
    return fd;
}

// Opens a file by its host path as host_path_resolve finds it: the exact name at once, and a
// name in another case only when that is missing. Invalid, with the last error set, when none.
UniqueFd open_resolved(const std::string &host, int flags) {
    UniqueFd fd = open_at_once(host, flags);
    if (fd.valid() || (errno != ENOENT && errno != ENOTDIR))
        return fd.valid() ? std::move(fd) : fail_errno(UniqueFd());
    const ResolvedPath resolved = host_path_resolve(host);
    if (resolved.status != PathStatus::found)
        return fail(host_path_error(resolved.status), UniqueFd());
    fd = open_at_once(resolved.path, flags);
    return fd.valid() ? std::move(fd) : fail_errno(UniqueFd());
}

// Copies the rest of in, size bytes as far as known, to out, the kernel moving the bytes where
// it can.
bool copy_contents(int in, int out, off_t size) {
    bool kernel_copy = true;
    off_t copied = 0;
    while (kernel_copy) {
        const ssize_t moved = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (moved > 0) {
            copied += moved;
            // A file of a known size is done once that much has been moved, so no further call
            // is made to learn the end; one whose size says nothing (0) is read to its end.
            if (size > 0 && copied >= size)
                return true;
            continue;
        }
        if (moved == 0)
            return true;
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP &&
                errno != EPERM)
                return false;
            kernel_copy = false;
        }
    }
    while (true) {
        const ssize_t moved = ::sendfile(out, in, nullptr, 1 << 30);
        if (moved == 0)
            return true;
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            if (errno != EINVAL && errno != ENOSYS)
                return false;
            break;
        }
    }
    std::vector<char> buffer(1 << 16);
    while (true) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            return true;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<size_t>(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += put;
        }
    }
}

} // namespace
} // namespace qx::kernel

using namespace qx::kernel;

DWORD WINAPI GetLastError(void) {
    return last_error;
}

void WINAPI SetLastError(DWORD code) {
    last_error = code;
}

BOOL WINAPI IsDBCSLeadByte(BYTE value) {
    return cp950_is_lead(value) ? TRUE : FALSE;
}

HFILE WINAPI _lopen(LPCSTR path, int mode) {
    if (path == nullptr)
        return fail(ERROR_INVALID_PARAMETER, file_error);
    int flags = 0;
    switch (mode & 0x3) {
    case OF_READ:
        flags = O_RDONLY;
        break;
    case OF_WRITE:
        flags = O_WRONLY;
        break;
    case OF_READWRITE:
        flags = O_RDWR;
        break;
    default:
        return fail(ERROR_INVALID_PARAMETER, file_error);
    }
    // The share modes have no POSIX counterpart: accepted, and every opener shares.
    UniqueFd fd = open_resolved(host_path_from_big5(path), flags);
    if (!fd.valid())
        return file_error;
    struct stat info {};
    if (::fstat(fd.get(), &info) != 0)
        return fail_errno(file_error);
    // A folder is not a file; a read-only file refuses writers, even the superuser.
    if (S_ISDIR(info.st_mode) || (flags != O_RDONLY && read_only(info)))
        return fail(ERROR_ACCESS_DENIED, file_error);
    return files().add(std::move(fd));
}

HFILE WINAPI _lcreat(LPCSTR path, int attributes) {
    if (path == nullptr)
        return fail(ERROR_INVALID_PARAMETER, file_error);
    const ResolvedPath resolved = host_path_resolve_new(host_path_from_big5(path));
    if (resolved.status == PathStatus::path_missing)
        return fail(ERROR_PATH_NOT_FOUND, file_error);
    if (resolved.status == PathStatus::found) {
        struct stat info {};
        if (::stat(resolved.path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || read_only(info)))
            return fail(ERROR_ACCESS_DENIED, file_error);
    }
    const bool make_read_only = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    const mode_t mode = make_read_only ? 0444 : 0666;
    UniqueFd fd(::open(resolved.path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, mode));
    if (!fd.valid())
        return fail_errno(file_error);
    // An existing file takes the attribute too; the handle itself stays writable, as on Windows.
    struct stat info {};
    if (make_read_only && ::fstat(fd.get(), &info) == 0)
        ::fchmod(fd.get(), info.st_mode & 0555);
    return files().add(std::move(fd));
}

UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count) {
    const int fd = files().descriptor(file);
    if (fd < 0)
        return static_cast<UINT>(file_error);
    if (count == 0)
        return 0;
    if (buffer == nullptr)
        return fail(ERROR_INVALID_PARAMETER, static_cast<UINT>(file_error));
    auto *bytes = static_cast<char *>(buffer);
    UINT done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got == 0)
            break;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            if (done > 0)
                break;
            return fail_transfer(static_cast<UINT>(file_error));
        }
        done += static_cast<UINT>(got);
    }
    return done;
}

UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count) {
    const int fd = files().descriptor(file);
    if (fd < 0)
        return static_cast<UINT>(file_error);
    if (count == 0) {
        // As on Windows: writing nothing sets the end of the file at the current position.
        const off_t position = ::lseek(fd, 0, SEEK_CUR);
        if (position < 0 || ::ftruncate(fd, position) != 0)
            return fail_errno(static_cast<UINT>(file_error));
        return 0;
    }
    if (buffer == nullptr)
        return fail(ERROR_INVALID_PARAMETER, static_cast<UINT>(file_error));
    UINT done = 0;
    while (done < count) {
        const ssize_t put = ::write(fd, buffer + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            // A short write is a failure: the caller must not take a full disk for success.
            return fail_transfer(static_cast<UINT>(file_error));
        }
        done += static_cast<UINT>(put);
    }
    return done;
}

LONG WINAPI _llseek(HFILE file, LONG offset, int origin) {
    const int fd = files().descriptor(file);
    if (fd < 0)
        return file_error;
    off_t base = 0;
    switch (origin) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = ::lseek(fd, 0, SEEK_CUR);
        break;
    case FILE_END: {
        struct stat info {};
        base = ::fstat(fd, &info) == 0 ? info.st_size : -1;
        break;
    }
    default:
        return fail(ERROR_INVALID_PARAMETER, file_error);
    }
    if (base < 0)
        return fail_errno(file_error);
    const long long target = static_cast<long long>(base) + offset;
    if (target < 0)
        return fail(ERROR_NEGATIVE_SEEK, file_error);
    // A position past LONG's range could not be told from the error result.
    if (target > LONG_MAX)
        return fail(ERROR_INVALID_PARAMETER, file_error);
    if (::lseek(fd, static_cast<off_t>(target), SEEK_SET) < 0)
        return fail_errno(file_error);
    return static_cast<LONG>(target);
}

HFILE WINAPI _lclose(HFILE file) {
    UniqueFd fd = files().remove(file);
    if (!fd.valid())
        return fail(ERROR_INVALID_HANDLE, file_error);
    if (::close(fd.release()) != 0 && errno != EINTR)
        return fail_errno(file_error);
    return 0;
}

// CreateFileA's handles are the same table's numbers as pointers, so the transfers below and
// _lread/_lwrite share one implementation.
namespace {

// INVALID_HANDLE_VALUE, without the header's C cast.
HANDLE const invalid_handle = reinterpret_cast<HANDLE>(intptr_t{-1});

HFILE file_of(HANDLE handle) {
    const auto value = reinterpret_cast<intptr_t>(handle);
    return value >= 1 && value <= static_cast<intptr_t>(FileTable::capacity)
               ? static_cast<HFILE>(value)
               : static_cast<HFILE>(0);
}

int open_flags(DWORD access) {
    const bool reads = (access & GENERIC_READ) != 0;
    const bool writes = (access & GENERIC_WRITE) != 0;
    const bool appends = !writes && (access & FILE_APPEND_DATA) != 0;
    const int append = appends ? O_APPEND : 0;
    if (reads && (writes || appends))
        return O_RDWR | append;
    if (writes || appends)
        return O_WRONLY | append;
    return O_RDONLY;
}

} // namespace

HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD /*share*/,
                          LPSECURITY_ATTRIBUTES /*security*/, DWORD disposition, DWORD /*flags*/,
                          HANDLE templateFile) {
    if (path == nullptr || templateFile != nullptr || disposition < CREATE_NEW ||
        disposition > TRUNCATE_EXISTING)
        return fail(ERROR_INVALID_PARAMETER, invalid_handle);
    // The share modes have no POSIX counterpart: accepted, and every opener shares.
    const ResolvedPath resolved = host_path_resolve(host_path_from_big5(path));
    if (resolved.status == PathStatus::path_missing)
        return fail(ERROR_PATH_NOT_FOUND, invalid_handle);
    const bool exists = resolved.status == PathStatus::found;
    if (!exists && (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING))
        return fail(ERROR_FILE_NOT_FOUND, invalid_handle);
    if (exists && disposition == CREATE_NEW)
        return fail(ERROR_FILE_EXISTS, invalid_handle);
    const int flags = open_flags(access);
    if (exists) {
        struct stat info {};
        if (::stat(resolved.path.c_str(), &info) != 0)
            return fail_errno(invalid_handle);
        if (S_ISDIR(info.st_mode) || ((flags & O_ACCMODE) != O_RDONLY && read_only(info)))
            return fail(ERROR_ACCESS_DENIED, invalid_handle);
    }
    int create = 0;
    if (disposition == CREATE_NEW)
        create = O_CREAT | O_EXCL | O_NOFOLLOW; // never through a link planted at the name
    else if (disposition == CREATE_ALWAYS)
        create = O_CREAT | O_TRUNC;
    else if (disposition == OPEN_ALWAYS)
        create = O_CREAT;
    else if (disposition == TRUNCATE_EXISTING)
        create = O_TRUNC;
    UniqueFd fd = open_at_once(resolved.path, flags | create, 0666);
    if (!fd.valid())
        return fail_errno(invalid_handle);
    const HFILE file = files().add(std::move(fd));
    if (file == file_error)
        return invalid_handle;
    const bool reopened = exists && (disposition == OPEN_ALWAYS || disposition == CREATE_ALWAYS);
    SetLastError(reopened ? ERROR_ALREADY_EXISTS : NO_ERROR);
    return reinterpret_cast<HANDLE>(static_cast<intptr_t>(file));
}

BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                      LPOVERLAPPED overlapped) {
    if (written != nullptr)
        *written = 0;
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const auto *bytes = static_cast<const char *>(buffer);
    DWORD done = 0;
    // One write call carries the whole block; a further call happens only after a short write.
    while (done < count) {
        const ssize_t put = ::write(fd, bytes + done, count - done);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            if (written != nullptr)
                *written = done;
            return fail_transfer(FALSE);
        }
        if (put == 0)
            break;
        done += static_cast<DWORD>(put);
    }
    if (written != nullptr)
        *written = done;
    return done == count ? TRUE : fail(ERROR_DISK_FULL, FALSE);
}

BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read,
                     LPOVERLAPPED overlapped) {
    if (read != nullptr)
        *read = 0;
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return FALSE;
    if (overlapped != nullptr || (buffer == nullptr && count > 0))
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    while (true) {
        const ssize_t got = ::read(fd, buffer, count);
        if (got >= 0) {
            if (read != nullptr)
                *read = static_cast<DWORD>(got);
            return TRUE;
        }
        if (errno != EINTR)
            return fail_transfer(FALSE);
    }
}

DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high) {
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return INVALID_FILE_SIZE;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail_errno(INVALID_FILE_SIZE);
    const auto size = static_cast<unsigned long long>(info.st_size);
    if (high != nullptr)
        *high = static_cast<DWORD>(size >> 32);
    else if ((size >> 32) != 0)
        return fail(ERROR_INVALID_PARAMETER, INVALID_FILE_SIZE);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size & 0xFFFFFFFFULL);
}

DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LPLONG high, DWORD method) {
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return INVALID_SET_FILE_POINTER;
    long long offset = distance;
    if (high != nullptr)
        offset = static_cast<long long>(static_cast<unsigned long long>(*high) << 32 |
                                        static_cast<DWORD>(distance));
    int whence = SEEK_SET;
    if (method == FILE_CURRENT)
        whence = SEEK_CUR;
    else if (method == FILE_END)
        whence = SEEK_END;
    else if (method != FILE_BEGIN)
        return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    const off_t position = ::lseek(fd, static_cast<off_t>(offset), whence);
    if (position < 0)
        return errno == EINVAL ? fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER)
                               : fail_errno(INVALID_SET_FILE_POINTER);
    const auto at = static_cast<unsigned long long>(position);
    if (high != nullptr)
        *high = static_cast<LONG>(at >> 32);
    else if ((at >> 32) != 0)
        return fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(at & 0xFFFFFFFFULL);
}

BOOL WINAPI SetEndOfFile(HANDLE file) {
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return FALSE;
    const off_t position = ::lseek(fd, 0, SEEK_CUR);
    if (position < 0 || ::ftruncate(fd, position) != 0)
        return fail_transfer(FALSE);
    return TRUE;
}

// A regular file (or folder) is a disk file; a device is a character file; a FIFO or socket is
// a pipe.
DWORD WINAPI GetFileType(HANDLE file) {
    const int fd = files().descriptor(file_of(file));
    if (fd < 0)
        return FILE_TYPE_UNKNOWN;
    struct stat info {};
    if (::fstat(fd, &info) != 0)
        return fail_errno(FILE_TYPE_UNKNOWN);
    SetLastError(NO_ERROR);
    if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode))
        return FILE_TYPE_DISK;
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode))
        return FILE_TYPE_CHAR;
    if (S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode))
        return FILE_TYPE_PIPE;
    return FILE_TYPE_UNKNOWN;
}

// A handle is a started process's (kernel/process_handles.h) or a file's.
BOOL WINAPI CloseHandle(HANDLE object) {
    if (qx::kernel::process_handle_close(object))
        return TRUE;
    return _lclose(file_of(object)) == 0 ? TRUE : FALSE;
}

// Flushes a file or folder to disk by its host path (no link followed).
static bool sync_path(const std::string &host, int flags) {
    UniqueFd fd(::open(host.c_str(), flags | O_CLOEXEC | O_NOFOLLOW));
    return fd.valid() && ::fsync(fd.get()) == 0;
}

BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES /*security*/) {
    if (path == nullptr)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const ResolvedPath resolved = host_path_resolve_new(host_path_from_big5(path));
    if (resolved.status == PathStatus::found)
        return fail(ERROR_ALREADY_EXISTS, FALSE);
    if (resolved.status == PathStatus::path_missing)
        return fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (::mkdir(resolved.path.c_str(), 0777) != 0) {
        if (errno == EEXIST)
            return fail(ERROR_ALREADY_EXISTS, FALSE);
        if (errno == ENOENT || errno == ENOTDIR)
            return fail(ERROR_PATH_NOT_FOUND, FALSE);
        return fail_errno(FALSE);
    }
    return TRUE;
}

BOOL WINAPI CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists) {
    if (existing == nullptr || target == nullptr)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    UniqueFd in = open_resolved(host_path_from_big5(existing), O_RDONLY);
    if (!in.valid())
        return FALSE;
    struct stat source_info {};
    if (::fstat(in.get(), &source_info) != 0)
        return fail_errno(FALSE);
    if (S_ISDIR(source_info.st_mode))
        return fail(ERROR_ACCESS_DENIED, FALSE);

    const ResolvedPath destination = host_path_resolve_new(host_path_from_big5(target));
    if (destination.status == PathStatus::path_missing)
        return fail(ERROR_PATH_NOT_FOUND, FALSE);
    const bool existed = destination.status == PathStatus::found;
    if (existed) {
        if (failIfExists)
            return fail(ERROR_FILE_EXISTS, FALSE);
        struct stat info {};
        if (::stat(destination.path.c_str(), &info) == 0 &&
            (S_ISDIR(info.st_mode) || read_only(info)))
            return fail(ERROR_ACCESS_DENIED, FALSE);
    }
    // A new file is made exclusively: it cannot be the source, and holds nothing to truncate.
    // (Truncating a new file would also make ext4 write it out at its close.)
    const mode_t mode = source_info.st_mode & 0777;
    UniqueFd out;
    bool created = false;
    if (!existed) {
        out = UniqueFd(
            ::open(destination.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        created = out.valid();
        if (!created && (errno != EEXIST || failIfExists))
            return errno == EEXIST ? fail(ERROR_FILE_EXISTS, FALSE) : fail_errno(FALSE);
    }
    if (!created) {
        // Not truncated on open: a copy onto itself must be caught before it destroys the
        // source.
        out = UniqueFd(::open(destination.path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600));
        if (!out.valid())
            return fail_errno(FALSE);
        struct stat target_info {};
        if (::fstat(out.get(), &target_info) != 0)
            return fail_errno(FALSE);
        if (target_info.st_dev == source_info.st_dev && target_info.st_ino == source_info.st_ino)
            return fail(ERROR_SHARING_VIOLATION, FALSE);
        if (target_info.st_size > 0 && ::ftruncate(out.get(), 0) != 0)
            return fail_errno(FALSE);
    }

    const auto discard = [&](DWORD error) {
        if (created)
            ::unlink(destination.path.c_str());
        return fail(error, FALSE);
    };
    if (!copy_contents(in.get(), out.get(), source_info.st_size))
        return discard(host_errno_to_win32(errno));
    // The copy keeps the source's permissions (read-only included) and its times, as Windows
    // keeps the attributes and the last write time. A new file has them already unless the
    // umask took some away.
    struct stat made {};
    if (!created || ::fstat(out.get(), &made) != 0 || (made.st_mode & 0777) != mode)
        ::fchmod(out.get(), mode);
    const struct timespec times[2] = {source_info.st_atim, source_info.st_mtim};
    ::futimens(out.get(), times);
    if (::close(out.release()) != 0)
        return discard(host_errno_to_win32(errno));
    return TRUE;
}

DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer) {
    const std::string host = current_directory();
    if (host.empty())
        return fail_errno(DWORD{0});
    const std::string big5 = host_path_to_big5(host);
    // Too small a buffer is left alone; the result is the size needed, its NUL included.
    if (buffer == nullptr || big5.size() >= size)
        return static_cast<DWORD>(big5.size() + 1);
    std::memcpy(buffer, big5.c_str(), big5.size() + 1);
    return static_cast<DWORD>(big5.size());
}

BOOL WINAPI SetCurrentDirectoryA(LPCSTR path) {
    if (path == nullptr || *path == '\0')
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const ResolvedPath resolved = host_path_resolve(host_path_from_big5(path));
    if (resolved.status != PathStatus::found)
        return fail(host_path_error(resolved.status), FALSE);
    if (::chdir(resolved.path.c_str()) != 0) {
        if (errno == ENOTDIR)
            return fail(ERROR_DIRECTORY, FALSE);
        return fail_errno(FALSE);
    }
    return TRUE;
}

DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    const std::string host = loader_module_path(module);
    if (host.empty())
        return fail(ERROR_MOD_NOT_FOUND, DWORD{0});
    if (buffer == nullptr && size > 0)
        return fail(ERROR_INVALID_PARAMETER, DWORD{0});
    return copy_truncating(host_path_to_big5(host), buffer, size);
}

BOOL WINAPI DeleteFileA(LPCSTR path) {
    if (path == nullptr)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const ResolvedPath file = host_path_resolve(host_path_from_big5(path));
    if (file.status != PathStatus::found)
        return fail(host_path_error(file.status), FALSE);
    struct stat info {};
    if (::lstat(file.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        return fail(ERROR_ACCESS_DENIED, FALSE);
    if (::unlink(file.path.c_str()) != 0)
        return fail_errno(FALSE);
    return TRUE;
}

BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags) {
    if (existing == nullptr || target == nullptr)
        return fail(ERROR_INVALID_PARAMETER, FALSE);
    const ResolvedPath source = host_path_resolve(host_path_from_big5(existing));
    if (source.status != PathStatus::found)
        return fail(host_path_error(source.status), FALSE);
    const ResolvedPath destination = host_path_resolve_new(host_path_from_big5(target));
    if (destination.status == PathStatus::path_missing)
        return fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (destination.status == PathStatus::found) {
        if ((flags & MOVEFILE_REPLACE_EXISTING) == 0)
            return fail(ERROR_ALREADY_EXISTS, FALSE);
        struct stat info {};
        if (::stat(destination.path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
            return fail(ERROR_ACCESS_DENIED, FALSE);
    }
    // Written through: the data reaches the disk before the new name does, so a crash after
    // the rename never leaves an empty or half file under it.
    const bool through = (flags & MOVEFILE_WRITE_THROUGH) != 0;
    if (through && !sync_path(source.path, O_RDONLY))
        return fail_errno(FALSE);
    // rename() replaces the target in one step: a reader sees the old file or the new one.
    if (::rename(source.path.c_str(), destination.path.c_str()) != 0)
        return fail_errno(FALSE);
    if (through) {
        const size_t slash = destination.path.rfind('/');
        sync_path(slash == 0                   ? std::string("/")
                  : slash == std::string::npos ? std::string(".")
                                               : destination.path.substr(0, slash),
                  O_RDONLY | O_DIRECTORY);
    }
    return TRUE;
}
