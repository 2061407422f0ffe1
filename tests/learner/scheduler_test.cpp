// The schedule's order over a small history: the most overdue first, then new items in the
// lesson's order within the day's share, a miss again after two others, a new item's second
// turn, practice ahead when nothing is due; and what is due today and on the next days.

#include "learner_memory.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kT0 = 1740787200; // 2025-03-01 00:00:00 UTC
constexpr std::int64_t kDay = 86400;

// 一 right 10 days ago (S 3.17 days), 二 right 2 days ago (not due), 三 missed 5 days ago
// (S 0.40 days, the most overdue).
LearnerMemoryBook SmallBook(std::int64_t now) {
    LearnerMemoryBook book;
    LearnerReview(&book, LearnerItemKind::character, "一", LearnerGrade::good, now - 10 * kDay);
    LearnerReview(&book, LearnerItemKind::character, "二", LearnerGrade::good, now - 2 * kDay);
    LearnerReview(&book, LearnerItemKind::character, "三", LearnerGrade::again, now - 5 * kDay);
    LearnerReview(&book, LearnerItemKind::root, "7", LearnerGrade::again, now - 5 * kDay);
    return book;
}

TEST(LearnerSchedule, TheOrderOverASmallHistory) {
    const std::int64_t now = kT0 + 12 * 3600;
    const LearnerMemoryBook book = SmallBook(now);
    LearnerPlan plan;
    LearnerSetOrder(&plan, {"一", "二", "三", "四", "五", "六", "七"});
    plan.dayAnswers = 3 * kAnswersPerNew; // room for three new characters today
    // The learner misses 四 the first time and answers everything else right.
    const char *expected[] = {"三", "一", "四", "五", "六", "四", "二", "五", "六", "四"};
    LearnerSession session;
    bool missed = false;
    for (const char *want : expected) {
        const std::string next = LearnerNextItem(book, plan, &session, now);
        ASSERT_EQ(next, want) << "after " << session.asked.size() << " answers";
        const bool miss = next == "四" && !missed;
        missed = missed || miss;
        LearnerNoteAnswer(&session, book, plan.kind, next,
                          miss ? LearnerGrade::again : LearnerGrade::good);
    }
}

TEST(LearnerSchedule, OnlyTheLessonsOwnItemsAreAsked) {
    const std::int64_t now = kT0 + 12 * 3600;
    const LearnerMemoryBook book = SmallBook(now);
    LearnerPlan plan;
    LearnerSetOrder(&plan, {"一", "四"}); // 三, the most overdue, is not this lesson's
    LearnerSession session;
    std::string asked;
    for (int i = 0; i < 4; ++i) {
        const std::string next = LearnerNextItem(book, plan, &session, now);
        asked += next;
        LearnerNoteAnswer(&session, book, plan.kind, next, LearnerGrade::good);
    }
    EXPECT_EQ(asked, "一四四一"); // due, new, its second turn, then the longest ago
    plan.kind = LearnerItemKind::root;
    LearnerSetOrder(&plan, {"7"});
    EXPECT_EQ(LearnerNextItem(book, plan, &session, now), "7"); // the root, not a character
}

TEST(LearnerSchedule, NewItemsWaitForTheDaysShareAndTheItemsBeingLearned) {
    const std::int64_t now = kT0 + 12 * 3600;
    LearnerMemoryBook book;
    // Two characters met for the first time earlier today count against today's share.
    LearnerReview(&book, LearnerItemKind::character, "一", LearnerGrade::good, now - 3600);
    LearnerReview(&book, LearnerItemKind::character, "二", LearnerGrade::good, now - 3600);
    LearnerPlan plan;
    LearnerSetOrder(&plan, {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"});
    struct Case {
        int dayAnswers;
        int learningAtOnce;
        int fresh;  // new characters the session takes in 12 answers
        int atOnce; // the most of them being learned (answered right fewer than twice) at once
    };
    const Case cases[] = {
        {3 * kAnswersPerNew, kLearningAtOnce, 1, 1}, // today's share: one more
        {2 * kAnswersPerNew, kLearningAtOnce, 0, 0}, // the share is taken already
        {1000, kLearningAtOnce, 6, kLearningAtOnce}, // only the items being learned hold it
        {1000, 3, 6, 3},
        {1000, 1, 5, 1},
    };
    for (const Case &c : cases) {
        plan.dayAnswers = c.dayAnswers;
        plan.learningAtOnce = c.learningAtOnce;
        LearnerSession session;
        int fresh = 0;
        int atOnce = 0;
        for (int i = 0; i < 12; ++i) {
            const std::string next = LearnerNextItem(book, plan, &session, now);
            ASSERT_FALSE(next.empty());
            if (LearnerFindItem(book, plan.kind, next) == nullptr &&
                std::none_of(session.asked.begin(), session.asked.end(),
                             [&](const LearnerAsked &a) { return a.name == next; }))
                ++fresh;
            LearnerNoteAnswer(&session, book, plan.kind, next, LearnerGrade::good);
            int learning = 0;
            for (const std::string &name : plan.order)
                if (LearnerFindItem(book, plan.kind, name) == nullptr)
                    learning +=
                        std::count_if(session.asked.begin(), session.asked.end(),
                                      [&](const LearnerAsked &a) { return a.name == name; }) == 1;
            atOnce = std::max(atOnce, learning);
        }
        EXPECT_EQ(fresh, c.fresh) << "day answers " << c.dayAnswers << ", " << c.learningAtOnce;
        EXPECT_EQ(atOnce, c.atOnce) << "day answers " << c.dayAnswers << ", " << c.learningAtOnce;
    }
}

TEST(LearnerSchedule, DueTodayAndTheForecast) {
    const std::int64_t now = kT0 + 12 * 3600;
    const LearnerMemoryBook book = SmallBook(now);
    EXPECT_EQ(LearnerDueCount(book, LearnerItemKind::character, 0.9, now), 2); // 一 and 三
    EXPECT_EQ(LearnerDueCount(book, LearnerItemKind::root, 0.9, now), 1);
    // 二 (S 3.17 days from two days ago) falls due tomorrow.
    const std::vector<int> forecast =
        LearnerDueForecast(book, LearnerItemKind::character, 0.9, now, 0, 7);
    EXPECT_EQ(forecast, (std::vector<int>{2, 1, 0, 0, 0, 0, 0}));
    // A lower target lets 二 wait longer: retrievability 0.8 comes at 2.4 S.
    EXPECT_EQ(LearnerDueForecast(book, LearnerItemKind::character, 0.8, now, 0, 7),
              (std::vector<int>{2, 0, 0, 0, 0, 0, 1}));
    const LearnerStateCounts counts =
        LearnerCountStates(book, LearnerItemKind::character, {"一", "二", "三", "四"});
    EXPECT_EQ(counts.fresh, 1);
    EXPECT_EQ(counts.learning, 3);
    EXPECT_EQ(counts.known, 0);
}

TEST(LearnerSchedule, AStableItemIsKnownUntilItIsMissed) {
    LearnerMemoryBook book;
    std::int64_t when = kT0;
    for (int i = 0; i < 4; ++i) {
        LearnerReview(&book, LearnerItemKind::character, "一", LearnerGrade::good, when);
        when += static_cast<std::int64_t>(book.items[0].stability * kDay);
    }
    EXPECT_GE(book.items[0].stability, kKnownStability);
    EXPECT_EQ(LearnerStageOf(&book.items[0]), LearnerStage::known);
    LearnerReview(&book, LearnerItemKind::character, "一", LearnerGrade::again, when);
    EXPECT_EQ(LearnerStageOf(&book.items[0]), LearnerStage::learning);
    EXPECT_EQ(LearnerStageOf(nullptr), LearnerStage::fresh);
}

} // namespace
