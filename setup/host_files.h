// host_files.h - what setup asks of the host's file system beyond the Win32 file calls it
// shares with the other programs: names crossing between Big5 and the host's encoding, the
// user's home folder, normalised paths, whose folder an install goes into, removing a folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// A Big5 name in the host's encoding for file contents the host reads (the uninstall script,
// the manifest), and back. On Windows both are Big5. A name that does not convert comes back
// empty.
std::string HostName(const std::string &big5);
std::string Big5Name(const std::string &host);

// The user's home folder in Big5; empty when there is none or it has no Big5 name.
std::string HomeFolder();

// The absolute form of a Big5 path: relative to the current directory, "." and ".." parts and
// doubled separators resolved, and symbolic links in the part that exists followed, so two
// names of one folder compare equal. Empty when it cannot be formed.
std::string NormalPath(const std::string &big5);

// Whether a folder may be written into by this user and no one else.
enum class FolderTrust {
    own,         // a real folder (not a link), this user's, that no one else can write
    missing,     // nothing of that name yet: the folder above it decides
    not_folder,  // a file, a device, or a symbolic link
    not_own,     // another user's
    others_write // group or others may write into it
};
FolderTrust TrustFolder(const std::string &big5);

// Whether every folder above path (which need not exist) is one that only this user or the
// system administrator can change: each is owned by one of them and not writable by others,
// unless it is sticky (like /tmp), where others cannot remove or replace what is ours.
BOOL AncestorsTrusted(const std::string &big5);

// The length of the file at path in bytes: -1 when it does not fit a LONG (cannot be told, as
// _llseek would say), -2 when the file cannot be opened or is not a file.
LONG FileLength(const std::string &big5);

// Starts writing a file's data to disk without waiting for it, so that the one wait of
// MakeDurable finds most of it written. Nothing where the host has no such request.
void StartWriteBack(const std::string &big5);

// Waits until the files named (full Big5 paths) and everything written before on the file
// system of folder are on disk: one request for the whole file system where the host has one,
// else each file flushed. FALSE when the host reports that it could not.
BOOL MakeDurable(const std::string &folder, const std::vector<std::string> &files);

// Gives the file at from (a fresh name setup made) the name to, which nothing has: exactly as
// written, without the search for a name of other case that MoveFileEx makes on a host whose
// names keep case (both names are setup's own). On Windows written through. FALSE on failure.
BOOL RenameIntoPlace(const std::string &from, const std::string &to);

// Removes an empty folder; FALSE when it is not empty or cannot be removed.
BOOL RemoveFolder(const std::string &big5);
