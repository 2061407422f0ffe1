// root_glyph.h - a root's glyph drawn larger than its cell, for the lessons that show one root
// or a character's roots big: the glyph font's picture stretched, transparent, in its colours.
#pragma once

#include <windows.h>

#include <vector>

// The glyph of rootChar at its own cell size (w × h) on a ground of PatBlt's ground (WHITENESS
// or BLACKNESS), drawn by ShowFont with colour (0 black ink, -1 its own colours): 0x00RRGGBB
// pixels, rows top down.
std::vector<DWORD> GlyphPixels(HDC dc, WORD rootChar, DWORD ground, LONG colour, int w, int h);

// Puts a w × h picture at (x, y), each pixel scale × scale: mask ANDed in (black ink on white),
// then colours ORed in (colours on black), so what lies under the white stays.
void DrawMasked(HDC dc, int x, int y, int w, int h, int scale, const std::vector<DWORD> &mask,
                const std::vector<DWORD> &colours);

// A root's glyph scale times its cell, at (x, y), transparent, in its own colours.
void DrawLargeGlyph(HDC dc, int x, int y, WORD rootChar, int scale);
