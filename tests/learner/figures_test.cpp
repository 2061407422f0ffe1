// The figures on a small fixture history: speed and accuracy over time, the week's runs and
// minutes, the most missed characters, the heat per key, and the practice text of the book.

#include "learner_figures.h"
#include "learner_fixture.h"

namespace {

std::int64_t Time(const char *iso) {
    std::int64_t when = 0;
    EXPECT_TRUE(LearnerParseTime(iso, &when)) << iso;
    return when;
}

// Four drill runs over two days (Sunday 2 and Monday 3 March 2025), one other lesson's run,
// and their misses.
LearnerHistory Fixture() {
    LearnerHistory h;
    h.runs = {
        {Time("2025-03-02T09:00:00Z"), "drill", "A.TXT", 60, 30, 10, 30.0, "p"},
        {Time("2025-03-02T20:00:00Z"), "drill", "A.TXT", 120, 90, 0, 45.0, "p"},
        {Time("2025-03-03T08:00:00Z"), "drill", "A.TXT", 60, 40, 0, 40.0, "p"},
        {Time("2025-03-03T09:00:00Z"), "keys", "home", 300, 50, 5, 10.0, "p"},
        {Time("2025-03-04T10:00:00Z"), "drill", "B.TXT", 90, 60, 20, 40.0, "p"},
    };
    const auto miss = [&](const char *when, const char *due) {
        h.misses.push_back({Time(when), "drill", due, "x", 100});
    };
    miss("2025-03-02T09:00:00Z", "永");
    miss("2025-03-02T09:00:00Z", "許");
    miss("2025-03-04T10:00:00Z", "許");
    miss("2025-03-04T10:00:00Z", "明");
    miss("2025-03-04T10:00:00Z", "永");
    miss("2025-03-04T10:00:00Z", "永");
    return h;
}

TEST(LearnerFigures, SpeedAndAccuracyOneAPointARunAndByDayOnceThereAreMany) {
    const LearnerHistory h = Fixture();
    const std::vector<LearnerPoint> runs = LearnerSpeedSeries(h, "drill", 0, 10);
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_DOUBLE_EQ(runs[0].speed, 30.0);
    EXPECT_DOUBLE_EQ(runs[0].accuracy, 75.0);
    EXPECT_DOUBLE_EQ(runs[1].accuracy, 100.0);
    EXPECT_DOUBLE_EQ(runs[3].accuracy, 75.0);

    const std::vector<LearnerPoint> days = LearnerSpeedSeries(h, "drill", 0, 3);
    ASSERT_EQ(days.size(), 3u);
    EXPECT_EQ(days[0].when, Time("2025-03-02T00:00:00Z"));
    EXPECT_EQ(days[0].runs, 2);
    EXPECT_DOUBLE_EQ(days[0].speed, 120.0 * 60 / 180); // the day's characters over its seconds
    EXPECT_DOUBLE_EQ(days[0].accuracy, 120.0 * 100 / 130);
    EXPECT_EQ(days[1].runs, 1);

    // Eleven hours east of UTC the Sunday evening run falls on Monday.
    const std::vector<LearnerPoint> east = LearnerSpeedSeries(h, "drill", 11 * 3600, 3);
    ASSERT_EQ(east.size(), 3u);
    EXPECT_EQ(east[0].runs, 1);
    EXPECT_EQ(east[1].runs, 2);
    EXPECT_EQ(east[1].when, Time("2025-03-02T13:00:00Z"));
}

TEST(LearnerFigures, TheWeekRunsFromMondayToNowAcrossPrograms) {
    const LearnerHistory h = Fixture();
    struct Case {
        const char *now;
        int offset;
        int runs;
        int minutes;
    };
    const Case cases[] = {
        {"2025-03-04T12:00:00Z", 0, 3, 7},        // Monday and Tuesday: 60 + 300 + 90 seconds
        {"2025-03-03T08:30:00Z", 0, 1, 1},        // Monday morning: what is later is not yet
        {"2025-03-02T23:00:00Z", 0, 2, 3},        // Sunday: the week before's last day
        {"2025-03-02T23:00:00Z", 3600 * 2, 0, 0}, // already Monday two hours east
    };
    for (const Case &c : cases) {
        const LearnerWeek week = LearnerThisWeek(h, Time(c.now), c.offset);
        EXPECT_EQ(week.runs, c.runs) << c.now;
        EXPECT_EQ(week.minutes, c.minutes) << c.now;
    }
}

TEST(LearnerFigures, MostMissedAndTheHeatPerKey) {
    const LearnerHistory h = Fixture();
    const std::vector<LearnerMissCount> most = LearnerMostMissed(h, 2);
    ASSERT_EQ(most.size(), 2u);
    EXPECT_EQ(most[0].character, "永");
    EXPECT_EQ(most[0].count, 3);
    EXPECT_EQ(most[1].character, "許");
    EXPECT_EQ(LearnerMostMissed(h, 10).size(), 3u);

    const LearnerHeat heat = LearnerKeyHeat(h, [](const std::string &character) {
        if (character == "永")
            return std::string("aB");
        if (character == "許")
            return std::string("bb?");
        return std::string();
    });
    EXPECT_EQ(heat[0], 3);         // a: 永 three times
    EXPECT_EQ(heat[1], 3 + 2 * 2); // b: 永's second root, 許's two roots on the same key
    EXPECT_EQ(heat[2], 0);
}

class LearnerBookText : public LearnerFolder {};

// The digest the progress window reads from the file gives the figures of the history read
// whole: a point a run and a point a day, in order and with a run that goes back in time.
TEST_F(LearnerFolder, TheDigestOfTheFileGivesTheFiguresOfTheWholeHistory) {
    struct Case {
        const char *name;
        bool backInTime; // the fixture's last run moved before the others
    };
    const Case cases[] = {{"in order", false}, {"back in time", true}};
    const std::int64_t now = Time("2025-03-05T12:00:00Z");
    for (const Case &c : cases) {
        LearnerHistory h = Fixture();
        if (c.backInTime)
            h.runs.back().when = Time("2025-03-01T10:00:00Z");
        h.cleans.push_back({Time("2025-03-04T10:00:00Z"), "drill", "明"});
        const std::string path = Path(std::string(c.name) + ".txt");
        ASSERT_TRUE(LearnerAppend(path, h));
        for (const size_t dayAbove : {10, 3}) {
            for (const int offset : {0, 11 * 3600}) {
                const LearnerDigest digest = LearnerReadDigest(path, now, offset, dayAbove);
                const auto points = [&](const std::vector<LearnerPoint> &series) {
                    std::string text;
                    for (const LearnerPoint &p : series)
                        text += std::to_string(p.when) + " " + std::to_string(p.speed) + " " +
                                std::to_string(p.accuracy) + " " + std::to_string(p.runs) + "; ";
                    return text;
                };
                for (const char *program : {"drill", "keys"})
                    EXPECT_EQ(points(digest.series.at(program)),
                              points(LearnerSpeedSeries(h, program, offset, dayAbove)))
                        << c.name << " " << program << " " << dayAbove << " " << offset;
                const LearnerWeek week = LearnerThisWeek(h, now, offset);
                EXPECT_EQ(digest.week.runs, week.runs) << c.name;
                EXPECT_EQ(digest.week.minutes, week.minutes) << c.name;
            }
        }
        const LearnerDigest digest = LearnerReadDigest(path, now, 0, 60);
        EXPECT_TRUE(digest.anyRun);
        const auto most = LearnerMostMissed(digest.missed, 10);
        const auto expected = LearnerMostMissed(h, 10);
        ASSERT_EQ(most.size(), expected.size());
        for (size_t i = 0; i < most.size(); ++i) {
            EXPECT_EQ(most[i].character, expected[i].character);
            EXPECT_EQ(most[i].count, expected[i].count);
        }
        std::string book, expectedBook;
        for (const LearnerBookEntry &e : digest.book)
            book += e.character;
        for (const LearnerBookEntry &e : LearnerErrorBook(h))
            expectedBook += e.character;
        EXPECT_EQ(book, expectedBook);
    }
    const LearnerDigest none = LearnerReadDigest(Path("none.txt"), now, 0, 60);
    EXPECT_FALSE(none.anyRun);
    EXPECT_TRUE(none.series.empty());
}

TEST_F(LearnerBookText, TheBooksCharactersWeakestFirstMixedWithKnownOnes) {
    const std::vector<LearnerBookEntry> book = LearnerErrorBook(Fixture());
    const std::string path = Path("book.txt");
    ASSERT_TRUE(LearnerWriteBookText(path, book, "天a地", 2));
    EXPECT_EQ(Contents(path), "永天永地許天許地明天明地");
    EXPECT_FALSE(LearnerWriteBookText(path, {}, "天", 2));
    EXPECT_FALSE(LearnerWriteBookText(Path("no/book.txt"), book, "天", 2));
}

} // namespace
