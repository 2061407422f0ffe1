// figures.cpp - what the progress window shows, computed from the history.

#include "learner_figures.h"
#include "replace_file.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <unordered_map>

namespace {

std::int64_t LocalDayStart(std::int64_t when, int offset) {
    const std::int64_t local = when + offset;
    std::int64_t day = local / 86400;
    if (local % 86400 < 0)
        --day;
    return day * 86400 - offset;
}

double Accuracy(long long right, long long misses) {
    const long long typed = right + misses;
    return typed == 0 ? 0.0 : 100.0 * static_cast<double>(right) / static_cast<double>(typed);
}

} // namespace

std::vector<LearnerPoint> LearnerSpeedSeries(const LearnerHistory &history,
                                             std::string_view program, int offset,
                                             size_t dayAbove) {
    std::vector<const LearnerRun *> runs;
    for (const LearnerRun &run : history.runs)
        if (run.program == program)
            runs.push_back(&run);
    std::stable_sort(runs.begin(), runs.end(),
                     [](const LearnerRun *a, const LearnerRun *b) { return a->when < b->when; });
    std::vector<LearnerPoint> points;
    if (runs.size() <= dayAbove) {
        for (const LearnerRun *run : runs)
            points.push_back({run->when, run->speed, Accuracy(run->right, run->misses), 1});
        return points;
    }
    // By day: the day's characters over its seconds, so a long run weighs more than a short one.
    long long right = 0, misses = 0, seconds = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const std::int64_t day = LocalDayStart(runs[i]->when, offset);
        if (points.empty() || points.back().when != day) {
            points.push_back({day, 0, 0, 0});
            right = misses = seconds = 0;
        }
        LearnerPoint &point = points.back();
        right += runs[i]->right;
        misses += runs[i]->misses;
        seconds += runs[i]->seconds;
        ++point.runs;
        point.speed =
            seconds == 0 ? 0.0 : static_cast<double>(right) * 60.0 / static_cast<double>(seconds);
        point.accuracy = Accuracy(right, misses);
    }
    return points;
}

LearnerWeek LearnerThisWeek(const LearnerHistory &history, std::int64_t now, int offset) {
    const std::int64_t today = LocalDayStart(now, offset);
    // 1970-01-01 was a Thursday: days since then plus 3, modulo 7, count from Monday.
    std::int64_t weekday = ((today + offset) / 86400 + 3) % 7;
    if (weekday < 0)
        weekday += 7;
    const std::int64_t monday = today - weekday * 86400;
    LearnerWeek week;
    long long seconds = 0;
    for (const LearnerRun &run : history.runs) {
        if (run.when < monday || run.when > now)
            continue;
        ++week.runs;
        seconds += run.seconds;
    }
    week.minutes = static_cast<int>(seconds / 60);
    return week;
}

std::vector<LearnerMissCount> LearnerMostMissed(const LearnerHistory &history, size_t n) {
    struct Tally {
        int count = 0;
        std::int64_t last = 0;
    };
    std::unordered_map<std::string, Tally> tally;
    for (const LearnerMiss &miss : history.misses) {
        Tally &t = tally[miss.due];
        ++t.count;
        t.last = std::max(t.last, miss.when);
    }
    std::vector<std::pair<std::string, Tally>> all(tally.begin(), tally.end());
    std::sort(all.begin(), all.end(), [](const auto &a, const auto &b) {
        if (a.second.count != b.second.count)
            return a.second.count > b.second.count;
        if (a.second.last != b.second.last)
            return a.second.last > b.second.last;
        return a.first < b.first;
    });
    std::vector<LearnerMissCount> most;
    for (size_t i = 0; i < all.size() && i < n; ++i)
        most.push_back({all[i].first, all[i].second.count});
    return most;
}

LearnerHeat LearnerKeyHeat(const LearnerHistory &history,
                           const std::function<std::string(const std::string &)> &keysOf) {
    LearnerHeat heat{};
    std::unordered_map<std::string, std::string> keys; // each character looked up once
    for (const LearnerMiss &miss : history.misses) {
        auto found = keys.find(miss.due);
        if (found == keys.end())
            found = keys.emplace(miss.due, keysOf(miss.due)).first;
        for (const char key : found->second) {
            const char lower = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
            if (lower >= 'a' && lower <= 'z')
                ++heat[static_cast<size_t>(lower - 'a')];
        }
    }
    return heat;
}

BOOL LearnerWriteBookText(const std::string &path, const std::vector<LearnerBookEntry> &book,
                          std::string_view known, int repeat) {
    if (book.empty())
        return FALSE;
    std::vector<std::string> fillers;
    for (std::string &character : LearnerCharacters(known))
        if (character.size() == 2) // the drill takes double-byte characters only
            fillers.push_back(std::move(character));
    std::string text;
    size_t next = 0;
    int onLine = 0;
    for (const LearnerBookEntry &entry : book) {
        if (entry.character.size() != 2)
            continue;
        for (int k = 0; k < repeat; ++k) {
            text += entry.character;
            if (!fillers.empty())
                text += fillers[next++ % fillers.size()];
            if (++onLine == 10) {
                text += "\r\n";
                onLine = 0;
            }
        }
    }
    if (text.empty())
        return FALSE;
    return LearnerReplaceFile(path, text);
}

int LearnerUtcOffset(std::int64_t when) {
    const auto t = static_cast<std::time_t>(when);
    std::tm local{};
    std::tm utc{};
#ifdef _WIN32
    localtime_s(&local, &t);
    gmtime_s(&utc, &t);
#else
    localtime_r(&t, &local);
    gmtime_r(&t, &utc);
#endif
    // The same instant as two calendar times: their distance is the offset.
    const int days = local.tm_yday - utc.tm_yday;
    const int dayShift = local.tm_year != utc.tm_year ? (local.tm_year > utc.tm_year ? 1 : -1)
                                                      : (days > 1    ? -1
                                                         : days < -1 ? 1
                                                                     : days);
    return dayShift * 86400 + (local.tm_hour - utc.tm_hour) * 3600 +
           (local.tm_min - utc.tm_min) * 60;
}
