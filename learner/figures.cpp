// figures.cpp - what the progress window shows, computed from the history.

#include "book_builder.h"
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

LearnerRunFigures FiguresOf(const LearnerRun &run) {
    return {run.when, run.seconds, run.right, run.misses, run.speed};
}

// The week's Monday 00:00, local time, as UTC seconds.
std::int64_t WeekStart(std::int64_t now, int offset) {
    const std::int64_t today = LocalDayStart(now, offset);
    // 1970-01-01 was a Thursday: days since then plus 3, modulo 7, count from Monday.
    std::int64_t weekday = ((today + offset) / 86400 + 3) % 7;
    if (weekday < 0)
        weekday += 7;
    return today - weekday * 86400;
}

void AddToWeek(const LearnerRunFigures &run, std::int64_t monday, std::int64_t now,
               LearnerWeek *week, long long *seconds) {
    if (run.when < monday || run.when > now)
        return;
    ++week->runs;
    *seconds += run.seconds;
}

void Tally(LearnerMissTallies &missed, const std::string &due, std::int64_t when) {
    LearnerMissTally &t = missed[due];
    ++t.count;
    t.last = std::max(t.last, when);
}

// A program's speed series built as its runs come in time order: a point a run while there
// are at most dayAbove of them, then a point a local day. A run earlier than the one before it
// marks the feed unordered; the caller then sorts.
class SeriesBuilder {
  public:
    SeriesBuilder(int offset, size_t dayAbove) : offset_(offset), dayAbove_(dayAbove) {}

    void Add(const LearnerRunFigures &run) {
        if (count_ > 0 && run.when < lastWhen_)
            ordered_ = false;
        lastWhen_ = run.when;
        ++count_;
        if (count_ <= dayAbove_) {
            first_.push_back(run);
            return;
        }
        if (!first_.empty()) { // one run too many: the runs so far go into their days
            for (const LearnerRunFigures &earlier : first_)
                Pool(earlier);
            first_.clear();
            first_.shrink_to_fit();
        }
        Pool(run);
    }
    bool ordered() const { return ordered_; }

    std::vector<LearnerPoint> Points() const {
        if (count_ > dayAbove_)
            return days_;
        std::vector<LearnerPoint> points;
        for (const LearnerRunFigures &run : first_)
            points.push_back({run.when, run.speed, Accuracy(run.right, run.misses), 1});
        return points;
    }

  private:
    // By day: the day's characters over its seconds, so a long run weighs more than a short one.
    void Pool(const LearnerRunFigures &run) {
        const std::int64_t day = LocalDayStart(run.when, offset_);
        if (days_.empty() || days_.back().when != day) {
            days_.push_back({day, 0, 0, 0});
            right_ = misses_ = seconds_ = 0;
        }
        LearnerPoint &point = days_.back();
        right_ += run.right;
        misses_ += run.misses;
        seconds_ += run.seconds;
        ++point.runs;
        point.speed = seconds_ == 0
                          ? 0.0
                          : static_cast<double>(right_) * 60.0 / static_cast<double>(seconds_);
        point.accuracy = Accuracy(right_, misses_);
    }

    int offset_;
    size_t dayAbove_;
    size_t count_ = 0;
    std::int64_t lastWhen_ = 0;
    bool ordered_ = true;
    std::vector<LearnerRunFigures> first_; // while there are at most dayAbove runs
    std::vector<LearnerPoint> days_;
    long long right_ = 0, misses_ = 0, seconds_ = 0; // of the last day
};

std::vector<LearnerPoint> SeriesOf(std::vector<LearnerRunFigures> runs, int offset,
                                   size_t dayAbove) {
    std::stable_sort(
        runs.begin(), runs.end(),
        [](const LearnerRunFigures &a, const LearnerRunFigures &b) { return a.when < b.when; });
    SeriesBuilder series(offset, dayAbove);
    for (const LearnerRunFigures &run : runs)
        series.Add(run);
    return series.Points();
}

} // namespace

std::vector<LearnerPoint> LearnerSpeedSeries(const LearnerHistory &history,
                                             std::string_view program, int offset,
                                             size_t dayAbove) {
    SeriesBuilder series(offset, dayAbove);
    for (const LearnerRun &run : history.runs)
        if (run.program == program)
            series.Add(FiguresOf(run));
    if (series.ordered())
        return series.Points();
    std::vector<LearnerRunFigures> runs;
    for (const LearnerRun &run : history.runs)
        if (run.program == program)
            runs.push_back(FiguresOf(run));
    return SeriesOf(std::move(runs), offset, dayAbove);
}

LearnerWeek LearnerThisWeek(const LearnerHistory &history, std::int64_t now, int offset) {
    const std::int64_t monday = WeekStart(now, offset);
    LearnerWeek week;
    long long seconds = 0;
    for (const LearnerRun &run : history.runs)
        AddToWeek(FiguresOf(run), monday, now, &week, &seconds);
    week.minutes = static_cast<int>(seconds / 60);
    return week;
}

std::vector<LearnerMissCount> LearnerMostMissed(const LearnerMissTallies &missed, size_t n) {
    std::vector<std::pair<std::string, LearnerMissTally>> all(missed.begin(), missed.end());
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

std::vector<LearnerMissCount> LearnerMostMissed(const LearnerHistory &history, size_t n) {
    LearnerMissTallies missed;
    for (const LearnerMiss &miss : history.misses)
        Tally(missed, miss.due, miss.when);
    return LearnerMostMissed(missed, n);
}

LearnerHeat LearnerKeyHeat(const LearnerMissTallies &missed,
                           const std::function<std::string(const std::string &)> &keysOf) {
    LearnerHeat heat{};
    for (const auto &[character, tally] : missed) {
        for (const char key : keysOf(character)) {
            const char lower = key >= 'A' && key <= 'Z' ? static_cast<char>(key - 'A' + 'a') : key;
            if (lower >= 'a' && lower <= 'z')
                heat[static_cast<size_t>(lower - 'a')] += tally.count;
        }
    }
    return heat;
}

LearnerHeat LearnerKeyHeat(const LearnerHistory &history,
                           const std::function<std::string(const std::string &)> &keysOf) {
    LearnerMissTallies missed;
    for (const LearnerMiss &miss : history.misses)
        Tally(missed, miss.due, miss.when);
    return LearnerKeyHeat(missed, keysOf);
}

LearnerDigest LearnerReadDigest(const std::string &path, std::int64_t now, int offset,
                                size_t dayAbove) {
    LearnerDigest digest;
    BookBuilder book;
    std::map<std::string, SeriesBuilder> series;
    const std::int64_t monday = WeekStart(now, offset);
    long long weekSeconds = 0;
    LearnerSink sink;
    // The last program's series is kept at hand: a history's runs come mostly from one lesson.
    const std::string *lastProgram = nullptr;
    SeriesBuilder *lastSeries = nullptr;
    sink.run = [&](LearnerRun &&run) {
        if (lastProgram == nullptr || *lastProgram != run.program) {
            const auto at = series.try_emplace(run.program, offset, dayAbove).first;
            lastProgram = &at->first;
            lastSeries = &at->second;
        }
        const LearnerRunFigures figures = FiguresOf(run);
        lastSeries->Add(figures);
        AddToWeek(figures, monday, now, &digest.week, &weekSeconds);
        digest.anyRun = true;
    };
    sink.miss = [&](LearnerMiss &&miss) {
        Tally(digest.missed, miss.due, miss.when);
        book.Miss(miss.when, miss.due);
    };
    sink.clean = [&](LearnerClean &&clean) { book.Clean(clean.when, clean.characters); };
    sink.figuresOnly = true;
    digest.counts = LearnerScan(path, sink);
    if (digest.counts.readFailed) {
        const LearnerHistory counts = digest.counts;
        digest = LearnerDigest{};
        digest.counts = counts;
        return digest;
    }
    digest.week.minutes = static_cast<int>(weekSeconds / 60);
    digest.book = book.ordered() ? book.Weakest() : LearnerReadErrorBook(path);
    for (auto &[program, builder] : series) {
        if (builder.ordered()) {
            digest.series[program] = builder.Points();
            continue;
        }
        // A lesson whose runs go back in time somewhere (a clock set back): its runs read again
        // and put in order.
        std::vector<LearnerRunFigures> runs;
        LearnerSink again;
        const std::string &lesson = program; // a structured binding cannot be captured
        again.run = [&runs, &lesson](LearnerRun &&run) {
            if (run.program == lesson)
                runs.push_back(FiguresOf(run));
        };
        again.figuresOnly = true;
        LearnerScan(path, again);
        digest.series[program] = SeriesOf(std::move(runs), offset, dayAbove);
    }
    return digest;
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
