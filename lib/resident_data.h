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

// Root glyph font: loads qxglyf.dat from path into the colour image and the mask. Result: 1, or
// 0 when the file cannot be opened, is not a 4-bit sheet of at least one non-empty cell, ends
// inside its pixel rows, or a buffer or bitmap cannot be had (a font loaded before stays).
int LoadRootFont(LPCSTR path);

// Deletes the glyph sheet's colour image and mask, each only if it exists.
void FreeRootFont();

// Reads rows packed 2-bit rows of width pixels from the file's position and ORs them, widened
// to 4 bits a pixel at a stride of ((width + 7) / 8) * 4 bytes, into destination, which holds
// rows times that stride bytes, zero-filled. Result: the bytes widened (rows * stride), or 0
// when the packed rows come to 64 KiB or more, the buffer cannot be had or the file ends first
// (destination untouched).
UINT UnpackRows(BYTE *destination, HFILE file, unsigned width, unsigned rows);

// Index of the last path separator of path, looking from its last character down to its second
// and stepping over Big5 trail bytes; 0 when there is none there; -1 for an empty path.
int LastBackslash(LPCSTR path);

// Score box: releases the layout's picture and forgets the layout.
void FreeScoreBox();

// Keyboard: composes the keyboard picture from "KeyBoard.dat" and then loads "Hand.dat" (whose
// failure only means fewer hands). Result: 1, or 0 when the file cannot be opened, breaks the
// format's rules (sizes, image indices introduced in order within I, the pool large enough),
// ends inside its images, or a block or bitmap cannot be had; nothing of it then stays loaded.
int LoadKeyboard();

// Deletes the hand pictures, the hand table, the key table and the keyboard picture, each only
// if it exists. Result: 1.
int FreeKeyboard();
