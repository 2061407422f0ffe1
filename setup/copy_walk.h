// copy_walk.h - copying the package tree file by file: a folder's files in case-insensitive
// name order, then its subfolders, names beginning with a dot left out.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

// Copies a file over any existing one. Result: the source's length when it was copied, 0
// when it cannot be opened or copied, -1 when its length cannot be determined. *copied, when
// given, tells whether the copy was made (an empty file yields 0 either way).
LONG CopyOneFile(LPCSTR source, LPCSTR destination, BOOL *copied = nullptr);

// Copies the tree at source into destination (both 256-byte buffers, extended in place and
// cut back), each file under a fresh name beside its own (g_pendingFiles). The dialog holds the
// hidden list boxes and is repainted after every file, and one waiting message is dispatched.
// 1 when the whole tree was copied; 0 when it was cancelled or a file or folder could not be
// copied (g_copyError then says which and why).
int CopyWalk(HWND dialog, LPSTR destination, LPSTR source);

// Copies the package (g_sourcePath) for the install at g_plan.installPath. Where nothing is at
// that path yet, the tree is copied under final names into a folder beside it named
// STAGING_SUFFIX (g_stagingPath), which CommitCopy gives the install's name whole: one rename
// instead of one a file. Elsewhere, CopyWalk into the install folder itself. A staging folder
// left by a stopped run is removed first. As CopyWalk, 1 when the whole tree was copied.
int CopyPackage(HWND dialog);

// Puts the copied files in place of their fresh names (a staged install: the staging folder in
// place of the missing install folder), each earlier file of setup's removed and
// each file of the user's kept aside under a new name (g_keptAside). FALSE, with everything as
// it was before and g_copyError set, when a file cannot be put in place.
BOOL CommitCopy();

// Makes the folders above path that do not exist yet, outermost first (g_createdParents), so
// that an install can go into a folder the user names anew. FALSE, with none of them left
// and g_copyError set, when one cannot be made.
BOOL MakeParentFolders(const std::string &path);
// Removes the folders MakeParentFolders made, innermost first, when they are empty; the
// names of those that stay.
std::vector<std::string> RemoveParentFolders();

// Removes what this run copied: the fresh copies, and the folders it made when they are empty.
void UndoCopy();

// Removes what a committed copy installed: its files, the folders it made, the install folder
// when it made it; puts the user's files it kept aside back under their names. What could not
// be removed (or put back), by full path.
std::vector<std::string> RemoveInstalledFiles();

// Why a file operation failed (a Win32 error code), in words for the messages that name it.
std::string FailureReason(DWORD error);

// The name a file of the user's that setup would replace is kept under: its own name with this.
#define KEPT_ASIDE_SUFFIX ".user"
// The name a fresh install is copied under beside its folder: the folder's own name with this.
#define STAGING_SUFFIX ".qxnew"

// Bytes of the files the walk would copy from source (a 256-byte buffer, left unchanged).
long long MeasureTree(HWND dialog, LPSTR source);
