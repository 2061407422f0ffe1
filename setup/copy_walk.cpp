/*
 * copy_walk.cpp - copies the package tree depth first, one file at a time, keeping the copy
 * dialog alive between files.
 */

#include "copy_walk.h"

#include "host_files.h"
#include "manifest.h"
#include "qxhost.h"
#include "setup_state.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr size_t kPathSize = 256;
// Ordinary files, read-only ones included: a read-only file is as much part of the package.
constexpr UINT kFileListing = DDL_ARCHIVE | DDL_READONLY;
constexpr UINT kFolderListing = DDL_EXCLUSIVE | DDL_DIRECTORY;
// A file's new copy until the install is whole, and its earlier file while it is replaced.
constexpr char kFreshSuffix[] = ".qxnew";
constexpr char kOldSuffix[] = ".qxold";
constexpr char kFreshSuffixUpper[] = ".QXNEW";
// Files of at least this many bytes have their write to disk started as soon as they are copied.
constexpr LONG kEarlyWriteBack = 64 * 1024;
constexpr char kOldSuffixUpper[] = ".QXOLD";

// Extends path with a separator and name; FALSE (path unchanged) when it would not fit.
BOOL Extend(LPSTR path, const std::string &name) {
    const size_t length = std::strlen(path);
    if (length + 1 + name.size() >= kPathSize)
        return FALSE;
    path[length] = QX_PATH_SEPARATOR;
    std::memcpy(path + length + 1, name.c_str(), name.size() + 1);
    return TRUE;
}

// The entries of folder listed by a sorted list box, in its order; folders without brackets.
std::vector<std::string> List(HWND box, LPCSTR folder, UINT attributes) {
    std::vector<std::string> names;
    std::string spec = std::string(folder) + QX_PATH_SEPARATOR_TEXT "*.*";
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    if (SendMessageA(box, LB_DIR, attributes, reinterpret_cast<LPARAM>(spec.c_str())) == LB_ERR)
        return names;
    const LRESULT count = SendMessageA(box, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        const LRESULT length = SendMessageA(box, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
        if (length <= 0)
            continue;
        std::string name(static_cast<size_t>(length), '\0');
        SendMessageA(box, LB_GETTEXT, static_cast<WPARAM>(i),
                     reinterpret_cast<LPARAM>(name.data()));
        name.resize(std::strlen(name.c_str()));
        if ((attributes & DDL_DIRECTORY) != 0 && name.size() >= 2 && name.front() == '[' &&
            name.back() == ']')
            name = name.substr(1, name.size() - 2);
        names.push_back(name);
    }
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    return names;
}

bool EndsWith(const std::string &name, const char *suffix) {
    const size_t length = std::strlen(suffix);
    if (name.size() < length)
        return false;
    const auto upper = [](char c) {
        return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    };
    for (size_t i = 0; i < length; ++i)
        if (upper(name[name.size() - length + i]) != upper(suffix[i]))
            return false;
    return true;
}

// Files found in a package folder that are not the package's: what the lessons write beside
// themselves for the learner (the drill's settings, the record's exports, the error book's
// text), and what setup itself writes into an install or leaves while writing. A package run
// from its own folder, or installed from an install, carries them; they are not copied.
bool NotPackageFile(const std::string &name) {
    for (const char *own : {"QXDRL.REC", "錯字練習.TXT", SETUP_MANIFEST, QX_UNINSTALL_SCRIPT})
        if (name.size() == std::strlen(own) && EndsWith(name, own))
            return true;
    for (const char *suffix : {".CSV", kFreshSuffixUpper, kOldSuffixUpper, ".NEW"})
        if (EndsWith(name, suffix))
            return true;
    const size_t kept = name.rfind(KEPT_ASIDE_SUFFIX);
    return kept != std::string::npos &&
           name.find_first_not_of("0123456789", kept + std::strlen(KEPT_ASIDE_SUFFIX)) ==
               std::string::npos;
}

// The package's files in folder, in the listing's order.
std::vector<std::string> PackageFiles(HWND dialog, LPCSTR folder) {
    std::vector<std::string> names = List(GetDlgItem(dialog, IDC_FILE_LIST), folder, kFileListing);
    names.erase(std::remove_if(names.begin(), names.end(), NotPackageFile), names.end());
    return names;
}

// Between files: the dialog repainted at once, then at most one waiting message handled.
void KeepAlive(HWND dialog) {
    MSG message;
    UpdateWindow(dialog);
    SendMessageA(dialog, WM_SHOWPROGRESS, 0, 0);
    // Through the dialog manager, so that Enter and Escape reach the dialog as commands.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && !IsDialogMessageA(dialog, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace

LONG CopyOneFile(LPCSTR source, LPCSTR destination, BOOL *copied) {
    if (copied != nullptr)
        *copied = FALSE;
    const HFILE file = _lopen(source, OF_READ);
    if (file == HFILE_ERROR)
        return 0;
    const LONG length = _llseek(file, 0, 2);
    _lclose(file);
    if (length < 0)
        return -1;
    if (!CopyFileA(source, destination, FALSE))
        return 0;
    if (copied != nullptr)
        *copied = TRUE;
    return length;
}

std::string FailureReason(DWORD error) {
    switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return "磁碟空間不足";
    case ERROR_FILE_NOT_FOUND:
        return "來源檔案已不存在";
    case ERROR_PATH_NOT_FOUND:
        return "找不到目錄";
    case ERROR_ACCESS_DENIED:
        return "沒有寫入權限";
    case ERROR_FILENAME_EXCED_RANGE:
        return "路徑過長";
    case ERROR_WRITE_FAULT:
        return "無法寫入磁碟";
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
        return "目的地已有同名的項目";
    default:
        return "錯誤碼 " + std::to_string(error);
    }
}

namespace {

// Stops the walk with a message naming the file (Big5) and why.
int Stop(const std::string &file, DWORD error) {
    g_copyError = "無法複製 " + file + "：" + FailureReason(error) + "。";
    g_copyRunning = nullptr;
    return 0;
}

// The folder the walk copies into: the staging folder of a fresh install, else the install's.
std::string CopyRoot() {
    return g_stagingPath.empty() ? std::string(g_plan.installPath) : g_stagingPath;
}

std::string Installed(const std::string &relative) {
    return CopyRoot() + QX_PATH_SEPARATOR_TEXT + relative;
}

// Where a path of the install is written while the walk runs: in the staging folder of a
// fresh install, else the path itself. The walk and its messages name the final paths.
std::string OnDisk(LPCSTR installed) {
    if (g_stagingPath.empty())
        return installed;
    return g_stagingPath + (installed + std::min(g_installRootLength, std::strlen(installed)));
}

// Whether the two files hold the same bytes.
bool SameBytes(const std::string &a, const std::string &b) {
    const HFILE first = _lopen(a.c_str(), OF_READ);
    const HFILE second = first != HFILE_ERROR ? _lopen(b.c_str(), OF_READ) : HFILE_ERROR;
    bool same = second != HFILE_ERROR;
    static char blockA[65536], blockB[65536];
    while (same) {
        const UINT gotA = _lread(first, blockA, sizeof blockA);
        const UINT gotB = _lread(second, blockB, sizeof blockB);
        same = gotA == gotB && gotA != static_cast<UINT>(HFILE_ERROR) &&
               std::memcmp(blockA, blockB, gotA) == 0;
        if (gotA == 0 || gotA == static_cast<UINT>(HFILE_ERROR))
            break;
    }
    if (second != HFILE_ERROR)
        _lclose(second);
    if (first != HFILE_ERROR)
        _lclose(first);
    return same;
}

// A free name beside path for a file of the user's that setup keeps aside.
std::string KeptAsideName(const std::string &path) {
    for (int n = 1; n < 100; ++n) {
        std::string name = path + KEPT_ASIDE_SUFFIX + (n > 1 ? std::to_string(n) : std::string());
        if (TrustFolder(name) == FolderTrust::missing)
            return name;
    }
    return {};
}

// Removes a staging folder a stopped run left, with what it holds: only files, and folders
// that are real folders of this user's (a link is removed, never followed). FALSE when
// anything stays.
BOOL RemoveStagedTree(HWND dialog, const std::string &folder) {
    const char *path = folder.c_str();
    BOOL all = TRUE;
    for (const std::string &name :
         List(GetDlgItem(dialog, IDC_FILE_LIST), path, kFileListing | DDL_HIDDEN | DDL_SYSTEM))
        all = DeleteFileA((folder + QX_PATH_SEPARATOR_TEXT + name).c_str()) && all;
    for (const std::string &name :
         List(GetDlgItem(dialog, IDC_DIR_LIST), path, kFolderListing | DDL_HIDDEN | DDL_SYSTEM)) {
        if (name == "." || name == "..")
            continue;
        const std::string inner = folder + QX_PATH_SEPARATOR_TEXT + name;
        all = (TrustFolder(inner) == FolderTrust::own ? RemoveStagedTree(dialog, inner)
                                                      : DeleteFileA(inner.c_str())) &&
              all;
    }
    return all && RemoveFolder(folder);
}

// Whether a fresh install can be copied into its staging folder: nothing has that name, or a
// folder a stopped run left there could be removed.
bool StagingFree(HWND dialog, const std::string &staging) {
    switch (TrustFolder(staging)) {
    case FolderTrust::missing:
        return true;
    case FolderTrust::own:
        return RemoveStagedTree(dialog, staging) != FALSE;
    default:
        return false; // someone else's, or not a folder: the install goes file by file
    }
}

} // namespace

int CopyPackage(HWND dialog) {
    g_stagingPath.clear();
    g_installRootLength = std::strlen(g_plan.installPath);
    const std::string staging = std::string(g_plan.installPath) + STAGING_SUFFIX;
    // Anything there already, even an empty folder, is replaced file by file: a folder can only
    // be renamed onto a name that nothing has on every host.
    if (TrustFolder(g_plan.installPath) == FolderTrust::missing && staging.size() < kPathSize &&
        StagingFree(dialog, staging))
        g_stagingPath = staging;
    return CopyWalk(dialog, g_plan.installPath, g_sourcePath);
}

int CopyWalk(HWND dialog, LPSTR destination, LPSTR source) {
    const size_t destinationLength = std::strlen(destination);
    const size_t sourceLength = std::strlen(source);
    const auto cutBack = [&] {
        destination[destinationLength] = '\0';
        source[sourceLength] = '\0';
    };
    const auto relative = [&] {
        return std::string(destination +
                           std::min(g_installRootLength + 1, std::strlen(destination)));
    };
    const bool atRoot = destinationLength <= g_installRootLength;
    if (CreateDirectoryA(OnDisk(destination).c_str(), nullptr)) {
        if (!atRoot)
            g_createdFolders.push_back(relative());
        else
            g_installFolderCreated = TRUE;
    } else if (GetLastError() != ERROR_ALREADY_EXISTS) {
        // No folder to copy into: every copy would fail.
        return Stop(destination, GetLastError());
    }
    // An existing folder is written into only when it is a real folder of this user's that no
    // one else can change (see host_files.cpp).
    if (TrustFolder(OnDisk(destination)) != FolderTrust::own)
        return Stop(destination, ERROR_ACCESS_DENIED);

    for (const std::string &name : PackageFiles(dialog, source)) {
        if (g_copyRunning == nullptr)
            return 0;
        if (!Extend(destination, name) || !Extend(source, name)) {
            const std::string whole = std::string(destination) + QX_PATH_SEPARATOR_TEXT + name;
            cutBack();
            return Stop(whole, ERROR_FILENAME_EXCED_RANGE);
        }
        // The copy goes to a fresh name, made exclusively (never through a link), and replaces
        // the file only when the whole install has been copied. In a staging folder the whole
        // folder's name is the fresh one.
        const std::string fresh = OnDisk(destination) + (g_stagingPath.empty() ? kFreshSuffix : "");
        const LONG length = FileLength(source);
        if (length < 0) {
            const DWORD error = length == -2 ? ERROR_FILE_NOT_FOUND : ERROR_NEGATIVE_SEEK;
            const std::string failed = source;
            cutBack();
            return Stop(failed, error);
        }
        // One left by a killed run, or anything else of that name, goes first.
        BOOL copied = CopyFileA(source, fresh.c_str(), TRUE);
        if (!copied && GetLastError() == ERROR_FILE_EXISTS && DeleteFileA(fresh.c_str()))
            copied = CopyFileA(source, fresh.c_str(), TRUE);
        if (!copied) {
            const DWORD error = GetLastError();
            const std::string failed = destination;
            cutBack();
            return Stop(failed, error);
        }
        // A large file's data starts going to disk now, while the walk goes on; CommitCopy
        // waits for all of them at once. For a small file the request costs more than its
        // early start gains (measured: 2,000 files of 8 KB copied 40 % slower with it), and
        // the one wait writes it with the rest.
        if (length >= kEarlyWriteBack)
            StartWriteBack(fresh);
        g_pendingFiles.push_back(relative());
        g_copiedBytes += length;
        KeepAlive(dialog);
        cutBack();
    }

    for (const std::string &name : List(GetDlgItem(dialog, IDC_DIR_LIST), source, kFolderListing)) {
        if (name.empty() || name[0] == '.')
            continue;
        if (!Extend(destination, name) || !Extend(source, name)) {
            const std::string whole = std::string(destination) + QX_PATH_SEPARATOR_TEXT + name;
            cutBack();
            return Stop(whole, ERROR_FILENAME_EXCED_RANGE);
        }
        const int result = CopyWalk(dialog, destination, source);
        cutBack();
        if (result == 0)
            return 0;
    }
    return 1;
}

namespace {

// A staged install: its files made durable where they are, then the folder renamed to the
// install's name in one step, then that rename made durable. Whenever the machine stops, the
// install folder is either absent or whole.
BOOL CommitStaging() {
    std::vector<std::string> files;
    files.reserve(g_pendingFiles.size());
    for (const std::string &relative : g_pendingFiles)
        files.push_back(Installed(relative));
    if (!MakeDurable(g_stagingPath, files)) {
        Stop(g_plan.installPath, ERROR_WRITE_FAULT);
        return FALSE;
    }
    if (!RenameIntoPlace(g_stagingPath, g_plan.installPath)) {
        Stop(g_plan.installPath, GetLastError());
        return FALSE;
    }
    const std::string staging = std::move(g_stagingPath);
    g_stagingPath.clear();
    if (!MakeDurable(g_plan.installPath, {})) {
        // Back under the staging name, for UndoCopy to remove.
        if (RenameIntoPlace(g_plan.installPath, staging))
            g_stagingPath = staging;
        Stop(g_plan.installPath, ERROR_WRITE_FAULT);
        return FALSE;
    }
    g_installedFiles = g_pendingFiles;
    g_pendingFiles.clear();
    return TRUE;
}

} // namespace

BOOL CommitCopy() {
    if (!g_stagingPath.empty())
        return CommitStaging();
    // Each file that was there is first renamed to its old name, so that a failure on the way
    // can put everything back as it was.
    struct Step {
        std::string relative;
        bool hadFile;
    };
    std::vector<Step> done;
    const auto undo = [&] {
        for (auto step = done.rbegin(); step != done.rend(); ++step) {
            const std::string path = Installed(step->relative);
            if (step->hadFile)
                MoveFileExA((path + kOldSuffix).c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
            else
                DeleteFileA(path.c_str());
        }
    };
    // Every copy is on disk before any takes a final name: a file under its final name is
    // whole, whenever the machine stops.
    std::vector<std::string> fresh;
    fresh.reserve(g_pendingFiles.size());
    for (const std::string &relative : g_pendingFiles)
        fresh.push_back(Installed(relative) + kFreshSuffix);
    const BOOL durable = MakeDurable(g_plan.installPath, fresh);
    if (!durable) {
        Stop(g_plan.installPath, ERROR_WRITE_FAULT);
        return FALSE;
    }
    // In a folder this install made there is nothing to replace: no need to look.
    std::set<std::string> newFolders(g_createdFolders.begin(), g_createdFolders.end());
    if (g_installFolderCreated)
        newFolders.insert(std::string());
    const auto folderOf = [](const std::string &relative) {
        const size_t separator = relative.rfind(QX_PATH_SEPARATOR);
        return separator == std::string::npos ? std::string() : relative.substr(0, separator);
    };
    for (const std::string &relative : g_pendingFiles) {
        const std::string path = Installed(relative);
        const bool inNewFolder = newFolders.count(folderOf(relative)) != 0;
        const bool hadFile = !inNewFolder && TrustFolder(path) != FolderTrust::missing;
        // A run stopped between moving the earlier file to its old name and putting its copy in
        // place leaves the earlier file there: it is dealt with as if it had been moved now.
        const bool leftAside =
            !inNewFolder && !hadFile && TrustFolder(path + kOldSuffix) != FolderTrust::missing;
        if ((hadFile &&
             !MoveFileExA(path.c_str(), (path + kOldSuffix).c_str(), MOVEFILE_REPLACE_EXISTING)) ||
            !RenameIntoPlace(path + kFreshSuffix, path)) {
            Stop(path, GetLastError());
            undo();
            return FALSE;
        }
        done.push_back({relative, hadFile || leftAside});
    }
    // The folders, with their new names, on disk too, before the earlier files go.
    if (!MakeDurable(g_plan.installPath, {})) {
        Stop(g_plan.installPath, ERROR_WRITE_FAULT);
        undo();
        return FALSE;
    }
    // The old files: setup's own from an earlier install go; a file of the user's is kept.
    for (const Step &step : done) {
        if (!step.hadFile)
            continue;
        const std::string old = Installed(step.relative) + kOldSuffix;
        const auto previous = g_previousFiles.find(step.relative);
        // A file the same as the package's is no one's own work (a run stopped before its
        // manifest was written leaves such files): it goes as setup's own do.
        if ((previous != g_previousFiles.end() && UnchangedSinceInstall(old, previous->second)) ||
            SameBytes(old, Installed(step.relative))) {
            DeleteFileA(old.c_str());
            continue;
        }
        const std::string kept = KeptAsideName(Installed(step.relative));
        if (!kept.empty() && MoveFileExA(old.c_str(), kept.c_str(), 0))
            g_keptAside.push_back(kept);
    }
    g_installedFiles = g_pendingFiles;
    g_pendingFiles.clear();
    return TRUE;
}

BOOL MakeParentFolders(const std::string &path) {
    g_createdParents.clear();
    std::vector<std::string> missing;
    for (size_t end = path.rfind(QX_PATH_SEPARATOR); end != std::string::npos && end > 0;
         end = path.rfind(QX_PATH_SEPARATOR, end - 1)) {
        const std::string parent = path.substr(0, end);
        if (TrustFolder(parent) != FolderTrust::missing)
            break;
        missing.push_back(parent);
    }
    for (auto parent = missing.rbegin(); parent != missing.rend(); ++parent) {
        if (!CreateDirectoryA(parent->c_str(), nullptr)) {
            Stop(*parent, GetLastError());
            RemoveParentFolders();
            return FALSE;
        }
        g_createdParents.push_back(*parent);
    }
    return TRUE;
}

std::vector<std::string> RemoveParentFolders() {
    std::vector<std::string> left;
    for (auto parent = g_createdParents.rbegin(); parent != g_createdParents.rend(); ++parent)
        if (!RemoveFolder(*parent))
            left.push_back(*parent);
    g_createdParents.clear();
    return left;
}

void UndoCopy() {
    const char *suffix = g_stagingPath.empty() ? kFreshSuffix : "";
    for (const std::string &relative : g_pendingFiles)
        DeleteFileA((Installed(relative) + suffix).c_str());
    g_pendingFiles.clear();
    for (auto folder = g_createdFolders.rbegin(); folder != g_createdFolders.rend(); ++folder)
        RemoveFolder(Installed(*folder));
    g_createdFolders.clear();
    if (g_installFolderCreated)
        RemoveFolder(CopyRoot());
    g_stagingPath.clear();
    RemoveParentFolders();
}

std::vector<std::string> RemoveInstalledFiles() {
    std::vector<std::string> left;
    for (const std::string &relative : g_installedFiles)
        if (!DeleteFileA(Installed(relative).c_str()) && GetLastError() != ERROR_FILE_NOT_FOUND)
            left.push_back(Installed(relative));
    g_installedFiles.clear();
    // The user's files go back under their own names, now free again.
    for (const std::string &kept : g_keptAside) {
        const std::string own = kept.substr(0, kept.rfind(KEPT_ASIDE_SUFFIX));
        if (!MoveFileExA(kept.c_str(), own.c_str(), 0))
            left.push_back(kept);
    }
    g_keptAside.clear();
    for (auto folder = g_createdFolders.rbegin(); folder != g_createdFolders.rend(); ++folder)
        if (!RemoveFolder(Installed(*folder)))
            left.push_back(Installed(*folder));
    g_createdFolders.clear();
    if (g_installFolderCreated && !RemoveFolder(g_plan.installPath))
        left.push_back(g_plan.installPath);
    g_installFolderCreated = FALSE;
    for (const std::string &parent : RemoveParentFolders())
        left.push_back(parent);
    return left;
}

long long MeasureTree(HWND dialog, LPSTR source) {
    const size_t sourceLength = std::strlen(source);
    long long total = 0;
    for (const std::string &name : PackageFiles(dialog, source)) {
        if (Extend(source, name)) {
            const HFILE file = _lopen(source, OF_READ);
            if (file != HFILE_ERROR) {
                const LONG length = _llseek(file, 0, 2);
                total += length > 0 ? length : 0;
                _lclose(file);
            }
        }
        source[sourceLength] = '\0';
    }
    for (const std::string &name : List(GetDlgItem(dialog, IDC_DIR_LIST), source, kFolderListing)) {
        if (!name.empty() && name[0] != '.' && Extend(source, name))
            total += MeasureTree(dialog, source);
        source[sourceLength] = '\0';
    }
    return total;
}
