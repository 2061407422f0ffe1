// record_course_test.cpp - the progress window's course page over the default pack's course: a
// step's row (begun, done, minutes, how far), the daily line, the daily goal's moves within its
// bounds, and a goal set on the page read back from the record.

#include "record_course.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr std::int64_t kBase = 1796119200; // 2026-12-01T10:00:00Z

course_format::Course PackCourse() {
    std::string why;
    const course_format::Course course = LearnerReadCourse(QX_PACKAGE_DIR "/COURSE.DAT", &why);
    EXPECT_FALSE(course.steps.empty()) << why;
    return course;
}

TEST(RecordCourse, EachStepsRowSaysWhenItBeganAndEndedAndHowFarItCame) {
    LearnerHistory h;
    h.runs = {{kBase, "keys", "哲理", 90, 50, 10, 33.3, "p"},
              {kBase + 86400, "keys", "其他", 200, 60, 0, 18.0, "p"},
              {kBase + 2 * 86400, "split", "W2000.TXT", 30, 10, 2, 20.0, "p"}};
    const RecordCourse page = ComputeRecordCourse(PackCourse(), h, kBase + 2 * 86400, 0);
    const struct {
        size_t step;
        std::string row;
    } rows[] = {
        {0, " 1 字根鍵位         12/1   12/2   5 分    √ 完成"},
        {1, " 2 取碼規則         —     —     —      尚未開始"},
        {2, " 3 拆字練習         12/3   —     1 分    已學會 0 字"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(RecordCourseRow(page, r.step, 0), r.row) << r.step;
    EXPECT_EQ(RecordCourseRow(page, 99, 0), "");
    EXPECT_EQ(RecordDailyLine(page.daily), "今天練了 0 分鐘，每日目標 15 分鐘；已連續 3 天練習");
    EXPECT_EQ(RecordDailyLine({20, 0, 30}), "今天練了 20 分鐘，每日目標 30 分鐘");
}

TEST(RecordCourse, TheDailyGoalMovesByFiveMinutesWithinItsBounds) {
    const struct {
        int goal;
        bool up;
        int next;
    } moves[] = {{15, true, 20}, {15, false, 10}, {5, false, 5}, {120, true, 120}, {7, false, 5}};
    for (const auto &m : moves)
        EXPECT_EQ(NextDailyGoal(m.goal, m.up), m.next) << m.goal << (m.up ? " up" : " down");
}

TEST(RecordCourse, AGoalSetOnThePageIsReadBackFromTheRecord) {
    const std::filesystem::path folder = qxsupport::MakeTempFolder("qxrecordgoal");
    const char *previous = std::getenv("XDG_DATA_HOME");
    const std::string kept = previous != nullptr ? previous : "";
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    ASSERT_TRUE(SaveDailyGoal(25));
    ASSERT_TRUE(SaveDailyGoal(30));
    const LearnerHistory h = LearnerRead(LearnerHistoryPath());
    EXPECT_EQ(LearnerDaily(h, LearnerNow(), 0).goalMinutes, 30);
    if (previous != nullptr)
        setenv("XDG_DATA_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    std::filesystem::remove_all(folder);
}

} // namespace
