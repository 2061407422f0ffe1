// export.cpp - the history written as CSV for a teacher's spreadsheet.

#include "learner_export.h"
#include "learner_text.h"
#include "replace_file.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

namespace {

// A field as CSV holds it: quoted, with its quotes doubled, when it holds a separator.
std::string Field(const std::string &utf8) {
    if (utf8.find_first_of(",\"\r\n") == std::string::npos)
        return utf8;
    std::string quoted = "\"";
    for (const char c : utf8) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string LocalTime(std::int64_t when, int offset) {
    std::string iso = LearnerFormatTime(when + offset); // "2025-03-01T06:05:09Z"
    if (iso.size() >= 19)
        iso = iso.substr(0, 10) + ' ' + iso.substr(11, 8);
    return iso;
}

} // namespace

std::string LearnerCsv(const LearnerHistory &history, int offset) {
    // A run's misses share its time and program.
    std::map<std::pair<std::int64_t, std::string>, std::string> missed;
    for (const LearnerMiss &miss : history.misses)
        missed[{miss.when, miss.program}] += miss.due;
    std::vector<const LearnerRun *> runs;
    for (const LearnerRun &run : history.runs)
        runs.push_back(&run);
    std::stable_sort(runs.begin(), runs.end(),
                     [](const LearnerRun *a, const LearnerRun *b) { return a->when < b->when; });

    std::string csv = "\xEF\xBB\xBF";
    csv += LearnerBig5ToUtf8("時間,課程,練習檔,秒數,正確字數,錯字數,速度（字/分）,正確率（%）,"
                             "打錯的字,資料套件");
    csv += "\r\n";
    char number[64];
    for (const LearnerRun *run : runs) {
        const int typed = run->right + run->misses;
        const double accuracy = typed == 0 ? 0.0 : 100.0 * run->right / typed;
        csv += LocalTime(run->when, offset) + ',' + Field(LearnerBig5ToUtf8(run->program)) + ',' +
               Field(LearnerBig5ToUtf8(run->text)) + ',';
        std::snprintf(number, sizeof number, "%d,%d,%d,%.1f,%.1f,", run->seconds, run->right,
                      run->misses, run->speed, accuracy);
        csv += number;
        const auto found = missed.find({run->when, run->program});
        csv += Field(found == missed.end() ? std::string() : LearnerBig5ToUtf8(found->second));
        csv += ',' + Field(LearnerBig5ToUtf8(run->pack)) + "\r\n";
    }
    return csv;
}

BOOL LearnerWriteCsv(const std::string &path, const LearnerHistory &history, int offset) {
    const std::string csv = LearnerCsv(history, offset);
    return LearnerReplaceFile(path, csv);
}
