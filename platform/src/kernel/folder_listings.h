// folder_listings.h - the names of recently searched folders, kept current by the kernel's
// change notifications, so that matching a name ASCII-case-insensitively does not read the whole
// folder each time (a copy into a folder of n files would otherwise read it n times).
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace qx::kernel {

// What a folder holds under a name, without regard to ASCII case.
struct FolderMatch {
    bool read = false;                // the folder could be read: the answer stands
    std::optional<std::string> entry; // the entry's name: the name itself when that exists,
                                      // else the byte-wise first of those that match
};

// Looks name up in folder (a host path; empty for the current directory). "." and ".." are never
// matched. info, when given, is the folder's stat() result, just taken by the caller.
FolderMatch folder_match(const std::string &folder, std::string_view name,
                         const struct stat *info = nullptr);

} // namespace qx::kernel
