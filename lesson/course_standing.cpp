// course_standing.cpp - the course line of a lesson's end.

#include "course_standing.h"

#include "character_numbering.h"
#include "lesson_settings.h"

#include <algorithm>

namespace {

namespace cf = course_format;

// The file name after any folders, Big5 trail bytes never taken for a separator.
std::string FileName(LPCSTR path) {
    const char *start = path;
    for (const char *p = path; *p != '\0'; ++p) {
        if (qxnumbering::IsLeadByte(static_cast<unsigned char>(*p)) && p[1] != '\0')
            ++p;
        else if (*p == '/' || *p == '\\')
            start = p + 1;
    }
    return start;
}

bool SameName(const std::string &a, const std::string &b) {
    const auto up = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return up(x) == up(y); });
}

LearnerCourseHistory ReadHistory(const course_format::Course &course) {
    const std::string path = LearnerHistoryPath();
    return path.empty() ? LearnerCourseHistory{} : LearnerReadForCourse(path, course);
}

} // namespace

int LessonCourseStep(const cf::Course &course, const std::vector<LearnerStanding> &standings,
                     LPCSTR program, LPCSTR textName) {
    const std::string name = textName != nullptr ? FileName(textName) : std::string();
    // A step naming the text first; else a step of the program that names no other step's text.
    const auto belongs = [&](const cf::Goal &goal) {
        if (goal.program != program)
            return false;
        if (!goal.text.empty())
            return SameName(goal.text, name);
        for (const cf::Step &other : course.steps)
            if (other.goal.program == program && !other.goal.text.empty() &&
                SameName(other.goal.text, name))
                return false;
        return true;
    };
    int last = -1;
    for (size_t i = 0; i < course.steps.size() && i < standings.size(); ++i) {
        if (!belongs(course.steps[i].goal))
            continue;
        if (standings[i].state != LearnerStepState::done)
            return static_cast<int>(i);
        last = static_cast<int>(i);
    }
    return last;
}

LessonCourse LessonCourseBefore(LPCSTR program, LPCSTR textName) {
    LessonCourse before;
    char ini[MAX_PATH + 16];
    char file[100] = "";
    if (LessonConfigPath(ini, sizeof ini))
        GetPrivateProfileStringA("MAIN", "CourseFile", "", file, sizeof file, ini);
    if (file[0] == '\0')
        return before;
    before.course = LearnerReadCourse(file, nullptr);
    const std::vector<LearnerStanding> standings =
        LearnerStandings(before.course, ReadHistory(before.course));
    before.step = LessonCourseStep(before.course, standings, program, textName);
    before.doneBefore = before.step >= 0 &&
                        standings[static_cast<size_t>(before.step)].state == LearnerStepState::done;
    return before;
}

std::string LessonCourseLine(const LessonCourse &before,
                             const std::vector<LearnerStanding> &after) {
    if (before.step < 0 || static_cast<size_t>(before.step) >= after.size())
        return {};
    const cf::Step &step = before.course.steps[static_cast<size_t>(before.step)];
    const LearnerStanding &now = after[static_cast<size_t>(before.step)];
    const size_t next = LearnerNextStep(after);
    const bool allDone = after[next].state == LearnerStepState::done;
    const std::string whatNext =
        allDone ? std::string("整個課程都完成了！") : "下一步：" + before.course.steps[next].title;
    if (now.state != LearnerStepState::done)
        return "本步目標：" + step.goalText +
               (now.progress.empty() ? std::string() : "（" + now.progress + "）");
    if (!before.doneBefore)
        return "達成目標：" + step.goalText + "！" + whatNext;
    return "這一步已完成。" + whatNext;
}

std::string LessonCourseLineNow(const LessonCourse &before) {
    if (before.step < 0)
        return {};
    return LessonCourseLine(before, LearnerStandings(before.course, ReadHistory(before.course)));
}
