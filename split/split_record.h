// split_record.h - the lesson's part of the learner's record: what the learner remembers and the
// last turns of each character read back at start, and each finished run written with its
// answers and its missed characters (the error book's).
#pragma once

#include <windows.h>

#include "split_queue.h"
#include "split_run.h"

#include "learner.h"
#include "learner_memory.h"

#include <vector>

// Every item's memory state, replayed from the whole history (every lesson's answers), and every
// earlier answer of this lesson, oldest first, as turns. Characters not in known (the pack's
// source) are left out of the turns.
void ReadSplitRecord(const std::vector<WORD> &known, LearnerMemoryBook *book, SplitTurns *turns);

// One character's answer as the record holds it, at the run's time when.
LearnerAnswer SplitAnswerEntry(const SplitAnswer &answer, std::int64_t when);

// Appends the run, its answers, a miss for each missed character and the error book's
// characters it typed without a miss, in one write, all at the time when. FALSE when the record
// could not be written (the caller says so once).
BOOL RecordSplitRun(const SplitRun &run, LPCSTR textName, std::int64_t when);
