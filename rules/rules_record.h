// rules_record.h - the lesson's part of the learner's record: every earlier answer replayed into
// the lesson's model at start, and each finished run written with its answers, a miss for each
// character answered wrong (the error book's), and the mistakes it showed.
#pragma once

#include <windows.h>

#include "rules_format.h"
#include "rules_lesson.h"
#include "rules_run.h"

// Replays the record's answers of this lesson into lesson (made for the rules of file), each
// under the rule its run names; answers of rules or characters the file does not hold are left
// out. The current rule is then the first whose goal is open (the last rule when all are
// reached).
void ReadRulesRecord(const qxrules::RulesFile &file, RulesLesson *lesson);

// Appends the run (its text the rule's id), its answers, its misses, the error book's
// characters it typed right, and the state "mistakes" ("CHAR:KIND;..." for the wrong answers),
// in one write. FALSE when the record could not be written.
BOOL RecordRulesRun(const RulesRun &run, const qxrules::RulesFile &file);
