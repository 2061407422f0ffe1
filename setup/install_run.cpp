/*
 * install_run.cpp - the setup dialog and the copy dialog of an installation.
 */

#include "install_run.h"
#include "system_install.h"

#include "copy_walk.h"
#include "host_files.h"
#include "program_group.h"
#include "progress_bar.h"
#include "qxhost.h"
#include "setup_state.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

InstallPlan g_plan;
char g_sourcePath[256];
HWND g_copyRunning;
long long g_copiedBytes;
long long g_totalBytes;
size_t g_installRootLength;
std::vector<std::string> g_installedFiles;
std::vector<std::string> g_createdFolders;
std::vector<std::string> g_pendingFiles;
Manifest g_previousFiles;
std::vector<std::string> g_keptAside;
std::vector<std::string> g_createdParents;
BOOL g_installFolderCreated;
std::string g_stagingPath;
std::string g_copyError;

namespace {

// Between files the progress is drawn at most this often (ms): a screen shows no more, and
// drawing after each of thousands of small files would take longer than copying them.
constexpr DWORD kProgressInterval = 1000 / 60;

DWORD g_progressShownAt; // tick of the last progress drawn between files
BOOL g_progressShown;    // whether any was drawn in this walk
HICON g_previousIcon;    // the dialog class's icon while the copy dialog shows the program's

constexpr char kNoInstallPath[] = "請輸入安裝目錄!";
constexpr char kInsideSource[] = "安裝目錄不可位於安裝來源目錄之內!";
constexpr char kNotFolder[] = "安裝目錄不是資料夾，請另選一個目錄!";
constexpr char kNotOwn[] = "安裝目錄不屬於您，或他人可以寫入，請另選一個目錄!";
constexpr char kPathTooLong[] = "安裝目錄的路徑過長!";
constexpr char kBadCharacter[] = "安裝目錄的名稱含有無法使用的字元（雙引號或反斜線）!";

// Whether a path holds a character that its programs' command lines cannot carry: a double
// quote ends a quoted program name, and where the separator is "/", a backslash would be read
// as one by every file call. Trail bytes of double-byte characters are stepped over.
bool HasUnsafeCharacter(LPCSTR path) {
    for (size_t i = 0; path[i] != '\0'; ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(path[i])) && path[i + 1] != '\0') {
            ++i;
            continue;
        }
        if (path[i] == '"' || (QX_PATH_SEPARATOR != '\\' && path[i] == '\\'))
            return true;
    }
    return false;
}

char FoldCase(char c, bool fold) {
    return fold && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

constexpr bool kFoldCase = QX_HOST_NAMES_FOLD_CASE != 0;

// Length of the common start of a and b, compared as the host compares file names. Both are
// compared byte by byte; only single-byte ASCII letters are folded.
BOOL StartsWith(LPCSTR text, LPCSTR prefix, size_t length) {
    bool trail = false;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] == '\0')
            return FALSE;
        const bool fold = kFoldCase && !trail;
        if (FoldCase(text[i], fold) != FoldCase(prefix[i], fold))
            return FALSE;
        trail = !trail && IsDBCSLeadByte(static_cast<BYTE>(prefix[i]));
    }
    return TRUE;
}

void ShowProgress(HWND dialog) {
    SetDlgItemTextA(dialog, IDC_SOURCE_TEXT, g_sourcePath);
    SetDlgItemTextA(dialog, IDC_TARGET_TEXT, g_plan.installPath);
    const HWND bar = GetDlgItem(dialog, IDC_PROGRESS);
    UpdateWindow(bar); // the edit field paints itself first; the bar goes over it
    PaintProgress(bar, ProgressPercent(g_copiedBytes, g_totalBytes));
}

BOOL ConfirmSetup(HWND dialog) {
    char installPath[256];
    char sourcePath[256];
    GetDlgItemTextA(dialog, IDC_INSTALL_PATH, installPath, sizeof installPath);
    ExpandHome(installPath, sizeof installPath);
    TrimSeparator(installPath);
    const DWORD length = GetCurrentDirectoryA(sizeof sourcePath, sourcePath);
    if (length == 0 || length >= sizeof sourcePath)
        sourcePath[0] = '\0';
    TrimSeparator(sourcePath);
    if (LPCSTR problem = CheckInstallPath(installPath, sourcePath)) {
        MessageBoxA(dialog, problem, g_plan.title, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, IDC_INSTALL_PATH));
        return FALSE;
    }
    // The install goes to the path's normal form, the one its launchers and script then name.
    // CheckInstallPath has made sure that it fits.
    const std::string normal = NormalPath(installPath);
    std::snprintf(g_plan.installPath, sizeof g_plan.installPath, "%s", normal.c_str());
    std::strcpy(g_sourcePath, sourcePath);
    GetDlgItemTextA(dialog, IDC_GROUP_NAME, g_plan.groupName, sizeof g_plan.groupName);
    return TRUE;
}

// Dialog windows take the program's icon while the copy dialog is up; the class's own comes
// back when it ends.
void ShowProgramIcon(HWND dialog) {
    const HICON icon = LoadIconA(GetModuleHandleA(nullptr), "ICON");
    g_previousIcon = reinterpret_cast<HICON>(
        SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(icon)));
}

void RestoreClassIcon(HWND dialog) {
    SetClassLongPtrA(dialog, GCLP_HICON, reinterpret_cast<LONG_PTR>(g_previousIcon));
}

// Start-copy command: the whole walk, inside the dialog's handling of one message.
void RunCopy(HWND dialog) {
    if (SamePath(g_plan.installPath, g_sourcePath)) {
        g_copyRunning = nullptr;
        EndDialog(dialog, 1);
        RestoreClassIcon(dialog);
        return;
    }
    g_copiedBytes = 0;
    g_installedFiles.clear();
    g_createdFolders.clear();
    g_pendingFiles.clear();
    g_keptAside.clear();
    g_installFolderCreated = FALSE;
    g_stagingPath.clear();
    g_createdParents.clear();
    g_copyError.clear();
    g_previousFiles = ReadManifest(g_plan.installPath);
    g_installRootLength = std::strlen(g_plan.installPath);
    g_progressShown = FALSE;
    g_totalBytes = g_plan.totalSize > 0 ? g_plan.totalSize : MeasureTree(dialog, g_sourcePath);
    int result = MakeParentFolders(g_plan.installPath) ? CopyPackage(dialog) : 0;
    if (result == 1 && !CommitCopy())
        result = 0;
    if (result == 0)
        UndoCopy();
    EndDialog(dialog, result);
    RestoreClassIcon(dialog);
    g_copyRunning = nullptr;
}

} // namespace

void TrimSeparator(LPSTR path) {
    QxHostTrimSeparator(path);
}

void ExpandHome(LPSTR path, UINT size) {
    if (!QX_HOST_HOME_TILDE || path[0] != '~' || (path[1] != '\0' && path[1] != QX_PATH_SEPARATOR))
        return;
    // The home folder is named in the host's encoding; the path here is Big5.
    const std::string homeName = HomeFolder();
    if (homeName.empty())
        return;
    const char *home = homeName.c_str();
    const size_t homeLength = homeName.size();
    const size_t restLength = std::strlen(path + 1);
    if (homeLength + restLength + 1 > size)
        return;
    std::memmove(path + homeLength, path + 1, restLength + 1);
    std::memcpy(path, home, homeLength);
}

BOOL SamePath(LPCSTR a, LPCSTR b) {
    const size_t length = std::strlen(b);
    return std::strlen(a) == length && StartsWith(a, b, length);
}

BOOL PathInside(LPCSTR inner, LPCSTR outer) {
    const size_t length = std::strlen(outer);
    return StartsWith(inner, outer, length) && inner[length] == QX_PATH_SEPARATOR;
}

LPCSTR CheckInstallPath(LPCSTR installPath, LPCSTR sourcePath) {
    if (installPath[0] == '\0')
        return kNoInstallPath;
    // A relative path lies in the source folder, which is the current directory.
    if (!QxHostPathIsAbsolute(installPath))
        return kInsideSource;
    if (HasUnsafeCharacter(installPath))
        return kBadCharacter;
    // Compared in their normal forms: "..", "." and links cannot lead back into the source.
    const std::string install = NormalPath(installPath);
    const std::string source = NormalPath(sourcePath);
    if (install.empty() || source.empty())
        return kNotFolder;
    if (PathInside(install.c_str(), source.c_str()))
        return kInsideSource;
    if (install.size() >= 256)
        return kPathTooLong;
    if (LPCSTR refused = RefuseSystemFolder(install.c_str()))
        return refused;
    if (SamePath(install.c_str(), source.c_str()))
        return nullptr; // nothing is copied
    switch (TrustFolder(install)) {
    case FolderTrust::own:
        return nullptr;
    case FolderTrust::missing:
        return AncestorsTrusted(install) ? nullptr : kNotOwn;
    case FolderTrust::not_folder:
        return kNotFolder;
    case FolderTrust::not_own:
    case FolderTrust::others_write:
        return kNotOwn;
    }
    return kNotOwn;
}

INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        char proposed[256];
        std::strcpy(proposed, g_plan.installPath);
        ExpandHome(proposed, sizeof proposed);
        SetWindowTextA(dialog, g_plan.title);
        SetDlgItemTextA(dialog, IDC_INSTALL_PATH, proposed);
        SetDlgItemTextA(dialog, IDC_GROUP_NAME, g_plan.groupName);
        SetFocus(GetDlgItem(dialog, IDC_INSTALL_PATH));
        return FALSE; // the focus is set
    }
    case WM_SETFOCUS:
        SetFocus(GetDlgItem(dialog, IDC_INSTALL_PATH));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            if (ConfirmSetup(dialog))
                EndDialog(dialog, 1);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        break;
    }
    return FALSE;
}

INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG: {
        RECT box;
        ShowProgramIcon(dialog);
        SetWindowTextA(dialog, g_plan.title);
        g_copyRunning = dialog;
        PostMessageA(dialog, WM_COMMAND, IDC_INSTALL_PATH, 0); // start the copy
        GetWindowRect(dialog, &box);
        SetWindowPos(dialog, nullptr, (GetSystemMetrics(SM_CXSCREEN) - (box.right - box.left)) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - (box.bottom - box.top)) / 2, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_INSTALL_PATH: // start-copy command, posted to itself
            RunCopy(dialog);
            return TRUE;
        case IDOK:
        case IDCANCEL:
            g_copyRunning = nullptr;
            return TRUE;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(dialog, &paint);
        EndPaint(dialog, &paint);
        ShowProgress(dialog);
        return TRUE;
    }
    case WM_SHOWPROGRESS: { // after each file: the file and the bar, as often as can be seen
        const DWORD now = GetTickCount();
        if (!g_progressShown || now - g_progressShownAt >= kProgressInterval) {
            g_progressShown = TRUE;
            g_progressShownAt = now;
            ShowProgress(dialog);
        }
        return TRUE;
    }
    }
    return FALSE;
}
