// install_run.h - the setup dialog, where the user confirms the install path and group name,
// and the copy dialog, which copies the package with a progress bar and a Cancel button.
#pragma once

#include <windows.h>

// Dialog procedures of the templates "SETUP" and "INSTALL".
INT_PTR CALLBACK SetupDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK CopyDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Removes one trailing path separator, so that a root becomes the empty prefix.
void TrimSeparator(LPSTR path);
// A leading "~" followed by a separator or the end stands for $HOME on POSIX hosts; the path
// is rewritten in place when the result fits in size bytes.
void ExpandHome(LPSTR path, UINT size);
// TRUE when the two paths name the same folder: ASCII case folded on Windows, exact elsewhere.
BOOL SamePath(LPCSTR a, LPCSTR b);
// TRUE when inner lies inside the folder outer (outer itself excluded).
BOOL PathInside(LPCSTR inner, LPCSTR outer);
// NULL when the install path may be used; otherwise the message that says why it may not.
LPCSTR CheckInstallPath(LPCSTR installPath, LPCSTR sourcePath);
