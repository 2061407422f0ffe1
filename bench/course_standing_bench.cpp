// course_standing_bench.cpp - where a learner stands in the course, as the menu and every
// lesson's end work it out: the history streamed for what the course's rules read, then every
// step's standing. On a learner of 100,000 drill runs and 1,000 runs of the root-key lesson (60
// answers each), over the default pack's course.

#include "learner_course.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

std::string LongHistory() {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / "qxbench-course-history.txt";
    if (std::filesystem::exists(path))
        return path.string();
    LearnerEntries block;
    const auto flush = [&] {
        LearnerAppend(path.string(), block);
        block = LearnerEntries{};
    };
    std::int64_t when = 1700000000;
    for (int i = 0; i < 100000; ++i) {
        when += 600;
        block.runs.push_back({when, "drill", "W2000.TXT", 300, 120, 3, 24.0, "default"});
        block.misses.push_back({when, "drill", "\xA4\x40", "x", 900});
        if (i % 100 == 0) {
            block.runs.push_back({when, "keys", "\xAD\xF5\xB2\x7A", 60, 58, 2, 58.0, "default"});
            for (int a = 0; a < 60; ++a)
                block.answers.push_back(
                    {when, "keys", std::to_string(a % 7 + 1), "A", "A", true, 600, 0});
        }
        if (block.runs.size() >= 5000)
            flush();
    }
    flush();
    return path.string();
}

void BM_CourseStandings(benchmark::State &state) {
    std::string why;
    const course_format::Course course = LearnerReadCourse(QX_PACKAGE_DIR "/COURSE.DAT", &why);
    if (course.steps.empty()) {
        state.SkipWithError(("no course: " + why).c_str());
        return;
    }
    const std::string path = LongHistory();
    for (auto _ : state) {
        const std::vector<LearnerStanding> standings =
            LearnerStandings(course, LearnerReadForCourse(path, course));
        benchmark::DoNotOptimize(standings.data());
    }
}
BENCHMARK(BM_CourseStandings)->Unit(benchmark::kMillisecond);

} // namespace
