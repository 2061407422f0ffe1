// drill_history.h - the drill's part of the learner's record: the run's misses as they happen,
// and the finished run appended to the history with them.
#pragma once

#include <windows.h>

// Forgets the last run's notes and reads the error book for the run that starts now.
void BeginRunNotes();

// A character typed right: cell is the due Big5 pair (lead byte low).
void NoteRight(WORD cell);

// A wrong character: what was due and what came (a Big5 pair, or one ASCII letter).
void NoteMiss(WORD cell, LPCSTR typed);

// The misses noted since BeginRunNotes.
int NotedMisses();

// Appends the finished run with its misses and clean characters to the history. A run with
// nothing typed is not kept. When the record cannot be written the learner is told, once for
// the whole session.
void AppendRunToHistory(HWND owner, LPCSTR practiceFile, DWORD seconds, int right);

// The drill's runs kept in the learner's history; 0 when there is none.
unsigned DrillRunsKept();
