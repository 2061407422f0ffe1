/*
 * course_menu.cpp - the course in the lesson menu: the steps listed in the lessons entry with
 * where the learner stands in each, the step to open on, and the line a new learner is shown.
 */
#include "course_menu.h"

#include "learner.h"
#include "learner_figures.h"

#include <cstdio>
#include <cstring>

static course_format::Course course;   // the pack's course; no steps when it has none
static std::vector<std::string> lines; // the list's labels of the steps
static size_t nextStep;                // the learner's next step
static BOOL newLearner;                // the record holds no run yet

// Pads a Big5 title with blanks to columns half-width columns.
static std::string Padded(const std::string &text, size_t columns) {
    std::string out = text;
    while (out.size() < columns)
        out += ' ';
    return out;
}

std::vector<std::string> CourseMenuLines(const course_format::Course &steps,
                                         const std::vector<LearnerStanding> &standings,
                                         int offset) {
    std::vector<std::string> out;
    const size_t next = LearnerNextStep(standings);
    for (size_t i = 0; i < steps.steps.size() && i < standings.size(); ++i) {
        const LearnerStanding &s = standings[i];
        const bool done = s.state == LearnerStepState::done;
        char number[8];
        std::snprintf(number, sizeof number, "%2u ", static_cast<unsigned>(i + 1));
        // The marks stand in the last column: their glyphs' widths differ from font to font.
        std::string line = number + Padded(steps.steps[i].title, 16) + "  ";
        if (done)
            line += "√ 完成 " + LearnerShortDate(s.done, offset);
        else if (i == next)
            line += "→ " + (s.state == LearnerStepState::underWay ? s.progress : "下一步");
        else if (s.state == LearnerStepState::underWay)
            line += s.progress;
        if (!done && i > next)
            line += s.state == LearnerStepState::underWay ? "（之後再學）" : "之後再學";
        out.push_back(std::move(line));
    }
    return out;
}

BOOL LoadCourseMenu(LPCSTR configPath) {
    char file[100] = "";
    if (configPath[0] != '\0')
        GetPrivateProfileStringA("MAIN", "CourseFile", "", file, sizeof file, configPath);
    course = {};
    if (file[0] != '\0') {
        std::string why;
        course = LearnerReadCourse(file, &why);
        if (course.steps.empty())
            std::fprintf(stderr, "tutor: %s: %s; the lessons entry lists the menu file's items\n",
                         file, why.c_str());
    }
    RefreshCourseMenu();
    return !course.steps.empty();
}

void RefreshCourseMenu(void) {
    lines.clear();
    nextStep = 0;
    if (course.steps.empty())
        return;
    const std::string path = LearnerHistoryPath();
    const LearnerCourseHistory history =
        path.empty() ? LearnerCourseHistory{} : LearnerReadForCourse(path, course);
    const std::vector<LearnerStanding> standings = LearnerStandings(course, history);
    lines = CourseMenuLines(course, standings, LearnerUtcOffset(LearnerNow()));
    nextStep = LearnerNextStep(standings);
    newLearner = history.runs.empty();
}

BOOL HasCourse(void) {
    return !course.steps.empty();
}

UINT CourseStepCount(void) {
    return static_cast<UINT>(lines.size());
}

BOOL CourseStep(UINT step, LPCSTR *label, LPCSTR *command) {
    if (step >= lines.size())
        return FALSE;
    *label = lines[step].c_str();
    *command = course.steps[step].command.c_str();
    return TRUE;
}

UINT CourseNextStep(void) {
    return static_cast<UINT>(nextStep);
}

LPCSTR CourseStepPurpose(UINT step) {
    static std::string line;
    line = step < course.steps.size() ? course.steps[step].title + "：" + course.steps[step].purpose
                                      : std::string();
    return line.c_str();
}

LPCSTR CourseIntro(void) {
    return newLearner && !course.intro.empty() ? course.intro.c_str() : nullptr;
}
