// qxcourse_test.cpp - the course file: the compiled lines and their round trip, and the faults
// of a source, each named with its line.

#include "course_text.h"

#include "tool_test_support.h"

#include <gtest/gtest.h>

using namespace qxtool;

namespace {

const char *const kCourse = "intro \"兩步\"\n"
                            "step keys\n  title \"字根\"\n  purpose P\n  run keys\n"
                            "  goal \"五組\" \"reach keys 組 甲 乙\"\n"
                            "step drill25\n  title T\n  purpose Q\n  run \"drill A.TXT\"\n"
                            "  goal G \"speed drill 25 95 300 2 A.TXT\"\n";

TEST(CourseFile, CompilesToBig5StepLinesThatDecompileToTheSameBytes) {
    const Bytes bytes = assemble_course("c.txt", kCourse);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text, "qxcourse\t1\nintro\t\xA8\xE2\xA8\x42\n"
                    "step\tkeys\t\xA6r\xAE\xDA\tP\tkeys\t\xA4\xAD\xB2\xD5\treach keys \xB2\xD5 "
                    "\xA5\xD2 \xA4\x41\n"
                    "step\tdrill25\tT\tQ\tdrill A.TXT\tG\tspeed drill 25 95 300 2 A.TXT\n");
    EXPECT_EQ(assemble_course("again", disassemble_course("c", bytes)), bytes);
}

TEST(CourseFile, ErrorsNameTheLine) {
    const std::string step = "step a\n  title T\n  purpose P\n  run a\n";
    const struct {
        std::string text;
        const char *error;
    } cases[] = {
        {"title T\n", "c.txt:1: 'title' before the first step"},
        {step + "  goal G \"fly a 1\"\n", "c.txt:5: the goal's rule: 'fly' is no kind of rule"},
        {step + "  goal G \"speed a 25 95 300\"\n", "c.txt:5: the goal's rule: speed needs"},
        {step + "  goal G \"each a N 9/8 1\"\n", "c.txt:5: the goal's rule: '9/8' is not R/W"},
        {step + "  goal G\n", "c.txt:5: expected: goal \"WORDS\" \"RULE\""},
        {step, "c.txt:1: step 'a' has no goal"},
        {"step a\n  purpose P\n  run a\n  goal G \"learned a 3\"\n",
         "c.txt:1: step 'a' has no title"},
        {step + "  goal G \"learned a 3\"\n" + step + "  goal G \"learned a 3\"\n",
         "a second step named 'a'"},
        {"step A!\n  title T\n  purpose P\n  run a\n  goal G \"learned a 3\"\n",
         "'A!' is not a step's name"},
        {step + "  goal G \"learned a 3\"\n  run \"a\\tb\"\n", "c.txt:6: a tab or a line end"},
        {"", "a course of no step"},
        {step + "  goal G \"learned a 3\"\n  colour red\n", "c.txt:6: 'colour' is not intro"},
    };
    for (const auto &c : cases)
        EXPECT_NE(error_of([&] { assemble_course("c.txt", c.text); }).find(c.error),
                  std::string::npos)
            << c.text << " -> " << error_of([&] { assemble_course("c.txt", c.text); });
}

TEST(CourseFile, DecompilerRefusesFilesThatBreakTheFormat) {
    const Bytes good = assemble_course("c.txt", kCourse);
    const std::string text(good.begin(), good.end());
    const auto bytes = [](const std::string &s) { return Bytes(s.begin(), s.end()); };
    std::string badRule = text;
    badRule.replace(badRule.find("reach keys"), 5, "raech");
    std::string cut = text.substr(0, text.size() - 1);
    std::string version = text;
    version.replace(9, 1, "2");
    std::string field = text;
    field.replace(field.find("\tP\t"), 3, "\tP\tX\t");
    for (const std::string &broken : {badRule, cut, version, field, std::string()})
        EXPECT_NE(error_of([&] { disassemble_course("c", bytes(broken)); }), "no error") << broken;
}

} // namespace
