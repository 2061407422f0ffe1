// file_dialogs.cpp - the shared open and save dialogs: one dialog record for both, set up at
// attach, with the starting path split into its folder and its file name.

#include "qxshare.h"
#include "character_numbering.h"
#include "resident_data.h"

#include "qxhost.h"

#include <commdlg.h>

#include <cstring>

namespace {

constexpr DWORD kPathBuffer = 260; // the callers' path buffers hold at least this much
constexpr size_t kFolderBuffer = 256;
// The programs find their pack in the folder they run in, and so do the programs they start:
// the dialogs must not move them to the folder the learner browsed to, as Windows' do unless
// told not to.
constexpr DWORD kOpenFlags =
    OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST | OFN_NOCHANGEDIR;
constexpr DWORD kSaveFlags = OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR;

OPENFILENAMEA dialogRecord; // shared by both dialogs; the per-call fields are set by each call

// Fills the per-call fields; the folder of path, when it has one, becomes the initial folder and
// path is left holding the bare file name.
void PrepareDialog(HWND owner, LPSTR path, LPCSTR title, LPCSTR filter, char *folder) {
    folder[0] = '\0';
    const int at = LastBackslash(path);
    // A folder too long for its buffer is not split off: the dialog then starts in its default
    // folder with the whole path as the name.
    if (at > 0 && static_cast<size_t>(at) < kFolderBuffer) {
        std::memcpy(folder, path, static_cast<size_t>(at));
        folder[at] = '\0';
        std::memmove(path, path + at + 1, std::strlen(path + at + 1) + 1);
    }
    dialogRecord.hwndOwner = owner;
    dialogRecord.lpstrFilter = filter;
    dialogRecord.lpstrFile = path;
    dialogRecord.lpstrInitialDir = folder;
    dialogRecord.lpstrTitle = title;
}

} // namespace

int LastBackslash(LPCSTR path) {
    const size_t length = std::strlen(path);
    if (length == 0)
        return -1;
    // Walk forward so a trail byte (which may be 0x5C) is never taken for a separator.
    int last = 0;
    for (size_t i = 0; i < length; ++i) {
        if (qxnumbering::IsLeadByte(path[i]) && i + 1 < length) {
            ++i;
            continue;
        }
        if (path[i] == QX_PATH_SEPARATOR && i >= 1)
            last = static_cast<int>(i);
    }
    return last;
}

int WINAPI PopFileInit(void) {
    std::memset(&dialogRecord, 0, sizeof dialogRecord);
    dialogRecord.lStructSize = sizeof dialogRecord;
    dialogRecord.nFilterIndex = 1;
    dialogRecord.nMaxFile = kPathBuffer;
    dialogRecord.lpstrDefExt = "txt";
    return 0;
}

BOOL WINAPI PopFileOpenDlg(HWND owner, LPSTR path, LPCSTR title, LPCSTR filter) {
    char folder[kFolderBuffer];
    PrepareDialog(owner, path, title, filter, folder);
    dialogRecord.Flags = kOpenFlags;
    return GetOpenFileNameA(&dialogRecord);
}

BOOL WINAPI PopFileSaveDlg(HWND owner, LPSTR path, LPCSTR title, LPCSTR filter) {
    char folder[kFolderBuffer];
    PrepareDialog(owner, path, title, filter, folder);
    dialogRecord.Flags = kSaveFlags;
    return GetSaveFileNameA(&dialogRecord);
}
