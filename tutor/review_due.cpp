/*
 * review_due.cpp - the lessons entry's line of what is due today: the characters whose review
 * the learner schedule puts on today, from the learner's record.
 */
#include "tutor.h"

#include "learner.h"
#include "learner_figures.h"
#include "learner_memory.h"

#include <cstdio>

static char szReviewDue[64]; // "今天要複習 N 字", or empty when nothing is due

void RefreshReviewDue(void) {
    szReviewDue[0] = '\0';
    const std::string path = LearnerHistoryPath();
    if (path.empty())
        return;
    const LearnerMemoryBook book = LearnerReplayFile(path);
    const std::int64_t now = LearnerNow();
    const std::vector<int> today = LearnerDueForecast(book, LearnerItemKind::character,
                                                      kTargetRecall, now, LearnerUtcOffset(now), 1);
    if (!today.empty() && today[0] > 0)
        std::snprintf(szReviewDue, sizeof szReviewDue, "今天要複習 %d 字", today[0]);
}

LPCSTR ReviewDueLine(void) {
    return szReviewDue;
}
