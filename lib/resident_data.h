// resident_data.h - the loaders and releasers of the library's resident data, run by the attach
// and detach in library_frame.cpp.
#pragma once

#include <windows.h>

// Loads the root table from path. Result: 1, or 0 when the file cannot be opened or read or the
// block cannot be allocated. The header is not validated; lookups check every read instead.
int LoadRootTable(LPCSTR path);

// Frees the root table block, if one was loaded.
void FreeRootTable();

// Comment file: releases the store, if one was loaded.
void FreeComments();

// The comment line for a speed (tenths of characters per minute), given a pseudo-random value.
unsigned CommentLine(LONG speed, unsigned randomValue);

// Locks the store and returns line (0-201) as a NUL-terminated string; nullptr while no store
// is loaded. Pair with UnlockComments.
const char *LockCommentLine(unsigned line);
void UnlockComments();
