// The memory states replayed from a history: FSRS-5's stability and difficulty after a right
// answer, a wrong one, a hint, a slow answer, a long pause and a damaged line; one review per
// item and run; and a run applied live equals its entries replayed.

#include "learner_memory.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr std::int64_t kT0 = 1740800000; // 2025-03-01 03:33:20 UTC
constexpr std::int64_t kDay = 86400;

LearnerAnswer Answer(std::int64_t when, const char *program, const char *item, const char *expected,
                     bool right, int ms, int hints) {
    return LearnerAnswer{when, program, item, expected, right ? expected : "X", right, ms, hints};
}

// The entries written as the file holds them, with extra lines (already UTF-8) after them, and
// read back line by line.
LearnerHistory ThroughTheFile(const LearnerEntries &entries, const std::string &extra = {}) {
    LearnerHistory history;
    std::string text = LearnerFormatEntries(entries) + extra;
    std::string_view rest(text);
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        LearnerReadLine(rest.substr(0, end), history);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    }
    return history;
}

TEST(LearnerReplay, AnswersBecomeFsrsStates) {
    struct Case {
        const char *name;
        std::vector<LearnerAnswer> answers;
        std::vector<LearnerMiss> misses;
        std::string extra;
        double stability, difficulty;
        int reviews, lapses, damaged;
    };
    const Case cases[] = {
        {"a right answer is good: S0 = w2, D0(3)",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0)},
         {},
         "",
         3.173,
         5.282434,
         1,
         0,
         0},
        {"a wrong one is again: S0 = w0, D0(1) = w4",
         {Answer(kT0, "split", "明", "ABC", false, 5000, 2)},
         {},
         "",
         0.40255,
         7.1949,
         1,
         1,
         0},
        {"the outline hint put right is hard: S0 = w1",
         {Answer(kT0, "split", "明", "ABC", false, 3000, 1)},
         {},
         "",
         1.18385,
         6.488305,
         1,
         0,
         0},
        {"a right answer slower than 1.5 s a key is hard",
         {Answer(kT0, "split", "明", "ABC", true, 4501, 0)},
         {},
         "",
         1.18385,
         6.488305,
         1,
         0,
         0},
        {"just within 1.5 s a key is still good",
         {Answer(kT0, "split", "明", "ABC", true, 4500, 0)},
         {},
         "",
         3.173,
         5.282434,
         1,
         0,
         0},
        {"one run's answers are one review, the worst counting",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0),
          Answer(kT0, "split", "明", "ABC", false, 5000, 2),
          Answer(kT0, "split", "明", "ABC", true, 2000, 0)},
         {},
         "",
         0.40255,
         7.1949,
         1,
         1,
         0},
        {"right after a 30-day pause (R 0.557): the recall formula's big gain",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0),
          Answer(kT0 + 30 * kDay, "split", "明", "ABC", true, 2000, 0)},
         {},
         "",
         45.445656,
         5.272968,
         2,
         0,
         0},
        {"forgotten after 3 days (R 0.905): the lapse formula",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0),
          Answer(kT0 + 3 * kDay, "split", "明", "ABC", false, 6000, 2)},
         {},
         "",
         1.055561,
         6.796933,
         2,
         1,
         0},
        {"again within the sitting: the short-term formula S e^(w17 (G - 3 + w18))",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0),
          Answer(kT0 + 600, "split", "明", "ABC", true, 2000, 0)},
         {},
         "",
         4.466858,
         5.272968,
         2,
         0,
         0},
        {"a miss entry and the answer of the same run are one review",
         {Answer(kT0, "split", "明", "ABC", false, 5000, 2)},
         {{kT0, "split", "明", "X", 5000}},
         "",
         0.40255,
         7.1949,
         1,
         1,
         0},
        {"a damaged line is skipped and counted, the rest replayed",
         {Answer(kT0, "split", "明", "ABC", true, 2000, 0)},
         {},
         "answer\t2025-13-01T00:00:00Z\tsplit\tx\tABC\tXXX\twrong\t100\t2\n",
         3.173,
         5.282434,
         1,
         0,
         1},
    };
    for (const Case &c : cases) {
        LearnerEntries entries;
        entries.answers = c.answers;
        entries.misses = c.misses;
        const LearnerHistory history = ThroughTheFile(entries, c.extra);
        const LearnerMemoryBook book = LearnerReplay(history);
        const LearnerMemory *m = LearnerFindItem(book, LearnerItemKind::character, "明");
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_NEAR(m->stability, c.stability, 1e-5) << c.name;
        EXPECT_NEAR(m->difficulty, c.difficulty, 1e-5) << c.name;
        EXPECT_EQ(m->reviews, c.reviews) << c.name;
        EXPECT_EQ(m->lapses, c.lapses) << c.name;
        EXPECT_EQ(history.damaged, c.damaged) << c.name;
        EXPECT_EQ(book.items.size(), 1u) << c.name;
    }
}

TEST(LearnerReplay, EachLessonsAnswersNameTheirKindOfItem) {
    LearnerEntries e;
    e.answers = {Answer(kT0, "keys", "17", "D", true, 600, 0),
                 Answer(kT0, "keys", "難", "X", true, 600, 0), // an auxiliary shape by its name
                 Answer(kT0, "rules", "森", "DDD", true, 2000, 0),
                 Answer(kT0, "rules", "head-and-body", "", false, 2000, 0),
                 Answer(kT0, "split", "AB", "AB", true, 100, 0)}; // no character: no item
    e.misses = {{kT0 + 60, "drill", "永", "水", 1250}, {kT0 + 60, "drill", "a", "s", 90}};
    e.cleans = {{kT0 + 120, "drill", "許水"}};
    const LearnerMemoryBook book = LearnerReplay(ThroughTheFile(e));
    const struct {
        LearnerItemKind kind;
        const char *name;
        LearnerGrade grade;
    } expected[] = {
        {LearnerItemKind::root, "17", LearnerGrade::good},
        {LearnerItemKind::shape, "難", LearnerGrade::good},
        {LearnerItemKind::character, "森", LearnerGrade::good},
        {LearnerItemKind::rule, "head-and-body", LearnerGrade::again},
        {LearnerItemKind::character, "永", LearnerGrade::again},
        {LearnerItemKind::character, "許", LearnerGrade::good},
        {LearnerItemKind::character, "水", LearnerGrade::good},
    };
    EXPECT_EQ(book.items.size(), std::size(expected));
    for (const auto &x : expected) {
        const LearnerMemory *m = LearnerFindItem(book, x.kind, x.name);
        ASSERT_NE(m, nullptr) << x.name;
        EXPECT_EQ(m->lastGrade, x.grade) << x.name;
    }
}

TEST(LearnerReplay, RetrievabilityFollowsThePowerCurve) {
    LearnerEntries e;
    e.answers = {Answer(kT0, "split", "明", "ABC", true, 2000, 0)};
    const LearnerMemoryBook book = LearnerReplay(ThroughTheFile(e));
    const LearnerMemory &m = book.items.at(0);
    EXPECT_DOUBLE_EQ(LearnerRetrievability(m, kT0), 1.0);
    // R = (1 + 19/81 t / S)^-0.5 is 0.9 exactly when t = S.
    const auto atS = kT0 + static_cast<std::int64_t>(std::llround(3.173 * kDay));
    EXPECT_NEAR(LearnerRetrievability(m, atS), 0.9, 1e-6);
    EXPECT_NEAR(static_cast<double>(LearnerDueTime(m, 0.9)), static_cast<double>(atS), 1.0);
    EXPECT_NEAR(LearnerRetrievability(m, kT0 + 30 * kDay), 0.557470, 1e-6);
    EXPECT_EQ(LearnerRetrievability(LearnerMemory{}, kT0), 0.0);
}

TEST(LearnerReplay, ARunAppliedLiveEqualsItsEntriesReplayed) {
    LearnerMemoryBook live;
    LearnerEntries written;
    const char *items[] = {"明", "森", "明", "永", "森", "明"};
    const bool right[] = {false, true, true, true, true, true};
    for (int day = 0; day < 3; ++day) {
        LearnerSession session;
        const std::int64_t when = kT0 + day * kDay + 3600;
        for (size_t i = 0; i < std::size(items); ++i) {
            const LearnerAnswer a =
                Answer(when, "split", items[i], "ABC", right[i] || day > 0, 2000, right[i] ? 0 : 2);
            LearnerNoteAnswer(&session, live, LearnerItemKind::character, a.item,
                              LearnerGradeAnswer(a));
            written.answers.push_back(a);
        }
        LearnerEndSession(&live, LearnerItemKind::character, session, when);
    }
    const LearnerMemoryBook replayed = LearnerReplay(ThroughTheFile(written));
    ASSERT_EQ(replayed.items.size(), live.items.size());
    for (const LearnerMemory &m : live.items) {
        const LearnerMemory *r = LearnerFindItem(replayed, m.kind, m.name);
        ASSERT_NE(r, nullptr);
        EXPECT_DOUBLE_EQ(r->stability, m.stability);
        EXPECT_DOUBLE_EQ(r->difficulty, m.difficulty);
        EXPECT_EQ(r->reviews, m.reviews);
        EXPECT_EQ(r->lapses, m.lapses);
    }
}

TEST(LearnerReplay, TheIntervalScaleMeetsTheRecallTheLearnerShowed) {
    // checks reviews, each a day after a first good one (predicted recall 0.9648 at S 3.173),
    // recalled of them right.
    struct Case {
        int checks, recalled;
        double low, high; // where the scale must lie
    };
    const Case cases[] = {
        {0, 0, 1.0, 1.0},       // never checked: FSRS's own intervals
        {10, 9, 0.7, 0.8},      // one miss in ten, drawn towards the prediction: ln p / ln o
        {200, 193, 0.99, 1.01}, // recall as predicted: FSRS's intervals
        {200, 170, 0.25, 0.3},  // forgets much faster: much shorter intervals
        {200, 150, 0.25, 0.25}, // faster still: the lower limit
        {200, 200, 2.0, 2.0},   // never forgets: the upper limit
    };
    for (const Case &c : cases) {
        LearnerMemoryBook book;
        for (int i = 0; i < c.checks; ++i) {
            const std::string name = "item" + std::to_string(i);
            LearnerReview(&book, LearnerItemKind::rule, name, LearnerGrade::good, kT0);
            LearnerReview(&book, LearnerItemKind::rule, name,
                          i < c.recalled ? LearnerGrade::good : LearnerGrade::again, kT0 + kDay);
        }
        const double scale = LearnerIntervalScale(book, LearnerItemKind::rule);
        EXPECT_GE(scale, c.low) << c.checks << " checks, " << c.recalled << " recalled";
        EXPECT_LE(scale, c.high) << c.checks << " checks, " << c.recalled;
        // Other kinds keep their own scale.
        EXPECT_EQ(LearnerIntervalScale(book, LearnerItemKind::character), 1.0);
    }
}

} // namespace
