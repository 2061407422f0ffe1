// guide_course.cpp - the course's steps and goals written into the help pages.

#include "guide_course.h"

#include <cstdio>

namespace {

namespace cf = course_format;

LPCSTR Keep(GuidePages *pages, std::string text) {
    pages->added.push_back(std::move(text));
    return pages->added.back().c_str();
}

// The page a step belongs to: the program its command starts ("record -book" the record's).
bool PageOfStep(const GuidePage &page, const cf::Step &step) {
    return cf::CommandProgram(step.command) == page.name;
}

} // namespace

void AddCourseToPages(const cf::Course &course, GuidePages *pages) {
    for (GuidePage &page : pages->pages) {
        const bool coursePage = std::string(page.name) == "course";
        for (size_t i = 0; i < course.steps.size(); ++i) {
            const cf::Step &step = course.steps[i];
            if (!coursePage && !PageOfStep(page, step))
                continue;
            char number[16];
            std::snprintf(number, sizeof number, "第 %u 步", static_cast<unsigned>(i + 1));
            page.lines.push_back({LineKind::key, Keep(pages, number),
                                  Keep(pages, step.title + "：" + step.goalText)});
        }
    }
}
