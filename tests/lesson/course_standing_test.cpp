// The course line at a lesson's end, over the default pack's course: which step a run belongs
// to (the drill's steps told apart by their texts), a goal reached by this run said once, a goal
// reached before, a goal not reached with how far, and the whole course done.

#include "course_standing.h"

#include <gtest/gtest.h>

namespace {

namespace cf = course_format;

cf::Course PackCourse() {
    std::string why;
    cf::Course course = LearnerReadCourse(QX_PACKAGE_DIR "/COURSE.DAT", &why);
    EXPECT_FALSE(course.steps.empty()) << why;
    return course;
}

std::vector<LearnerStanding> Standings(size_t count, size_t done) {
    std::vector<LearnerStanding> s(count);
    for (size_t i = 0; i < done && i < count; ++i) {
        s[i].state = LearnerStepState::done;
        s[i].done = 1;
    }
    return s;
}

TEST(LessonCourse, ARunBelongsToTheFirstStepOfItsLessonAndTextNotDone) {
    const cf::Course course = PackCourse();
    ASSERT_EQ(course.steps.size(), 8u);
    const struct {
        const char *program;
        const char *text;
        size_t done; // steps done before
        int step;
    } cases[] = {
        {"keys", nullptr, 0, 0},
        {"split", "W2000.TXT", 0, 2},
        {"drill", "W2000.TXT", 0, 4},       // the first speed step, though earlier ones wait
        {"drill", "PUNCT.TXT", 0, 3},       // its own text: the punctuation step
        {"drill", "/pack/punct.txt", 5, 3}, // done: still its step
        {"drill", "TANGSHI.TXT", 5, 5},     // the second speed step once the first is done
        {"drill", "TANGSHI.TXT", 8, 6},     // every speed step done: the last of them
        {"drill", "C:\\x\\錯字練習.TXT", 0, 7},
        {"guide", nullptr, 0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LessonCourseStep(course, Standings(8, c.done), c.program, c.text), c.step)
            << c.program << " " << (c.text ? c.text : "") << " after " << c.done;
}

TEST(LessonCourse, TheEndLineSaysTheGoalOnceAndWhatComesNext) {
    const cf::Course course = PackCourse();
    std::vector<LearnerStanding> underWay = Standings(8, 0);
    underWay[0].state = LearnerStepState::underWay;
    underWay[0].progress = "字根組 3/5";
    const struct {
        const char *what;
        int step;
        bool doneBefore;
        std::vector<LearnerStanding> after;
        std::string line;
    } cases[] = {
        {"not reached", 0, false, underWay, "本步目標：五組字根全部打開（字根組 3/5）"},
        {"reached by this run", 0, false, Standings(8, 1),
         "達成目標：五組字根全部打開！下一步：取碼規則"},
        {"reached before", 0, true, Standings(8, 1), "這一步已完成。下一步：取碼規則"},
        {"the next step is an earlier one not done", 2, false,
         [] {
             auto s = Standings(8, 1);
             s[2].state = LearnerStepState::done;
             return s;
         }(),
         "達成目標：學會 100 個常用字（連續三次不看提示拆對）！下一步：取碼規則"},
        {"the whole course", 7, false, Standings(8, 8),
         "達成目標：練過錯字本，錯字本剩下不到 10 字！整個課程都完成了！"},
        {"no step of the course", -1, false, Standings(8, 0), ""},
    };
    for (const auto &c : cases) {
        LessonCourse before;
        before.course = course;
        before.step = c.step;
        before.doneBefore = c.doneBefore;
        EXPECT_EQ(LessonCourseLine(before, c.after), c.line) << c.what;
    }
}

} // namespace
