/*
 * host_files.cpp - setup's questions to the host's file system: encodings of names, the home
 * folder, normalised paths, and whose folders an install may write into.
 *
 * The trust checks exist because setup may run with more rights than the owner of the folder
 * it installs into (the administrator installing for everyone). Another user who can write in
 * that folder, or in one above it, could plant a symbolic link where setup is about to write a
 * file (setup would then overwrite whatever the link names, with setup's rights), or replace
 * the uninstall script that the removal later runs. So an install goes only into a folder that
 * is the user's own and closed to others, under folders that only the user or the system can
 * change; inside it, files are written under fresh names created exclusively and renamed into
 * place, which never follows a link.
 */

#include "host_files.h"

#include "qxhost.h"

#include <cstdlib>
#include <string>

#ifndef _WIN32
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <vector>
#endif

namespace {

#ifndef _WIN32
// One converter each way for the whole run (setup has one thread): opening one costs more than
// converting a name, and a walk converts a few names a file.
iconv_t Converter(bool toHost) {
    static const iconv_t big5ToHost = iconv_open("UTF-8", "CP950");
    static const iconv_t hostToBig5 = iconv_open("CP950", "UTF-8");
    return toHost ? big5ToHost : hostToBig5;
}

std::string Convert(bool toHost, const std::string &text) {
    const iconv_t converter = Converter(toHost);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return {};
    iconv(converter, nullptr, nullptr, nullptr, nullptr); // back to the initial state
    std::string out(text.size() * 4 + 4, '\0');
    char *in = const_cast<char *>(text.data());
    size_t inLeft = text.size();
    char *put = out.data();
    size_t outLeft = out.size();
    const size_t result = iconv(converter, &in, &inLeft, &put, &outLeft);
    if (result == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    out.resize(out.size() - outLeft);
    return out;
}

// The parts of a host path, "." and ".." resolved lexically (".." at the root stays there).
std::vector<std::string> Parts(const std::string &absolute) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= absolute.size()) {
        size_t end = absolute.find('/', start);
        if (end == std::string::npos)
            end = absolute.size();
        const std::string part = absolute.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    return parts;
}

std::string Joined(const std::vector<std::string> &parts, size_t count) {
    std::string path;
    for (size_t i = 0; i < count; ++i)
        path += "/" + parts[i];
    return path.empty() ? std::string("/") : path;
}

bool OthersMayWrite(const struct stat &info) {
    return (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
}
#endif

} // namespace

#ifdef _WIN32

std::string HostName(const std::string &big5) {
    return big5;
}

std::string Big5Name(const std::string &host) {
    return host;
}

std::string HomeFolder() {
    const char *home = std::getenv("USERPROFILE");
    return home != nullptr ? std::string(home) : std::string();
}

std::string NormalPath(const std::string &big5) {
    char full[MAX_PATH];
    const DWORD length = GetFullPathNameA(big5.c_str(), sizeof full, full, nullptr);
    return length == 0 || length >= sizeof full ? std::string() : std::string(full, length);
}

// Windows keeps who may write in access lists, which the system's own folders and the user's
// profile set; a link there is a reparse point, which setup does not write through.
FolderTrust TrustFolder(const std::string &big5) {
    const DWORD attributes = GetFileAttributesA(big5.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return FolderTrust::missing;
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0 ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return FolderTrust::not_folder;
    return FolderTrust::own;
}

BOOL AncestorsTrusted(const std::string &) {
    return TRUE;
}

BOOL RemoveFolder(const std::string &big5) {
    return RemoveDirectoryA(big5.c_str());
}

LONG FileLength(const std::string &big5) {
    const HFILE file = _lopen(big5.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return -2;
    const LONG length = _llseek(file, 0, 2);
    _lclose(file);
    return length < 0 ? -1 : length;
}

void StartWriteBack(const std::string &) {}

BOOL RenameIntoPlace(const std::string &from, const std::string &to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH);
}

// Windows flushes one file at a time: each file's data and its size go to disk.
BOOL MakeDurable(const std::string &, const std::vector<std::string> &files) {
    BOOL all = TRUE;
    for (const std::string &path : files) {
        const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            all = FALSE;
            continue;
        }
        all = FlushFileBuffers(file) && all;
        CloseHandle(file);
    }
    return all;
}

#else

std::string HostName(const std::string &big5) {
    return Convert(true, big5);
}

std::string Big5Name(const std::string &host) {
    return Convert(false, host);
}

std::string HomeFolder() {
    const char *home = std::getenv("HOME");
    return home != nullptr && home[0] != '\0' ? Big5Name(home) : std::string();
}

std::string NormalPath(const std::string &big5) {
    std::string host = HostName(big5);
    if (host.empty())
        return {};
    if (host[0] != '/') {
        char current[PATH_MAX];
        if (getcwd(current, sizeof current) == nullptr)
            return {};
        host = std::string(current) + "/" + host;
    }
    const std::vector<std::string> parts = Parts(host);
    // The longest start of the path that exists, with its links followed; the rest as written.
    for (size_t count = parts.size();; --count) {
        char resolved[PATH_MAX];
        if (realpath(Joined(parts, count).c_str(), resolved) != nullptr) {
            std::string path = resolved;
            for (size_t i = count; i < parts.size(); ++i)
                path += (path == "/" ? "" : "/") + parts[i];
            return Big5Name(path);
        }
        if (count == 0)
            return Big5Name(Joined(parts, parts.size()));
    }
}

FolderTrust TrustFolder(const std::string &big5) {
    const std::string host = HostName(big5);
    struct stat info {};
    if (host.empty() || lstat(host.c_str(), &info) != 0)
        return errno == ENOENT || errno == ENOTDIR ? FolderTrust::missing : FolderTrust::not_own;
    if (!S_ISDIR(info.st_mode))
        return FolderTrust::not_folder;
    if (info.st_uid != geteuid())
        return FolderTrust::not_own;
    return OthersMayWrite(info) ? FolderTrust::others_write : FolderTrust::own;
}

BOOL AncestorsTrusted(const std::string &big5) {
    const std::string host = HostName(big5);
    if (host.empty() || host[0] != '/')
        return FALSE;
    const std::vector<std::string> parts = Parts(host);
    for (size_t count = 0; count < parts.size(); ++count) {
        struct stat info {};
        // stat, not lstat: a link above the install folder leads to the folder that counts.
        if (stat(Joined(parts, count).c_str(), &info) != 0)
            return errno == ENOENT; // what does not exist yet, setup makes itself
        if (info.st_uid != geteuid() && info.st_uid != 0)
            return FALSE;
        if (OthersMayWrite(info) && (info.st_mode & S_ISVTX) == 0)
            return FALSE;
    }
    return TRUE;
}

BOOL RemoveFolder(const std::string &big5) {
    const std::string host = HostName(big5);
    return !host.empty() && rmdir(host.c_str()) == 0;
}

// One stat where _lopen would resolve, open, seek and close: the walk asks it of every file.
LONG FileLength(const std::string &big5) {
    const std::string host = HostName(big5);
    struct stat info {};
    if (host.empty() || ::stat(host.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return -2;
    return info.st_size > 0x7FFFFFFF ? -1 : static_cast<LONG>(info.st_size);
}

BOOL RenameIntoPlace(const std::string &from, const std::string &to) {
    const std::string hostFrom = HostName(from), hostTo = HostName(to);
    if (hostFrom.empty() || hostTo.empty()) {
        SetLastError(ERROR_INVALID_NAME);
        return FALSE;
    }
    if (::rename(hostFrom.c_str(), hostTo.c_str()) != 0) {
        SetLastError(errno == ENOSPC ? ERROR_DISK_FULL : ERROR_ACCESS_DENIED);
        return FALSE;
    }
    return TRUE;
}

void StartWriteBack(const std::string &big5) {
    const std::string host = HostName(big5);
    const int fd = host.empty() ? -1 : ::open(host.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
        // Linux: queue the whole file for writing; elsewhere MakeDurable's sync does all of it.
#ifdef __linux__
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
    ::close(fd);
}

// One sync of the file system holding folder covers every file written to it, the files named
// included, in one pass of the disk (each file's own fsync would wait for the disk once a file).
BOOL MakeDurable(const std::string &folder, const std::vector<std::string> &) {
    const std::string host = HostName(folder);
    const int fd = host.empty() ? -1 : ::open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return FALSE;
#ifdef __linux__
    const bool synced = ::syncfs(fd) == 0;
#else
    ::sync();
    const bool synced = true;
#endif
    ::close(fd);
    return synced;
}

#endif
