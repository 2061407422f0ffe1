// keyboard_data.h - what keyboard.cpp and hands.cpp share: the resident keyboard's size and key
// count, and the hand table built from Hand.dat.
#pragma once

#include "qxshare.h"

// The keyboard picture's width W (0 while no keyboard is loaded) and its key count K.
unsigned KeyboardWidth();
unsigned KeyCount();

// Loads the hand table (K + 2 entries) from path. An entry whose size does not match its
// picture's bytes stays absent and the entries after it still load; a file that ends early
// keeps the entries read before. Result: 1 when every entry loaded; 0 when the file cannot be
// opened, its table is shorter than K + 2 entries (no table then), or an entry was lost.
int LoadHand(LPCSTR path);

// record: receives a copy of hand entry i. Result: 1, or 0 when there is no hand table or entry
// i is absent (record untouched).
int GetHand(PicRecord *record, unsigned i);

// Draws hand entry i as a 0x4080FF stencil at its place less (dx, dy). Result: 1 when the entry
// exists, else 0.
int ShowHand(HDC dc, unsigned i, int dx, int dy);

// Deletes the hand pictures and frees the table, if one was loaded.
void FreeHands();
