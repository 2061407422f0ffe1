// The course's goals over small histories written as the record's own lines: each rule not
// begun, under way and done, when it was done, how far it has come, a step that stays done, the
// steps of one program counted one after the other, and the daily practice.

#include "learner_course.h"
#include "learner_text.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

namespace cf = course_format;

constexpr std::int64_t kBase = 1796119200; // 2026-12-01T10:00:00Z, a Tuesday

// Record lines with "@N" for the time N minutes after kBase, fields separated by blanks ("_"
// for a blank inside a field); the kind's program and fields follow as the file has them.
LearnerHistory History(const std::string &lines) {
    LearnerHistory h;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word, out;
        while (words >> word) {
            if (word[0] == '@')
                word = LearnerFormatTime(kBase + 60 * std::stoll(word.substr(1)));
            for (char &c : word)
                if (c == '_')
                    c = ' ';
            out += (out.empty() ? "" : "\t") + word;
        }
        if (!out.empty())
            LearnerReadLine(LearnerBig5ToUtf8(out), h);
    }
    EXPECT_EQ(h.damaged, 0) << lines;
    return h;
}

cf::Course Course(std::initializer_list<const char *> rules) {
    cf::Course course;
    int n = 0;
    for (const char *rule : rules) {
        std::string why;
        const auto goal = cf::ParseGoal(rule, &why);
        EXPECT_TRUE(goal.has_value()) << rule << ": " << why;
        course.steps.push_back({"s" + std::to_string(n++), "T", "P", "c", "G", rule, *goal});
    }
    return course;
}

struct GoalCase {
    const char *what;
    const char *rule;
    const char *history;
    LearnerStepState state;
    const char *progress;
    int doneAt; // minutes after kBase, -1 while not done
};

const GoalCase kGoalCases[] = {
    {"reach: nothing yet", "reach keys 字根組 甲 乙 丙", "", LearnerStepState::notBegun, "", -1},
    {"reach: other lessons do not begin it", "reach keys 字根組 甲 乙 丙",
     "run @1 split W 60 5 0 5.0 p", LearnerStepState::notBegun, "", -1},
    {"reach: the furthest unit counts", "reach keys 字根組 甲 乙 丙",
     "run @1 keys 甲 60 50 2 30.0 p\nrun @2 keys 乙 60 50 2 30.0 p", LearnerStepState::underWay,
     "字根組 2/3", -1},
    {"reach: done at the run that named the last unit", "reach keys 字根組 甲 乙 丙",
     "run @1 keys 乙 60 50 2 30.0 p\nrun @5 keys 丙 60 50 2 30.0 p\nrun @9 keys 丙 60 5 0 5.0 p",
     LearnerStepState::done, "字根組 3/3", 5},
    {"each: 8 of the last 10 in both units", "each rules 規則 8/10 2",
     "run @1 rules A 60 10 0 10.0 p\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a b wrong 900 0\nanswer @1 rules x a b wrong 900 0\n"
     "run @2 rules B 60 8 0 8.0 p\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a a right 900 0\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a a right 900 0\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a a right 900 0\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a a right 900 0\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a b wrong 900 0",
     LearnerStepState::done, "規則 2/2", 2},
    {"each: 7 of 10 and too few answers reach no unit", "each rules 規則 8/10 1",
     "run @1 rules A 60 7 3 7.0 p\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a a right 900 0\n"
     "answer @1 rules x a a right 900 0\nanswer @1 rules x a b wrong 900 0\n"
     "answer @1 rules x a b wrong 900 0\nanswer @1 rules x a b wrong 900 0\n"
     "run @2 rules B 60 3 0 3.0 p\n"
     "answer @2 rules y a a right 900 0\nanswer @2 rules y a a right 900 0\n"
     "answer @2 rules y a a right 900 0",
     LearnerStepState::underWay, "規則 0/1", -1},
    {"learned: three clean answers in a row; a hint starts over", "learned split 2",
     "run @1 split W 60 7 0 7.0 p\n"
     "answer @1 split 明 ab ab right 900 0\nanswer @1 split 明 ab ab right 900 0\n"
     "answer @1 split 明 ab ab right 900 0\n"
     "answer @1 split 森 dd dd right 900 0\nanswer @1 split 森 dd dd right 900 1\n"
     "answer @1 split 森 dd dd right 900 0\nanswer @1 split 森 dd dd right 900 0",
     LearnerStepState::underWay, "已學會 1 字", -1},
    {"learned: done when the count is reached", "learned split 1",
     "run @3 split W 60 3 0 3.0 p\n"
     "answer @3 split 明 ab ab right 900 0\nanswer @3 split 明 ab ab right 900 0\n"
     "answer @3 split 明 ab ab right 900 0",
     LearnerStepState::done, "已學會 1 字", 3},
    {"speed: too short, too slow and too inaccurate runs do not count", "speed drill 25 95 300 2",
     "run @1 drill A.TXT 299 150 0 30.0 p\nrun @10 drill A.TXT 300 120 0 24.0 p\n"
     "run @20 drill A.TXT 300 150 10 30.0 p\nrun @30 drill A.TXT 600 300 5 30.0 p",
     LearnerStepState::underWay, "達標 1/2 次，最快 30 字/分", -1},
    {"speed: done at the second good run", "speed drill 25 95 300 2",
     "run @1 drill A.TXT 300 150 0 30.0 p\nrun @10 drill B.TXT 300 125 1 25.0 p\n"
     "run @20 drill A.TXT 300 10 9 2.0 p",
     LearnerStepState::done, "達標 2/2 次，最快 30 字/分", 10},
    {"speed: only the named text counts, its folder aside", "speed drill 1 90 30 1 PUNCT.TXT",
     "run @1 drill A.TXT 300 150 0 30.0 p\nrun @4 drill /pack/punct.txt 60 50 2 50.0 p",
     LearnerStepState::done, "已練完", 4},
    {"book: practised and few characters left", "book drill 1 錯字練習.TXT",
     "run @1 drill A.TXT 60 10 2 10.0 p\nmiss @1 drill 永 x 100\nmiss @1 drill 明 x 100\n"
     "run @2 drill /h/錯字練習.TXT 60 10 0 10.0 p\nclean @2 drill 明\n"
     "run @3 drill /h/錯字練習.TXT 60 10 0 10.0 p\nclean @3 drill 明\n"
     "run @4 drill /h/錯字練習.TXT 60 10 0 10.0 p\nclean @4 drill 明",
     LearnerStepState::done, "錯字本 1 字", 4},
    {"book: after a clock set back, the book as it stood at the run's own time",
     "book drill 1 錯字練習.TXT",
     "run @1 drill A.TXT 60 10 1 10.0 p\nmiss @1 drill 永 x 100\n"
     "run @20 drill A.TXT 60 10 2 10.0 p\nmiss @20 drill 明 x 100\nmiss @20 drill 山 x 100\n"
     "run @30 drill /h/錯字練習.TXT 60 10 0 10.0 p\nrun @5 drill /h/錯字練習.TXT 60 10 0 10.0 p",
     LearnerStepState::done, "錯字本 3 字", 5},
    {"book: not practised is not done, however small the book", "book drill 5 錯字練習.TXT",
     "run @1 drill A.TXT 60 10 1 10.0 p\nmiss @1 drill 永 x 100", LearnerStepState::notBegun, "",
     -1},
};

TEST(LearnerCourse, EachRuleOverSmallHistories) {
    for (const GoalCase &c : kGoalCases) {
        SCOPED_TRACE(c.what);
        const std::vector<LearnerStanding> s =
            LearnerStandings(Course({c.rule}), History(c.history));
        ASSERT_EQ(s.size(), 1u);
        EXPECT_EQ(s[0].state, c.state);
        EXPECT_EQ(s[0].progress, c.progress);
        EXPECT_EQ(s[0].done, c.doneAt < 0 ? 0 : kBase + 60 * c.doneAt);
    }
}

TEST(LearnerCourse, AStepOnceDoneStaysDoneWhenItsFiguresFallBack) {
    // 8 of 10 right at the first run, then two misses more: the unit's last ten fall to 6.
    std::string lines = "run @1 rules A 60 10 0 10.0 p\n";
    for (int i = 0; i < 10; ++i)
        lines += "answer @1 rules x a a right 900 0\n";
    lines += "run @2 rules A 60 0 4 0.0 p\n";
    for (int i = 0; i < 4; ++i)
        lines += "answer @2 rules x a b wrong 900 0\n";
    const auto s = LearnerStandings(Course({"each rules 規則 8/10 1"}), History(lines));
    EXPECT_EQ(s[0].state, LearnerStepState::done);
    EXPECT_EQ(s[0].done, kBase + 60);
    EXPECT_EQ(s[0].progress, "規則 0/1");
}

TEST(LearnerCourse, StepsOfOneProgramCountOneAfterTheOther) {
    const cf::Course course = Course({"reach keys 字根組 甲", "speed drill 1 90 30 1 PUNCT.TXT",
                                      "speed drill 25 95 300 1", "speed drill 40 95 300 2"});
    // A 45 a minute run before the first speed step is done counts for it alone; the second
    // step starts with the runs after it; the punctuation text is a step of its own.
    const LearnerHistory h = History("run @1 keys 甲 60 50 0 50.0 p\n"
                                     "run @2 drill W.TXT 300 225 0 45.0 p\n"
                                     "run @3 drill PUNCT.TXT 60 50 0 50.0 p\n"
                                     "run @4 drill W.TXT 300 150 0 30.0 p\n");
    const auto s = LearnerStandings(course, h);
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0].done, kBase + 60);
    EXPECT_EQ(s[1].done, kBase + 180);
    EXPECT_EQ(s[2].done, kBase + 120);
    EXPECT_EQ(s[2].seconds, 600); // the punctuation text's run is not the speed step's
    EXPECT_EQ(s[3].state, LearnerStepState::underWay);
    EXPECT_EQ(s[3].begun, kBase + 240);
    EXPECT_EQ(s[3].seconds, 300);
    EXPECT_EQ(s[3].progress, "達標 0/2 次，最快 30 字/分");
    EXPECT_EQ(LearnerNextStep(s), 3u);
    // A later step of a program whose earlier step is not done has not begun.
    const auto early = LearnerStandings(course, History("run @2 drill W.TXT 300 25 10 5.0 p"));
    EXPECT_EQ(early[2].state, LearnerStepState::underWay);
    EXPECT_EQ(early[3].state, LearnerStepState::notBegun);
    EXPECT_EQ(LearnerNextStep(early), 0u);
}

TEST(LearnerCourse, DailyPracticeTodayAndDaysInARow) {
    // Days 0 .. 2 before today and today; a gap before them. The goal set twice: the last counts.
    const LearnerHistory h = History("run @-7200 drill A 600 1 0 1.0 p\n"
                                     "run @-2880 drill A 600 1 0 1.0 p\n"
                                     "run @-1440 keys 甲 60 1 0 1.0 p\n"
                                     "run @-10 drill A 300 1 0 1.0 p\n"
                                     "run @0 split W 190 1 0 1.0 p\n"
                                     "state @0 record daily 30\n"
                                     "state @1 record daily 20\n");
    const LearnerDailyPractice today = LearnerDaily(h, kBase + 3600, 0);
    EXPECT_EQ(today.minutesToday, 8); // 300 s and 190 s
    EXPECT_EQ(today.daysInRow, 3);
    EXPECT_EQ(today.goalMinutes, 20);
    // The next morning, before any practice, the row still stands; a day later it is broken.
    EXPECT_EQ(LearnerDaily(h, kBase + 86400, 0).daysInRow, 3);
    EXPECT_EQ(LearnerDaily(h, kBase + 86400, 0).minutesToday, 0);
    EXPECT_EQ(LearnerDaily(h, kBase + 2 * 86400, 0).daysInRow, 0);
    EXPECT_EQ(LearnerDaily(LearnerHistory{}, kBase, 0).goalMinutes, kLearnerDailyGoal);
}

TEST(LearnerCourse, RulesThatDoNotRead) {
    const char *bad[] = {"",
                         "reach keys",
                         "reach keys 組",
                         "each rules 規則 11/10 9",
                         "each rules 規則 8/10",
                         "learned split x",
                         "speed drill 25 95 300",
                         "speed drill 25 101 300 2",
                         "book drill 9",
                         "fly drill 1",
                         "speed  drill 25 95 300 2",
                         "learned Split 3"};
    for (const char *rule : bad) {
        std::string why;
        EXPECT_FALSE(cf::ParseGoal(rule, &why).has_value()) << rule;
        EXPECT_FALSE(why.empty()) << rule;
    }
}

} // namespace
