// folder_listings.h - the names of recently searched folders, kept current by the kernel's
// change notifications, so that matching a name ASCII-case-insensitively does not read the whole
// folder each time (a copy into a folder of n files would otherwise read it n times).
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <string_view>

namespace qx::kernel {

// The entry of folder (a host path; empty for the current directory) whose name equals name
// without regard to ASCII case, the byte-wise first when several do; none when there is no such
// entry or the folder cannot be read. "." and ".." are never matched. info, when given, is the
// folder's stat() result, just taken by the caller.
std::optional<std::string> folder_match(const std::string &folder, std::string_view name,
                                        const struct stat *info = nullptr);

} // namespace qx::kernel
