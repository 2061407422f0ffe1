// copy_walk.h - copying the package tree file by file: a folder's files in case-insensitive
// name order, then its subfolders, names beginning with a dot left out.
#pragma once

#include <windows.h>

// Copies a file over any existing one. Result: the source's length when it was copied, 0
// when it cannot be opened or copied, -1 when its length cannot be determined. *copied, when
// given, tells whether the copy was made (an empty file yields 0 either way).
LONG CopyOneFile(LPCSTR source, LPCSTR destination, BOOL *copied = nullptr);

// Copies the tree at source into destination (both 256-byte buffers, extended in place and
// cut back). The dialog holds the hidden list boxes and is repainted after every file, and
// one waiting message is dispatched. 1 when the whole tree was visited, 0 when it stopped.
int CopyWalk(HWND dialog, LPSTR destination, LPSTR source);

// Bytes of the files the walk would copy from source (a 256-byte buffer, left unchanged).
long long MeasureTree(HWND dialog, LPSTR source);
