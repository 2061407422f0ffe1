// record_practice.h - what the progress window starts and writes: the error book's practice in
// the drill, and the history as CSV.
#pragma once

#include <windows.h>

#include "learner.h"

#include <string>

// The error book's practice text in the learner's data folder.
std::string BookTextPath();

// Writes the error book of history as a practice text (each character three times, mixed with
// characters of knownFile, a practice text the learner has), then starts the drill on it with
// the hand-back tail handBack (" /M:" and a handle). The learner is told, in a box owned by
// owner, when the book is empty or the text or the drill fails. TRUE when the drill started;
// with started, the drill's process is there too, for the caller to wait on and close.
BOOL StartBookPractice(HWND owner, const std::vector<LearnerBookEntry> &book, LPCSTR knownFile,
                       LPCSTR handBack, HANDLE *started = nullptr);

// Asks for a file name with the save dialog and writes the history there as CSV, read from the
// history file at that moment; says whether it worked. offset: the local time's distance from
// UTC.
void ExportHistory(HWND owner, int offset);
