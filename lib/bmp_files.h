// bmp_files.h - device-independent bitmaps as picture scripts draw them: embedded in a script
// or read from a BMP file, always at their own size. Every read stays inside the bytes given.
#pragma once

#include <windows.h>

#include <cstddef>

// The pixel bits of the DIB whose header starts at header, with size bytes readable from there.
// Result: their address, or null when the header is of no usable kind (header size, bit count
// other than 1, 4, 8 or 24, compressed, empty or negative width, zero height) or the header,
// colour table or bits would run past those bytes.
const BYTE *DibBits(const BYTE *header, size_t size);

// Reads the BMP file at path into a new movable block, locked, holding its DIB (the file
// without its 14-byte header); *dib receives the locked address. Result: the block, or null
// when the file cannot be opened, does not begin with "BM", is shorter than its header says,
// holds fewer than 12 DIB bytes or a header size below 12 or from 13 to 15.
HGLOBAL LoadBmpFile(LPCSTR path, const BYTE **dib);

// Draws the BMP file at path with its top-left corner at (x, y) and releases what it loaded.
// Result: 1 when drawn, 0 when the file could not be loaded or its DIB is unusable.
int DrawBmpFile(HDC dc, LPCSTR path, int x, int y);

// Draws the embedded BMP image at entry (its 14-byte file header first, then the DIB), of which
// size bytes are readable, with its top-left corner at (x, y). Result: 1 when drawn, else 0.
int DrawBmpEntry(HDC dc, const BYTE *entry, size_t size, int x, int y);
