// rules_lesson_test.cpp - the rules lesson's model: the order of the examples, the retry of a
// missed one, the goal of a rule and the move to the next.

#include "rules_lesson.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Plays a script on a lesson: each step asks for the next example and answers it ('r' right,
// 'w' wrong); gives the examples asked, and marks with '!' the answer that reached a goal.
std::string Play(RulesLesson *lesson, const std::string &answers) {
    std::string asked;
    for (const char a : answers) {
        const int rule = lesson->current;
        const int example = NextRulesExample(lesson);
        asked += static_cast<char>('0' + example);
        if (UpdateRulesLesson(lesson, rule, example, a == 'r'))
            asked += '!';
    }
    return asked;
}

TEST(RulesLesson, AsksInOrderAndBringsAMissBackAfterThreeOthers) {
    const struct {
        int examples;
        const char *answers;
        const char *asked;
    } cases[] = {
        {5, "rrrrrrr", "0123401"},
        {8, "rrwrrrrr", "01234526"},       // 2 missed: asked again after 3, 4, 5
        {8, "rrwrwrrrrr", "0123452674"},   // two misses, each after three others
        {8, "rrwrrrwrrrr", "01234526702"}, // the retry missed again comes back after three more
        {1, "rwr", "000"},                 // a rule of one example asks it again
        {3, "rrrr", "0120"},
    };
    for (const auto &c : cases) {
        RulesLesson lesson = MakeRulesLesson({c.examples, 4}, 10, 10);
        EXPECT_EQ(Play(&lesson, c.answers), c.asked) << c.answers;
    }
}

TEST(RulesLesson, EightOfTheLastTenReachTheGoalAndTheNextRuleIsTaught) {
    RulesLesson lesson = MakeRulesLesson({12, 6, 5}, 8, 10);
    EXPECT_EQ(Play(&lesson, "rrwrrwrrr"), "012345267"); // 7 right of 9: not yet
    EXPECT_EQ(lesson.current, 0);
    EXPECT_EQ(Play(&lesson, "r"), "8!"); // 8 of 10
    EXPECT_TRUE(lesson.rules[0].reached);
    EXPECT_EQ(lesson.current, 1);
    EXPECT_TRUE(lesson.retries.empty()); // a retry of another rule is not carried over
    EXPECT_EQ(Play(&lesson, "rrr"), "012");
    // A reached rule stays reached however it goes later; its answers still count.
    UpdateRulesLesson(&lesson, 0, 3, false);
    EXPECT_TRUE(lesson.rules[0].reached);
    EXPECT_EQ(RightCount(lesson.rules[0]), 7);
}

TEST(RulesLesson, TheWindowSlidesAndTheFirstOpenRuleComesNext) {
    RulesLesson lesson = MakeRulesLesson({3, 3, 3}, 3, 4);
    ChooseRule(&lesson, 1);
    EXPECT_EQ(Play(&lesson, "wwrr"), "0120"); // 2 right of 4; 0 right in order ends its retry
    EXPECT_EQ(Play(&lesson, "r"), "1!");      // the window drops the oldest miss: 3 of 4
    EXPECT_EQ(lesson.current, 0);             // rule 0 is still open
    ASSERT_EQ(lesson.rules[1].last.size(), 4u);
    EXPECT_EQ(FirstOpenRule(lesson), 0);
    UpdateRulesLesson(&lesson, 0, 0, true);
    UpdateRulesLesson(&lesson, 0, 1, true);
    EXPECT_TRUE(UpdateRulesLesson(&lesson, 0, 2, true));
    EXPECT_EQ(lesson.current, 2);
    EXPECT_TRUE(UpdateRulesLesson(&lesson, 2, 0, true) == false);
}

TEST(RulesLesson, ItsLimitsHoldAgainstOddInput) {
    RulesLesson lesson = MakeRulesLesson({0, 2}, 20, 5);
    EXPECT_EQ(lesson.goalRight, 5);           // never more than the window
    EXPECT_EQ(NextRulesExample(&lesson), -1); // a rule without examples
    EXPECT_FALSE(UpdateRulesLesson(&lesson, 7, 0, true));
    ChooseRule(&lesson, -1);
    EXPECT_EQ(lesson.current, 0);
}

} // namespace
