/*
 * copy_walk.cpp - copies the package tree depth first, one file at a time, keeping the copy
 * dialog alive between files.
 */

#include "copy_walk.h"

#include "qxhost.h"
#include "setup_state.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr size_t kPathSize = 256;
// Ordinary files, read-only ones included: a read-only file is as much part of the package.
constexpr UINT kFileListing = DDL_ARCHIVE | DDL_READONLY;
constexpr UINT kFolderListing = DDL_EXCLUSIVE | DDL_DIRECTORY;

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
    if (CreateDirectoryA(destination, nullptr)) {
        if (!atRoot)
            g_createdFolders.push_back(relative());
    } else if (atRoot && GetLastError() != ERROR_ALREADY_EXISTS) {
        // No install folder: every copy would fail silently and the install look complete.
        g_copyRunning = nullptr;
        return 0;
    }

    for (const std::string &name : List(GetDlgItem(dialog, IDC_FILE_LIST), source, kFileListing)) {
        if (g_copyRunning == nullptr)
            return 0;
        if (Extend(destination, name) && Extend(source, name)) {
            BOOL done = FALSE;
            const LONG copied = CopyOneFile(source, destination, &done);
            if (copied == -1) {
                g_copyRunning = nullptr;
                cutBack();
                return 0;
            }
            if (done)
                g_installedFiles.push_back(relative());
            g_copiedBytes += copied;
        }
        KeepAlive(dialog);
        cutBack();
    }

    for (const std::string &name : List(GetDlgItem(dialog, IDC_DIR_LIST), source, kFolderListing)) {
        if (name.empty() || name[0] == '.')
            continue;
        if (!Extend(destination, name) || !Extend(source, name)) {
            cutBack();
            continue;
        }
        const int result = CopyWalk(dialog, destination, source);
        cutBack();
        if (result == 0)
            return 0;
    }
    return 1;
}

long long MeasureTree(HWND dialog, LPSTR source) {
    const size_t sourceLength = std::strlen(source);
    long long total = 0;
    for (const std::string &name : List(GetDlgItem(dialog, IDC_FILE_LIST), source, kFileListing)) {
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
