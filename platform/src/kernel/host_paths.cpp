// host_paths.cpp - Big5 path conversion and the ASCII-case-insensitive name lookup of a Windows
// file system, one missing component at a time.

#include "kernel/host_paths.h"
#include "kernel/codepage.h"
#include "kernel/folder_listings.h"

#include <windows.h>

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <vector>

namespace qx::kernel {
namespace {

bool exists(const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

bool is_directory(const std::string &path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string join(const std::string &folder, std::string_view name) {
    if (folder.empty())
        return std::string(name);
    if (folder.back() == '/')
        return folder + std::string(name);
    return folder + '/' + std::string(name);
}

struct Split {
    std::string root; // "/" for an absolute path, empty for a relative one
    std::vector<std::string> parts;
};

Split split(std::string_view path) {
    Split result;
    if (!path.empty() && path.front() == '/')
        result.root = "/";
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            result.parts.emplace_back(path.substr(start, end - start));
        start = end + 1;
    }
    return result;
}

// Walks the folders of parts[0 .. count), matching each missing one; false when one is absent.
bool resolve_folders(const Split &split_path, size_t count, std::string &folder) {
    folder = split_path.root;
    for (size_t i = 0; i < count; ++i) {
        const std::string &part = split_path.parts[i];
        std::string next = join(folder, part);
        if (part != "." && part != ".." && !exists(next)) {
            const FolderMatch match = folder_match(folder, part);
            if (!match.entry)
                return false;
            next = join(folder, *match.entry);
        }
        if (!is_directory(next))
            return false;
        folder = std::move(next);
    }
    return true;
}

// The folders of parts[0 .. count) joined as written.
std::string folders_as_written(const Split &split_path, size_t count) {
    std::string folder = split_path.root;
    for (size_t i = 0; i < count; ++i)
        folder = join(folder, split_path.parts[i]);
    return folder;
}

ResolvedPath resolve(std::string_view host_path) {
    const std::string whole(host_path);
    if (exists(whole))
        return {whole, PathStatus::found};
    const Split parts = split(host_path);
    if (parts.parts.empty())
        return {whole, PathStatus::file_missing};
    // The usual case of a missing file, such as a copy's target: its folder exists as written,
    // so each folder on the way does too and needs no matching.
    const size_t folders = parts.parts.size() - 1;
    std::string folder = folders_as_written(parts, folders);
    struct stat folder_info {};
    const bool have_info =
        folders > 0 && ::stat(folder.c_str(), &folder_info) == 0 && S_ISDIR(folder_info.st_mode);
    const bool folder_as_written = folders == 0 || have_info;
    if (!folder_as_written && !resolve_folders(parts, folders, folder))
        return {whole, PathStatus::path_missing};
    // A trailing separator names a folder: it stays on the result, so the caller's system
    // call sees it too.
    const std::string trailing = whole.size() > 1 && whole.back() == '/' ? "/" : "";
    const std::string &last = parts.parts.back();
    const std::string exact = join(folder, last);
    // Where the exact path is the one looked up first, it is known to be missing.
    if ((!folder_as_written || exact + trailing != whole) && exists(exact))
        return {exact + trailing, PathStatus::found};
    if (last != "." && last != "..") {
        const FolderMatch match = folder_match(folder, last, have_info ? &folder_info : nullptr);
        if (match.entry)
            return {join(folder, *match.entry) + trailing, PathStatus::found};
    }
    return {exact + trailing, PathStatus::file_missing};
}

// A path that is usually new: its folder is looked in first, and the path itself is asked for
// only when the folder cannot be read.
ResolvedPath resolve_new(std::string_view host_path) {
    const Split parts = split(host_path);
    if (parts.parts.empty() || host_path.back() == '/' || parts.parts.back() == "." ||
        parts.parts.back() == "..")
        return resolve(host_path);
    const std::string folder = folders_as_written(parts, parts.parts.size() - 1);
    struct stat info {};
    if (::stat(folder.empty() ? "." : folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return resolve(host_path);
    const std::string &last = parts.parts.back();
    const FolderMatch match = folder_match(folder, last, &info);
    if (!match.read)
        return resolve(host_path);
    if (match.entry)
        return {join(folder, *match.entry), PathStatus::found};
    return {join(folder, last), PathStatus::file_missing};
}

} // namespace

std::string host_path_from_big5(std::string_view big5) {
    std::string host = cp950_to_utf8(big5);
    std::replace(host.begin(), host.end(), '\\', '/');
    return host;
}

std::string host_path_to_big5(std::string_view host) {
    return utf8_to_cp950(host);
}

ResolvedPath host_path_resolve(std::string_view host_path) {
    return resolve(host_path);
}

ResolvedPath host_path_resolve_new(std::string_view host_path) {
    return resolve_new(host_path);
}

DWORD host_path_error(PathStatus status) {
    switch (status) {
    case PathStatus::found:
        return NO_ERROR;
    case PathStatus::file_missing:
        return ERROR_FILE_NOT_FOUND;
    case PathStatus::path_missing:
        return ERROR_PATH_NOT_FOUND;
    }
    return ERROR_FILE_NOT_FOUND;
}

DWORD host_errno_to_win32(int error) {
    switch (error) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_FILE_EXISTS;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace qx::kernel
