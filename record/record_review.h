// record_review.h - the progress window's review page (F6): what the learner schedule knows of
// the learner, characters and roots by stage, and the reviews falling due on the next 7 days.
#pragma once

#include <windows.h>

#include "learner_memory.h"
#include "record_screen.h"

#include <string>
#include <vector>

constexpr int kReviewDays = 7;

struct RecordReview {
    LearnerStateCounts characters; // new counts the known text's characters not yet met
    LearnerStateCounts roots;      // roots met (new: none, the record knows no root list)
    std::vector<int> forecast;     // characters falling due on each of the next 7 days, today first
};

// The Big5 characters of a practice text, each once, in their order (the pack's KnownFile: the
// characters in order of use). Empty when it cannot be read.
std::vector<std::string> ReadKnownCharacters(LPCSTR path);

RecordReview ComputeRecordReview(const LearnerMemoryBook &book,
                                 const std::vector<std::string> &characters, std::int64_t now,
                                 int offset);

// Draws the page into the back buffer: a plain page of text lines.
void ComposeRecordReview(HWND window, const RecordScreen &screen, const RecordReview &review,
                         HFONT font, std::int64_t now, int offset);
