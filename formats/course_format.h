// course_format.h - the course file (COURSE.DAT): its compiled form and its goal rules, read by
// the tool that writes it, the pack checker and the learner library alike. Plain C++: no
// platform header, so the host tools include it as the programs do.
//
// The file is Big5 text, a line each ending in '\n', fields separated by a tab:
//   qxcourse<TAB>1                                   the first line: the form and its version
//   intro<TAB>TEXT                                   one line on how the course goes (optional)
//   step<TAB>NAME<TAB>TITLE<TAB>PURPOSE<TAB>COMMAND<TAB>GOALTEXT<TAB>RULE
// one step line per step, in the course's order. NAME is a short ASCII word, unique; TITLE the
// step's name on screen ("字根鍵位"); PURPOSE a line on what it teaches; COMMAND the command line
// that starts it, as a menu item's; GOALTEXT the goal in words; RULE the goal over the
// learner's record, words separated by single blanks:
//   reach PROGRAM NOUN UNIT...        a run of PROGRAM named the last UNIT (the units in order;
//                                     a run's text names the unit reached); shown "NOUN 3/5"
//   each PROGRAM NOUN R/W COUNT       COUNT units each with R of their last W answers right (an
//                                     answer's unit is the text of its run); "NOUN 2/9"
//   learned PROGRAM COUNT             COUNT items whose last three answers were right without a
//                                     hint; "已學會 40 字"
//   speed PROGRAM CPM ACC SECONDS RUNS [TEXT]
//                                     RUNS runs of at least SECONDS seconds, each at CPM
//                                     characters a minute or more and ACC percent right or more
//                                     (of TEXT only, a file name, when given)
//   book PROGRAM MOST TEXT            a run of TEXT (the error book's practice) and at most MOST
//                                     characters left in the error book
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace course_format {

inline constexpr std::string_view kMagic = "qxcourse";
inline constexpr int kVersion = 1;
inline constexpr size_t kMaxSteps = 16;    // what the menu's list shows at most, with room
inline constexpr size_t kMaxField = 200;   // bytes of one field
inline constexpr size_t kMaxCommand = 200; // a command, with room for the hand-back tail
inline constexpr int kLearnedTurns = 3;    // clean answers in a row that make an item learned

enum class GoalKind { reach, each, learned, speed, book };

struct Goal {
    GoalKind kind = GoalKind::reach;
    std::string program;            // the lesson whose record the rule reads
    std::string noun;               // reach, each: what the units are called on screen
    std::vector<std::string> units; // reach: the units in order
    int right = 0, window = 0;      // each: R of the last W answers
    int count = 0;                  // each: units; learned: items; speed: runs
    double speed = 0;               // speed: characters a minute
    int accuracy = 0;               // speed: percent right
    int seconds = 0;                // speed: a run's least length
    int most = 0;                   // book: characters left at most
    std::string text;               // speed (optional), book: the practice text's file name
};

struct Step {
    std::string name, title, purpose, command, goalText, rule;
    Goal goal;
};

struct Course {
    std::string intro;
    std::vector<Step> steps;
};

namespace detail {

inline std::vector<std::string> Split(std::string_view text, char by) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = text.find(by, start);
        parts.emplace_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            return parts;
        start = end + 1;
    }
}

// A whole number from low to high, every character a digit.
inline bool Number(const std::string &word, int low, int high, int *value) {
    if (word.empty() || word.size() > 6)
        return false;
    int n = 0;
    for (const char c : word) {
        if (c < '0' || c > '9')
            return false;
        n = n * 10 + (c - '0');
    }
    if (n < low || n > high)
        return false;
    *value = n;
    return true;
}

inline bool ProgramWord(const std::string &word) {
    if (word.empty() || word.size() > 32)
        return false;
    for (const char c : word)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            return false;
    return true;
}

} // namespace detail

// The rule's goal, or nothing with *error saying what is wrong with it.
inline std::optional<Goal> ParseGoal(std::string_view rule, std::string *error) {
    const std::vector<std::string> w = detail::Split(rule, ' ');
    const auto bad = [&](const std::string &why) -> std::optional<Goal> {
        if (error != nullptr)
            *error = why;
        return std::nullopt;
    };
    for (const std::string &word : w)
        if (word.empty())
            return bad("the rule's words are separated by single blanks");
    if (w.size() < 2)
        return bad("a rule is a kind and a program, then its figures");
    Goal goal;
    goal.program = w[1];
    if (!detail::ProgramWord(goal.program))
        return bad("'" + w[1] + "' is not a program's name");
    const std::string &kind = w[0];
    if (kind == "reach") {
        goal.kind = GoalKind::reach;
        if (w.size() < 4)
            return bad("reach needs a noun and at least one unit");
        goal.noun = w[2];
        goal.units.assign(w.begin() + 3, w.end());
        return goal;
    }
    if (kind == "each") {
        goal.kind = GoalKind::each;
        if (w.size() != 5)
            return bad("each needs a noun, R/W and a count");
        goal.noun = w[2];
        const std::vector<std::string> rw = detail::Split(w[3], '/');
        if (rw.size() != 2 || !detail::Number(rw[1], 1, 100, &goal.window) ||
            !detail::Number(rw[0], 1, goal.window, &goal.right))
            return bad("'" + w[3] + "' is not R/W with 1 <= R <= W <= 100");
        if (!detail::Number(w[4], 1, 1000, &goal.count))
            return bad("each's count is not 1 to 1000");
        return goal;
    }
    if (kind == "learned") {
        goal.kind = GoalKind::learned;
        if (w.size() != 3 || !detail::Number(w[2], 1, 100000, &goal.count))
            return bad("learned needs one count, 1 to 100000");
        return goal;
    }
    if (kind == "speed") {
        goal.kind = GoalKind::speed;
        int cpm = 0;
        if (w.size() != 6 && w.size() != 7)
            return bad("speed needs CPM ACC SECONDS RUNS and may name a text");
        if (!detail::Number(w[2], 1, 1000, &cpm))
            return bad("speed's characters a minute are not 1 to 1000");
        if (!detail::Number(w[3], 1, 100, &goal.accuracy))
            return bad("speed's accuracy is not 1 to 100 percent");
        if (!detail::Number(w[4], 0, 36000, &goal.seconds))
            return bad("speed's seconds are not 0 to 36000");
        if (!detail::Number(w[5], 1, 1000, &goal.count))
            return bad("speed's runs are not 1 to 1000");
        goal.speed = cpm;
        if (w.size() == 7)
            goal.text = w[6];
        return goal;
    }
    if (kind == "book") {
        goal.kind = GoalKind::book;
        if (w.size() != 4 || !detail::Number(w[2], 0, 100000, &goal.most))
            return bad("book needs the most characters left and the practice text");
        goal.text = w[3];
        return goal;
    }
    return bad("'" + kind + "' is no kind of rule (reach, each, learned, speed, book)");
}

// The first word of a command: the program it starts.
inline std::string CommandProgram(std::string_view command) {
    return std::string(command.substr(0, command.find(' ')));
}

// The whole compiled file, or nothing with *error naming the line and what is wrong.
inline std::optional<Course> ParseCourse(std::string_view file, std::string *error) {
    const auto bad = [&](size_t line, const std::string &why) -> std::optional<Course> {
        if (error != nullptr)
            *error = "line " + std::to_string(line) + ": " + why;
        return std::nullopt;
    };
    if (file.empty() || file.back() != '\n')
        return bad(0, "the file does not end in a line end (cut short?)");
    file.remove_suffix(1);
    const std::vector<std::string> lines = detail::Split(file, '\n');
    if (lines.front() != std::string(kMagic) + "\t" + std::to_string(kVersion))
        return bad(1, "not a course file of version 1");
    Course course;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> f = detail::Split(lines[i], '\t');
        for (const std::string &field : f)
            if (field.size() > kMaxField)
                return bad(i + 1, "a field is longer than " + std::to_string(kMaxField) + " bytes");
        if (f[0] == "intro" && f.size() == 2) {
            course.intro = f[1];
            continue;
        }
        if (f[0] != "step" || f.size() != 7)
            return bad(i + 1, "neither an intro line nor a step line of six fields");
        Step step{f[1], f[2], f[3], f[4], f[5], f[6], {}};
        if (!detail::ProgramWord(step.name))
            return bad(i + 1, "'" + step.name + "' is not a step's name");
        for (const Step &earlier : course.steps)
            if (earlier.name == step.name)
                return bad(i + 1, "a second step named '" + step.name + "'");
        if (step.title.empty() || step.command.empty() || step.command.size() > kMaxCommand)
            return bad(i + 1, "a step needs a title and a command of at most " +
                                  std::to_string(kMaxCommand) + " bytes");
        std::string why;
        const std::optional<Goal> goal = ParseGoal(step.rule, &why);
        if (!goal)
            return bad(i + 1, why);
        step.goal = *goal;
        course.steps.push_back(std::move(step));
        if (course.steps.size() > kMaxSteps)
            return bad(i + 1, "more than " + std::to_string(kMaxSteps) + " steps");
    }
    if (course.steps.empty())
        return bad(lines.size(), "a course of no step");
    return course;
}

// The compiled file of a course: what ParseCourse reads back.
inline std::string FormatCourse(const Course &course) {
    std::string out = std::string(kMagic) + "\t" + std::to_string(kVersion) + "\n";
    if (!course.intro.empty())
        out += "intro\t" + course.intro + "\n";
    for (const Step &s : course.steps)
        out += "step\t" + s.name + "\t" + s.title + "\t" + s.purpose + "\t" + s.command + "\t" +
               s.goalText + "\t" + s.rule + "\n";
    return out;
}

} // namespace course_format
