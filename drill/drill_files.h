// drill_files.h - the drill's own files and configuration forms: screen positions and boxes,
// the settings file QXDRL.REC, the hint table QXDRL.TAB and the position file.
#pragma once

#include <windows.h>

// The last practice settings (QXDRL.REC), 84 bytes on disk.
struct DrillSettings {
    char practiceFile[80]; // NUL-terminated, at most 79 characters
    WORD startPosition;    // 0: random order; else the 1-based index of the first character
    WORD timeLimit;        // minutes; 0: no limit
};

// "x,y" into point; FALSE for text without its comma or with nothing after it.
BOOL ParseScreenPosition(LPCSTR text, POINT *point);

// "left,top,right,bottom" into box; FALSE for text without its three commas or with nothing
// after one of them. Numbers read as atoi does; an empty field reads as 0.
BOOL ParseScreenBox(LPCSTR text, RECT *box);

// Reads the settings from path, or the defaults ("W2000.TXT", 1, 10) when it cannot be opened.
// A short file leaves the missing bytes 0.
void ReadSettingsFile(LPCSTR path, DrillSettings *settings);

// Writes the settings to path through a temporary file renamed over the old one, so the previous
// settings survive a failed write. FALSE when it could not be written.
BOOL WriteSettingsFile(LPCSTR path, const DrillSettings *settings);

// The settings live in the learner's own QXDRL.REC, in the learner's data folder beside the
// record of their practice, so that a pack installed where the learner cannot write keeps them.
// At start-up: the learner's own file when there is one, else the file that older
// versions kept in the pack's folder (read once: the next write goes to the learner's), else the
// defaults.
void ReadDrillSettings(DrillSettings *settings);

// Writes the settings into the learner's own file, making the data folder first. FALSE when
// it cannot be written; the pack's folder is never written.
BOOL WriteDrillSettings(const DrillSettings *settings);

// The hint table: a data block of a 16-bit record count (file length / 4) and the 4-byte
// records as read; null when the file cannot be opened or the block allocated. At most 16,384
// records are kept, the most a 16-bit byte offset reaches.
HGLOBAL LoadHintTable(LPCSTR path);

// The position file read whole into a data block; null when it cannot be opened or read.
HGLOBAL LoadPositionFile(LPCSTR path);
