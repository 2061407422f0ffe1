// The history file: round trip, lines cut by a kill, damaged and newer lines, writers in
// several processes, the data folder and a file that cannot be written.

#include "learner.h"
#include "learner_fixture.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>

namespace {

// A UTF-8 literal as the bytes the file holds.
std::string U8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

std::int64_t Time(const char *iso) {
    std::int64_t when = 0;
    EXPECT_TRUE(LearnerParseTime(iso, &when)) << iso;
    return when;
}

LearnerEntries OneOfEach() {
    const std::int64_t when = Time("2025-03-01T06:05:09Z");
    LearnerEntries e;
    e.runs.push_back({when, "drill", "W2000.TXT", 300, 30, 2, 6.25, "default"});
    e.misses.push_back({when, "drill", "永", "水", 1250});
    e.misses.push_back({when, "drill", "許", "x", 80});
    e.answers.push_back({when, "keys", "17", "D", "F", false, 930, 0});
    e.answers.push_back({when, "split", "明", "AB", "AB", true, 2100, 2});
    e.cleans.push_back({when, "drill", "永許"});
    e.states.push_back({when, "split", "queue", "明\t2\\3\n"});
    return e;
}

TEST(LearnerTime, IsoTimesInUtcRoundTripAndBadOnesAreRefused) {
    EXPECT_EQ(LearnerFormatTime(0), "1970-01-01T00:00:00Z");
    EXPECT_EQ(LearnerFormatTime(Time("2024-02-29T23:59:59Z")), "2024-02-29T23:59:59Z");
    EXPECT_EQ(Time("2025-03-01T06:05:09Z"), 1740809109);
    std::int64_t when = 0;
    for (const char *bad : {"2025-02-29T00:00:00Z", "2025-04-31T00:00:00Z", "2025-03-01 06:05:09Z",
                            "2025-03-01T06:05:09", "2025-13-01T00:00:00Z", "2025-03-01T24:00:00Z",
                            "", "abcd-03-01T06:05:09Z"})
        EXPECT_FALSE(LearnerParseTime(bad, &when)) << bad;
}

TEST_F(LearnerFolder, EveryKindOfEntryRoundTripsAsUtf8TextAfterAVersionLine) {
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    const std::string text = Contents(path);
    EXPECT_EQ(
        text.rfind("qxtut-record\t1\nrun\t2025-03-01T06:05:09Z\tdrill\tW2000.TXT\t300\t30\t2\t6.2",
                   0),
        0u)
        << text;
    EXPECT_NE(text.find(U8(u8"miss\t2025-03-01T06:05:09Z\tdrill\t永\t水\t1250\n")),
              std::string::npos);
    EXPECT_NE(text.find(U8(u8"state\t2025-03-01T06:05:09Z\tsplit\tqueue\t明\\t2\\\\3\\n\n")),
              std::string::npos);

    const LearnerHistory h = LearnerRead(path);
    EXPECT_TRUE(h.found);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.damaged, 0);
    const LearnerEntries e = OneOfEach();
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].text, "W2000.TXT");
    EXPECT_EQ(h.runs[0].right, 30);
    EXPECT_EQ(h.runs[0].misses, 2);
    EXPECT_EQ(h.runs[0].seconds, 300);
    EXPECT_EQ(h.runs[0].pack, "default");
    EXPECT_EQ(h.runs[0].when, e.runs[0].when);
    ASSERT_EQ(h.misses.size(), 2u);
    EXPECT_EQ(h.misses[0].due, "永");
    EXPECT_EQ(h.misses[0].typed, "水");
    EXPECT_EQ(h.misses[1].due, "許"); // trail byte 0x5C, the backslash
    EXPECT_EQ(h.misses[1].typed, "x");
    EXPECT_EQ(h.misses[1].ms, 80);
    ASSERT_EQ(h.answers.size(), 2u);
    EXPECT_EQ(h.answers[0].item, "17");
    EXPECT_FALSE(h.answers[0].right);
    EXPECT_EQ(h.answers[1].given, "AB");
    EXPECT_TRUE(h.answers[1].right);
    EXPECT_EQ(h.answers[1].hints, 2);
    ASSERT_EQ(h.cleans.size(), 1u);
    EXPECT_EQ(h.cleans[0].characters, "永許");
    ASSERT_EQ(h.states.size(), 1u);
    EXPECT_EQ(h.states[0].value, "明\t2\\3\n");

    // A second append adds entries and no second version line.
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    EXPECT_EQ(LearnerRead(path).runs.size(), 2u);
    EXPECT_EQ(Contents(path).find("qxtut-record", 1), std::string::npos);
}

TEST_F(LearnerFolder, EveryFieldOfALineMayHoldEscapes) {
    // Several escaped fields in one line, each short (the unescaped copies of short fields are
    // the ones that would move if their storage grew).
    const std::int64_t when = Time("2025-03-01T06:05:09Z");
    LearnerEntries e;
    e.runs.push_back({when, "d\\r", "na\tme", 60, 1, 0, 1, "p\\k"});
    e.answers.push_back({when, "s\tp", "a\tb", "c\\d", "e\nf", true, 5, 0});
    e.states.push_back({when, "s\\", "q\tq", "v\nv"});
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, e));
    const LearnerHistory h = LearnerRead(path);
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].program, "d\\r");
    EXPECT_EQ(h.runs[0].text, "na\tme");
    EXPECT_EQ(h.runs[0].pack, "p\\k");
    ASSERT_EQ(h.answers.size(), 1u);
    EXPECT_EQ(h.answers[0].program, "s\tp");
    EXPECT_EQ(h.answers[0].item, "a\tb");
    EXPECT_EQ(h.answers[0].expected, "c\\d");
    EXPECT_EQ(h.answers[0].given, "e\nf");
    ASSERT_EQ(h.states.size(), 1u);
    EXPECT_EQ(h.states[0].program, "s\\");
    EXPECT_EQ(h.states[0].name, "q\tq");
    EXPECT_EQ(h.states[0].value, "v\nv");
}

TEST_F(LearnerFolder, AMissingFileIsAnEmptyHistory) {
    const LearnerHistory h = LearnerRead(Path("none.txt"));
    EXPECT_FALSE(h.found);
    EXPECT_FALSE(h.readFailed);
    EXPECT_TRUE(h.runs.empty());
}

TEST_F(LearnerFolder, ALineCutByAKillIsDroppedAndTheEntriesBeforeItStay) {
    const std::string path = Path("history.txt");
    LearnerEntries first;
    first.runs.push_back({Time("2025-03-01T06:00:00Z"), "drill", "A.TXT", 60, 10, 0, 10, "p"});
    ASSERT_TRUE(LearnerAppend(path, first));
    const size_t kept = Contents(path).size();
    LearnerEntries second;
    second.runs.push_back({Time("2025-03-01T07:00:00Z"), "drill", "B.TXT", 60, 20, 0, 20, "p"});
    ASSERT_TRUE(LearnerAppend(path, second));
    // Cut inside the speed field: what is left of the line would still parse.
    const std::string whole = Contents(path);
    Write(path, whole.substr(0, whole.size() - 4));
    ASSERT_GT(whole.size() - 4, kept);

    LearnerHistory h = LearnerRead(path);
    ASSERT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.runs[0].text, "A.TXT");
    EXPECT_EQ(h.damaged, 1);

    // The next entry starts on a line of its own: only the cut line is lost.
    LearnerEntries third;
    third.runs.push_back({Time("2025-03-01T08:00:00Z"), "drill", "C.TXT", 60, 30, 0, 30, "p"});
    ASSERT_TRUE(LearnerAppend(path, third));
    h = LearnerRead(path);
    ASSERT_EQ(h.runs.size(), 2u);
    EXPECT_EQ(h.runs[1].text, "C.TXT");
    EXPECT_EQ(h.damaged, 1);
}

TEST_F(LearnerFolder, ALineCutShortNeverReadsAsWholeOnceMoreIsAppended) {
    // What is left of a cut state line would read as a whole (shorter) queue.
    const std::string path = Path("history.txt");
    LearnerEntries state;
    state.states.push_back({Time("2025-03-01T06:00:00Z"), "split", "queue", std::string(50, 'Q')});
    ASSERT_TRUE(LearnerAppend(path, state));
    const std::string whole = Contents(path);
    for (const size_t cut : {whole.size() - 20, whole.size() - 2}) {
        Write(path, whole.substr(0, cut));
        LearnerEntries run;
        run.runs.push_back({Time("2025-03-01T07:00:00Z"), "drill", "B.TXT", 60, 20, 0, 20, "p"});
        ASSERT_TRUE(LearnerAppend(path, run));
        const LearnerHistory h = LearnerRead(path);
        EXPECT_TRUE(h.states.empty()) << "cut at " << cut << ": " << h.states[0].value;
        EXPECT_EQ(h.damaged, 1);
        EXPECT_EQ(h.runs.size(), 1u);
    }
    // A cut just after a backslash of an escape: the mark still cannot complete it.
    Write(path, "qxtut-record\t1\nstate\t2025-03-01T06:00:00Z\tsplit\tqueue\tQQ\\");
    LearnerEntries run;
    run.runs.push_back({Time("2025-03-01T07:00:00Z"), "drill", "B.TXT", 60, 20, 0, 20, "p"});
    ASSERT_TRUE(LearnerAppend(path, run));
    const LearnerHistory h = LearnerRead(path);
    EXPECT_TRUE(h.states.empty());
    EXPECT_EQ(h.damaged, 1);
}

TEST_F(LearnerFolder, AnAppendThatFindsTheDiskFullLeavesTheFileAsItWas) {
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    const std::string before = Contents(path);
    // The file may grow by 100 bytes only, as on a disk that fills up during the write.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(before.size() + 100),
                           static_cast<rlim_t>(before.size() + 100)};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        LearnerEntries big;
        big.states.push_back(
            {Time("2025-03-01T07:00:00Z"), "split", "queue", std::string(5000, 'Q')});
        ::_exit(LearnerAppend(path, big) ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the append said it succeeded";
    EXPECT_EQ(Contents(path), before);

    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    const LearnerHistory h = LearnerRead(path);
    EXPECT_EQ(h.damaged, 0);
    EXPECT_EQ(h.states.size(), 2u);
}

TEST_F(LearnerFolder, DamagedAndHandEditedLinesAreSkippedAndCounted) {
    const std::string path = Path("history.txt");
    const std::string good = "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t10.0\tp\n";
    const char *const damaged[] = {
        "run\t2025-03-01T06:00:00\tdrill\tA.TXT\t60\t10\t1\t10.0\tp\n", // time without its zone
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\n",         // fields missing
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\tsixty\t10\t1\t10.0\tp\n",
        // speeds and counts no run can have
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\tinf\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t-inf\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\tnan\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t1e300\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t-3.0\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t-60\t10\t1\t10.0\tp\n",
        "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t-10\t1\t10.0\tp\n",
        "miss\t2025-03-01T06:00:00Z\tdrill\t\tx\t5\n", // nothing was due
        "answer\t2025-03-01T06:00:00Z\tkeys\t1\tA\tB\tmaybe\t5\t0\n",
        "state\t2025-03-01T06:00:00Z\tsplit\tq\\x\tv\n", // an unknown escape
        "bonus\t2025-03-01T06:00:00Z\tdrill\n",          // no such kind in 1
        "qxtut-record\tnext\n",
        "just some words\n",
    };
    std::string text = "qxtut-record\t1\n" + good + "\n\r\n";
    for (const char *line : damaged)
        text += line;
    text += good;
    Write(path, text);
    const LearnerHistory h = LearnerRead(path);
    EXPECT_EQ(h.runs.size(), 2u);
    EXPECT_EQ(h.damaged, static_cast<int>(std::size(damaged)));
    EXPECT_EQ(h.notUnderstood, 0);
}

// Fields of every length up to a few words, so that tabs and escapes fall at every place of a
// line: each field reads back whole, and an escape the writer never makes damages its line
// wherever it stands, also in a field the kind does not read.
TEST_F(LearnerFolder, FieldsAndEscapesAnywhereInALineReadBack) {
    const std::string path = Path("history.txt");
    for (size_t length = 0; length <= 20; ++length) {
        const std::string name(length, 'n');
        const std::string value = std::string(length, 'v') + "\\t" + std::string(length % 3, 'w');
        const std::string head = "state\t2025-03-01T06:00:00Z\tsplit\t";
        Write(path, "qxtut-record\t1\n" + head + name + "\t" + value + "\n" + head + name + "\t" +
                        std::string(length, 'v') + "\\x\n" + head + name + "\tv\tmore" +
                        std::string(length, 'm') + "\\q\n" + head + name + "\tv\tmore" +
                        std::string(length, 'm') + "\n");
        const LearnerHistory h = LearnerRead(path);
        EXPECT_EQ(h.damaged, 2) << length;
        ASSERT_EQ(h.states.size(), 2u) << length;
        EXPECT_EQ(h.states[0].name, name) << length;
        EXPECT_EQ(h.states[0].value, std::string(length, 'v') + "\t" + std::string(length % 3, 'w'))
            << length;
        EXPECT_EQ(h.states[1].value, "v") << length;
    }
}

// Lines read after one of the same day, as most are: their time of day, counts and speed read
// as a line alone would, and their damage still counted.
TEST_F(LearnerFolder, LinesAfterOneOfTheSameDayReadAsTheyWouldAlone) {
    const std::string first = "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t10.0\tp\n";
    struct Case {
        const char *time;
        const char *seconds;
        const char *speed;
        const char *expectedTime; // nullptr: the line is damaged
        int expectedSeconds;
        double expectedSpeed;
    };
    const Case cases[] = {
        {"2025-03-01T23:59:59Z", "60", "10.0", "2025-03-01T23:59:59Z", 60, 10.0},
        {"2025-03-01T00:00:00Z", "0", "0.0", "2025-03-01T00:00:00Z", 0, 0.0},
        {"2025-03-01T06:00:00Z", "000012", "7", "2025-03-01T06:00:00Z", 12, 7.0},
        {"2025-03-01T06:00:00Z", "2147483647", "100000.0", "2025-03-01T06:00:00Z", 2147483647,
         100000.0},
        {"2025-03-01T06:00:00Z", "60", "0.1", "2025-03-01T06:00:00Z", 60, 0.1},
        {"2025-03-01T06:00:00Z", "60", "6.25", "2025-03-01T06:00:00Z", 60, 6.25},
        {"2025-03-01T24:00:00Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:60:00Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:61Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:0a:00Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06-00:00Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:000Z", "60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "2147483648", "10.0", nullptr, 0, 0}, // beyond an int
        {"2025-03-01T06:00:00Z", "6 0", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "+60", "10.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "60", "100000.1", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "60", "1.0.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "60", "1a.0", nullptr, 0, 0},
        {"2025-03-01T06:00:00Z", "60", ".5", "2025-03-01T06:00:00Z", 60, 0.5},
    };
    const std::string path = Path("history.txt");
    for (const Case &c : cases) {
        Write(path, "qxtut-record\t1\n" + first + "run\t" + c.time + "\tdrill\tA.TXT\t" +
                        c.seconds + "\t10\t1\t" + c.speed + "\tp\n");
        const LearnerHistory h = LearnerRead(path);
        const std::string label = std::string(c.time) + " " + c.seconds + " " + c.speed;
        if (c.expectedTime == nullptr) {
            EXPECT_EQ(h.damaged, 1) << label;
            EXPECT_EQ(h.runs.size(), 1u) << label;
            continue;
        }
        EXPECT_EQ(h.damaged, 0) << label;
        ASSERT_EQ(h.runs.size(), 2u) << label;
        EXPECT_EQ(h.runs[1].when, Time(c.expectedTime)) << label;
        EXPECT_EQ(h.runs[1].seconds, c.expectedSeconds) << label;
        EXPECT_EQ(h.runs[1].speed, c.expectedSpeed) << label;
    }
}

// A leap second's 23:59:60 is the next day's midnight; the lines of its date after it stay on
// their own day.
TEST_F(LearnerFolder, ALeapSecondLeavesTheDayOfTheLinesAfterIt) {
    const std::string path = Path("history.txt");
    Write(path, "qxtut-record\t1\n"
                "miss\t2016-12-31T23:59:60Z\tdrill\tx\ty\t5\n"
                "miss\t2016-12-31T06:00:00Z\tdrill\tx\ty\t5\n");
    const LearnerHistory h = LearnerRead(path);
    ASSERT_EQ(h.misses.size(), 2u);
    EXPECT_EQ(h.misses[0].when, Time("2017-01-01T00:00:00Z"));
    EXPECT_EQ(h.misses[1].when, Time("2016-12-31T06:00:00Z"));
}

TEST_F(LearnerFolder, ANewerHistoryIsReadAsFarAsItIsUnderstood) {
    const std::string path = Path("history.txt");
    Write(path,
          std::string("qxtut-record\t2\n"
                      "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t10.0\tp\tnew field\n"
                      "streak\t2025-03-01T06:00:00Z\tdrill\t4\n") +
              U8(u8"miss\t2025-03-01T06:00:00Z\tdrill\t永\tx\t5\t9\n"));
    const LearnerHistory h = LearnerRead(path);
    EXPECT_EQ(h.version, 2);
    EXPECT_EQ(h.runs.size(), 1u);
    EXPECT_EQ(h.misses.size(), 1u);
    EXPECT_EQ(h.notUnderstood, 1);
    EXPECT_EQ(h.damaged, 0);
}

TEST_F(LearnerFolder, AnOverlongLineIsDamagedAndTheLinesAroundItAreRead) {
    const std::string good = "run\t2025-03-01T06:00:00Z\tdrill\tA.TXT\t60\t10\t1\t10.0\tp\n";
    const std::string longState = "state\t2025-03-01T06:00:00Z\tsplit\tqueue\t";
    struct Case {
        size_t filler; // bytes of the state's value
        int damaged;
        size_t states;
    };
    const Case cases[] = {
        {kLearnerLongestLine - longState.size(), 0, 1}, // just fits
        {kLearnerLongestLine - longState.size() + 1, 1, 0},
        {3 * kLearnerLongestLine, 1, 0}, // longer than any buffer
    };
    const std::string path = Path("history.txt");
    for (const Case &c : cases) {
        Write(path, "qxtut-record\t1\n" + good + longState + std::string(c.filler, 'Q') + "\n" +
                        good + std::string(100000, '\n') + good);
        const LearnerHistory h = LearnerRead(path);
        EXPECT_EQ(h.damaged, c.damaged) << c.filler;
        EXPECT_EQ(h.states.size(), c.states) << c.filler;
        EXPECT_EQ(h.runs.size(), 3u) << c.filler;
    }
}

TEST_F(LearnerFolder, SomethingOtherThanAFileAtTheHistorysNameIsRefused) {
    struct Case {
        const char *name;
        void (*make)(const std::string &path);
    };
    const Case cases[] = {
        {"fifo", [](const std::string &path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); }},
        {"device link",
         [](const std::string &path) { std::filesystem::create_symlink("/dev/zero", path); }},
        {"folder", [](const std::string &path) { std::filesystem::create_directory(path); }},
    };
    for (const Case &c : cases) {
        const std::string path = Path(c.name);
        c.make(path);
        const LearnerHistory h = LearnerRead(path);
        EXPECT_TRUE(h.readFailed) << c.name;
        EXPECT_TRUE(h.runs.empty()) << c.name;
        EXPECT_FALSE(LearnerAppend(path, OneOfEach())) << c.name;
    }
}

TEST_F(LearnerFolder, AScanHandsOverOnlyTheKindsAskedFor) {
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    Write(path, Contents(path) + "answer\tdamaged\n");
    std::vector<std::string> seen;
    LearnerSink sink;
    sink.miss = [&](LearnerMiss &&miss) { seen.push_back("miss " + miss.due); };
    sink.state = [&](LearnerState &&state) { seen.push_back("state " + state.name); };
    const LearnerHistory h = LearnerScan(path, sink);
    EXPECT_EQ(seen, (std::vector<std::string>{"miss 永", "miss 許", "state queue"}));
    EXPECT_TRUE(h.found);
    EXPECT_EQ(h.version, 1);
    EXPECT_EQ(h.damaged, 0); // the damaged answer was not read
    EXPECT_TRUE(h.runs.empty() && h.misses.empty());
}

TEST_F(LearnerFolder, AScanForFiguresLeavesTheTextsItSparesEmptyAndChecksTheirLines) {
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    Write(path, Contents(path) + "run\t2025-03-01T06:05:09Z\tdrill\tA\\x\t60\t10\t1\t1.0\tp\n" +
                    "miss\t2025-03-01T06:05:09Z\tdrill\tA\tB\n");
    std::vector<LearnerRun> runs;
    std::vector<LearnerMiss> misses;
    LearnerSink sink;
    sink.run = [&](LearnerRun &&run) { runs.push_back(std::move(run)); };
    sink.miss = [&](LearnerMiss &&miss) { misses.push_back(std::move(miss)); };
    sink.figuresOnly = true;
    const LearnerHistory h = LearnerScan(path, sink);
    EXPECT_EQ(h.damaged, 2); // the run's bad escape, the miss without its milliseconds
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].program, "drill");
    EXPECT_EQ(runs[0].right, 30);
    EXPECT_EQ(runs[0].speed, 6.2);
    EXPECT_EQ(runs[0].text, "");
    EXPECT_EQ(runs[0].pack, "");
    ASSERT_EQ(misses.size(), 2u);
    EXPECT_EQ(misses[1].due, "許");
    EXPECT_EQ(misses[1].ms, 80);
    EXPECT_EQ(misses[1].typed, "");
    EXPECT_EQ(misses[1].program, "");
}

// Processes appending at once, each entry's text field long enough that a write split in
// pieces would show.
struct Writers {
    int processes;
    int entries;
    size_t fieldBytes;
};

class LearnerWriters : public LearnerFolder, public ::testing::WithParamInterface<Writers> {};

TEST_P(LearnerWriters, AppendingFromSeveralProcessesAtOnceInterleavesNothing) {
    const Writers w = GetParam();
    const std::string path = Path("history.txt");
    std::vector<pid_t> children;
    for (int p = 0; p < w.processes; ++p) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            LearnerEntries e;
            e.runs.push_back({Time("2025-03-01T06:00:00Z"), "drill",
                              std::string(w.fieldBytes, static_cast<char>('a' + p)), 60, p, 0, 0,
                              "p"});
            bool ok = true;
            for (int n = 0; n < w.entries; ++n)
                ok = LearnerAppend(path, e) && ok;
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const LearnerHistory h = LearnerRead(path);
    EXPECT_EQ(h.damaged, 0);
    ASSERT_EQ(h.runs.size(), static_cast<size_t>(w.processes * w.entries));
    for (const LearnerRun &run : h.runs)
        EXPECT_EQ(run.text, std::string(w.fieldBytes, static_cast<char>('a' + run.right)));
}

INSTANTIATE_TEST_SUITE_P(Cases, LearnerWriters,
                         ::testing::Values(Writers{8, 200, 8}, Writers{4, 40, 70000}));

TEST_F(LearnerFolder, AFileThatCannotBeWrittenFailsTheAppendAndChangesNothing) {
    const std::string path = Path("history.txt");
    ASSERT_TRUE(LearnerAppend(path, OneOfEach()));
    const std::string before = Contents(path);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    EXPECT_FALSE(LearnerAppend(path, OneOfEach()));
    EXPECT_EQ(Contents(path), before);
    EXPECT_FALSE(LearnerAppend(Path("no folder/history.txt"), OneOfEach()));
}

// The environment of one case, restored after it.
class Environment {
  public:
    Environment(const char *xdg, const char *home) {
        Save("XDG_DATA_HOME", xdg);
        Save("HOME", home);
    }
    ~Environment() {
        for (const auto &[name, value] : saved_)
            value.has_value() ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

  private:
    void Save(const char *name, const char *value) {
        const char *old = ::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

TEST(LearnerDataFolder, FollowsTheXdgDataHomeAndItsDefault) {
    struct Case {
        const char *xdg;
        const char *home;
        const char *folder;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/qxtut"},
        {"/data/me/", "/home/me", "/data/me/qxtut"},
        {"relative/path", "/home/me", "/home/me/.local/share/qxtut"},
        {"", "/home/me", "/home/me/.local/share/qxtut"},
        {nullptr, "/home/me", "/home/me/.local/share/qxtut"},
        {nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        const Environment environment(c.xdg, c.home);
        EXPECT_EQ(LearnerDataFolder(), c.folder) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_EQ(LearnerHistoryPath(), *c.folder ? std::string(c.folder) + "/history.txt" : "");
    }
}

TEST_F(LearnerFolder, TheDataFolderIsMadeWithItsParents) {
    const std::string data = Path("deep/share");
    const Environment environment(data.c_str(), "/nowhere");
    ASSERT_TRUE(LearnerMakeDataFolder());
    EXPECT_TRUE(std::filesystem::is_directory(data + "/qxtut"));
    EXPECT_TRUE(LearnerMakeDataFolder()); // already there
    ASSERT_TRUE(LearnerAppend(LearnerHistoryPath(), OneOfEach()));
    EXPECT_EQ(LearnerRead(LearnerHistoryPath()).runs.size(), 1u);
}

} // namespace
