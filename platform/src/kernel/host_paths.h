// host_paths.h - Big5 paths of the API turned into host paths, and the name lookup a Windows
// file system does: a name that does not exist as written is matched ASCII-case-insensitively
// in its folder. Used by every qxwin area that takes a file name.
#pragma once

#include <windef.h>

#include <string>
#include <string_view>

namespace qx::kernel {

// A Big5 path as a host (UTF-8) path. '\' is taken as a separator after the conversion, so a
// Big5 trail byte 0x5C (as in 許, B3 5C) is never mistaken for one.
std::string host_path_from_big5(std::string_view big5);

// A host path as a Big5 string for the API; characters with no Big5 form become '?'.
std::string host_path_to_big5(std::string_view host);

enum class PathStatus {
    found,        // the path names an existing entry
    file_missing, // every folder exists, the last component does not
    path_missing, // a folder on the way does not exist (or is not a folder)
};

struct ResolvedPath {
    std::string path; // the host path to use: the name as it exists on disk where found
    PathStatus status;
};

// Looks a path up as a Windows file system would: the exact name when it exists, otherwise each
// missing component matched ASCII-case-insensitively in its folder (the byte-wise first match
// when several do). A reader needs status found; a creator accepts file_missing, and then
// path is the name to create, inside the folders as they exist on disk.
ResolvedPath host_path_resolve(std::string_view host_path);

// The same answer for a path about to be created, found with fewer system calls where it does
// not exist yet: its folder's entries are looked at before the path itself.
ResolvedPath host_path_resolve_new(std::string_view host_path);

// The Win32 error for a failed lookup.
DWORD host_path_error(PathStatus status);

// The Win32 error for an errno value of a file system call.
DWORD host_errno_to_win32(int error);

} // namespace qx::kernel
