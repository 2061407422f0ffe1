// keys_screen.h - the lesson's window picture: the main picture and the keyboard with its hands
// in a back buffer, the root asked drawn large with its character, the animated key pair, the
// marked wrong key, the counters and the message line; at the end the keyboard as a heat map
// and the run's figures.
#pragma once

#include <windows.h>

#include "lesson_screen.h"
#include "root_glyph.h"

#include "keys_config.h"
#include "keys_lesson.h"
#include "keys_roots.h"
#include "keys_run.h"

#include "qxshare.h"

#include <vector>

// The back buffer, and the background: the main picture with the keyboard and resting hands.
struct KeysScreen : LessonScreen {
    PicRecord pair[2] = {};  // the animated key: as it is, pressed with the hand reaching
    PicRecord probe[2] = {}; // a key pair without hands, to find a key's rectangle
};

// What a repaint draws.
struct KeysView {
    const KeysConfig *config;
    const KeysLesson *lesson;
    const KeysRun *run;
    const std::vector<RootKey> *roots;
    HFONT messageFont;
    HFONT nameFont; // the root's character, as tall as the large glyph
};

// Rebuilds the back buffer and the background for a client area of width x height.
void ResizeKeysScreen(HWND window, KeysScreen *screen, const KeysConfig &config, int width,
                      int height);

// Prepares the key pair for the key with this label (SetKey, with the hands). FALSE when the
// keyboard has no such key.
BOOL PrepareKeyPair(HWND window, KeysScreen *screen, BYTE label);

// The rectangle of the key with this label, in keyboard coordinates. FALSE when there is none.
BOOL KeyRectangle(HDC dc, KeysScreen *screen, BYTE label, RECT *key);

// Composes the whole picture into the back buffer and copies it onto dc.
void PaintKeysScreen(HDC dc, KeysScreen *screen, const KeysView &view);

// Deletes the bitmaps.
void FreeKeysScreen(KeysScreen *screen);
