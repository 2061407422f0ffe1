// The course in the lesson menu over the default pack's course: for a new learner, one midway
// through the root keys, one who has opened every group, and one under way in the split lesson,
// the lines of the lessons entry (against tutor_course_golden.txt) and the step the list opens on.

#include "course_menu.h"
#include "learner_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

constexpr std::int64_t kBase = 1796119200; // 2026-12-01T10:00:00Z

// A run line of the record, in UTF-8, at minute N after kBase.
std::string RunLine(int minute, const char *program, const char *text, int seconds, int right,
                    int misses) {
    char line[256];
    std::snprintf(line, sizeof line, "run\t%s\t%s\t%s\t%d\t%d\t%d\t%.1f\tpackage",
                  LearnerFormatTime(kBase + 60 * minute).c_str(), program, text, seconds, right,
                  misses, seconds > 0 ? right * 60.0 / seconds : 0.0);
    return line;
}

std::string SplitAnswers(int minute, const char *characters, int times) {
    std::string out;
    for (const std::string &ch : LearnerCharacters(characters))
        for (int i = 0; i < times; ++i)
            out += "answer\t" + LearnerFormatTime(kBase + 60 * minute) + "\tsplit\t" +
                   LearnerBig5ToUtf8(ch) + "\tab\tab\tright\t900\t0\n";
    return out;
}

// Every rule of the rules lesson with ten right answers: runs named 1 to 9.
std::string RulesDone(int minute) {
    std::string out;
    for (int rule = 1; rule <= 9; ++rule) {
        const std::string when = LearnerFormatTime(kBase + 60 * (minute + rule));
        out += "run\t" + when + "\trules\t" + std::to_string(rule) + "\t60\t10\t0\t10.0\tp\n";
        for (int i = 0; i < 10; ++i)
            out += "answer\t" + when + "\trules\tx\tab\tab\tright\t900\t0\n";
    }
    return out;
}

LearnerHistory Read(const std::vector<std::string> &lines) {
    LearnerHistory h;
    for (const std::string &line : lines)
        LearnerReadLine(line, h);
    EXPECT_EQ(h.damaged, 0);
    return h;
}

std::vector<std::string> Split(const std::string &text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

struct Fixture {
    const char *name;
    std::vector<std::string> record; // UTF-8 lines
    unsigned next;                   // the step the list opens on
};

TEST(TutorCourse, TheLessonsEntryForEachLearnerMatchesItsGolden) {
    std::string why;
    const course_format::Course course = LearnerReadCourse(TUTOR_PACK_DIR "/COURSE.DAT", &why);
    ASSERT_FALSE(course.steps.empty()) << why;
    const std::string mid = LearnerBig5ToUtf8("人體");
    const std::string last = LearnerBig5ToUtf8("其他");
    const std::string first = LearnerBig5ToUtf8("哲理");
    const Fixture fixtures[] = {
        {"new learner", {}, 0},
        {"mid-keys",
         {RunLine(0, "keys", first.c_str(), 60, 55, 5), RunLine(5, "keys", mid.c_str(), 60, 58, 2)},
         0},
        {"keys done",
         {RunLine(0, "keys", first.c_str(), 60, 55, 5),
          RunLine(5, "keys", last.c_str(), 60, 58, 2)},
         1},
        {"split under way",
         {RunLine(0, "keys", last.c_str(), 60, 58, 2), RulesDone(1440),
          RunLine(2900, "split", "W2000.TXT", 120, 30, 0),
          SplitAnswers(2900, "的一是不了人我在", 3)},
         2},
    };
    std::ifstream in(TUTOR_SOURCE_DIR "/tutor_course_golden.txt");
    ASSERT_TRUE(in) << "tutor_course_golden.txt";
    std::stringstream golden;
    golden << in.rdbuf();
    std::string got;
    for (const Fixture &f : fixtures) {
        std::vector<std::string> record;
        for (const std::string &block : f.record)
            for (const std::string &line : Split(block))
                record.push_back(line);
        const LearnerHistory h = Read(record);
        const auto standings = LearnerStandings(course, h);
        EXPECT_EQ(LearnerNextStep(standings), f.next) << f.name;
        got += std::string("# ") + f.name + "\n";
        for (const std::string &line : CourseMenuLines(course, standings, 8 * 3600))
            got += LearnerBig5ToUtf8(line) + "\n";
    }
    if (got != golden.str()) // the lines as they are now, to compare and take over by hand
        std::ofstream(TUTOR_TEST_DIR "/tutor_course_now.txt") << got;
    EXPECT_EQ(got, golden.str()) << "the menu now reads (tutor_course_now.txt):\n" << got;
}

} // namespace
