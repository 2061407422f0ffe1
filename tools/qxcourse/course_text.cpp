// course_text.cpp - the course compiler and decompiler.

#include "course_text.h"

#include "big5.h"
#include "course_format.h"

namespace qxtool {
namespace {

namespace cf = course_format;

// A field of the compiled file: Big5, no tab or line end, not too long.
std::string field(const std::string &file, const Line &line, const Token &token) {
    const std::string big5 = big5_from_raw(file, line.number, token.raw);
    if (big5.find_first_of("\t\n\r") != std::string::npos)
        fail(file, line.number, "a tab or a line end inside \"" + token.text + "\"");
    if (big5.size() > cf::kMaxField)
        fail(file, line.number,
             "\"" + token.text + "\" is longer than " + std::to_string(cf::kMaxField) +
                 " bytes in Big5");
    return big5;
}

void need_tokens(const std::string &file, const Line &line, size_t count, const char *form) {
    if (line.tokens.size() != count)
        fail(file, line.number, std::string("expected: ") + form);
}

} // namespace

Bytes assemble_course(const std::string &file, const std::string &text) {
    cf::Course course;
    std::vector<int> stepLines;
    for (const Line &line : parse_lines(file, text)) {
        const std::string &word = line.tokens[0].text;
        if (word == "intro") {
            need_tokens(file, line, 2, "intro \"TEXT\"");
            course.intro = field(file, line, line.tokens[1]);
            continue;
        }
        if (word == "step") {
            need_tokens(file, line, 2, "step NAME");
            course.steps.push_back({});
            course.steps.back().name = field(file, line, line.tokens[1]);
            stepLines.push_back(line.number);
            continue;
        }
        if (course.steps.empty())
            fail(file, line.number, "'" + word + "' before the first step");
        cf::Step &step = course.steps.back();
        if (word == "title") {
            need_tokens(file, line, 2, "title \"TITLE\"");
            step.title = field(file, line, line.tokens[1]);
        } else if (word == "purpose") {
            need_tokens(file, line, 2, "purpose \"TEXT\"");
            step.purpose = field(file, line, line.tokens[1]);
        } else if (word == "run") {
            need_tokens(file, line, 2, "run \"COMMAND\"");
            step.command = field(file, line, line.tokens[1]);
        } else if (word == "goal") {
            need_tokens(file, line, 3, "goal \"WORDS\" \"RULE\"");
            step.goalText = field(file, line, line.tokens[1]);
            step.rule = field(file, line, line.tokens[2]);
            std::string why;
            if (!cf::ParseGoal(step.rule, &why))
                fail(file, line.number, "the goal's rule: " + why);
        } else {
            fail(file, line.number,
                 "'" + word + "' is not intro, step, title, purpose, run or goal");
        }
    }
    for (size_t i = 0; i < course.steps.size(); ++i) {
        const cf::Step &step = course.steps[i];
        for (const auto &[value, what] :
             {std::pair{&step.title, "title"}, std::pair{&step.purpose, "purpose"},
              std::pair{&step.command, "run"}, std::pair{&step.rule, "goal"}})
            if (value->empty())
                fail(file, stepLines[i], "step '" + step.name + "' has no " + what);
    }
    const std::string compiled = cf::FormatCourse(course);
    std::string why;
    if (!cf::ParseCourse(compiled, &why))
        fail(file, 0, why);
    return Bytes(compiled.begin(), compiled.end());
}

std::string disassemble_course(const std::string &file, const Bytes &bytes) {
    std::string why;
    const std::optional<cf::Course> course = cf::ParseCourse(
        std::string_view(reinterpret_cast<const char *>(bytes.data()), bytes.size()), &why);
    if (!course)
        fail(file, 0, why);
    std::string out;
    if (!course->intro.empty())
        out += "intro " + quote_big5(course->intro) + "\n";
    for (const cf::Step &step : course->steps) {
        out += "\nstep " + quote_token(step.name) + "\n";
        out += "  title " + quote_big5(step.title) + "\n";
        out += "  purpose " + quote_big5(step.purpose) + "\n";
        out += "  run " + quote_big5(step.command) + "\n";
        out += "  goal " + quote_big5(step.goalText) + " " + quote_big5(step.rule) + "\n";
    }
    return out;
}

} // namespace qxtool
