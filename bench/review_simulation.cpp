// review_simulation - simulated learners practising the decomposition lesson for months under
// three schedules: the lesson's positional queue (split_queue's own code), a Leitner box
// schedule, and the learner library's schedule (its replay model and its next-item calls).
//
// The learners remember by a model of their own, independent of the schedule's: ACT-R's
// activation with spacing (Pavlik & Anderson 2005, Cognitive Science 29, 559-586). An item
// presented at psychological times t1..tn has activation m = ln sum (t - ti)^-di + beta, each
// presentation decaying at di = c e^(m at its presentation) + a, and is recalled with
// p = 1 / (1 + e^((tau - m) / s)). Between sittings psychological time runs h times as fast.
// Each learner draws c, a, tau, h, a learner and per-item beta and how often a day is missed.
//
// A simulated day: a sitting of 15 minutes at about 20:00, unless the learner misses the day.
// An answer takes 2.5 s plus the latency 1.2 e^-m s when recalled, 9 s through the help box
// when not, and the lesson's pause of 0.35 s; every answer is also a presentation. Figures:
//   minutes  practice minutes until the 500 most used characters are recalled at 90 % on
//            average, measured at the start of a day (after the night);
//   pause    mean recall of the 200 most used after 60 days of the course and 14 days away;
//   met      characters asked at least once in those 60 days.
//
// Usage: review_simulation [--learners N] [--days D] [--threads T] [--target PERCENT]
//                          [--own-pace 0|1]

#include "learner_memory.h"
#include "split_config.h"
#include "split_queue.h"

#include "qxshare.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr double kSitting = 15 * 60.0; // seconds of practice on a day practised
constexpr int kGoalItems = 500;
constexpr int kPauseItems = 200;
constexpr int kPauseAfterDays = 60;
constexpr int kPauseDays = 14;
constexpr int kRunLength = 30;              // split's Characters: answers in a run
constexpr int kNewAtOnce = 3;               // split's NewChars
constexpr double kLessonPause = 0.35;       // split shows a character done this long
constexpr std::int64_t kStart = 1735675200; // 2025-01-01 00:00 UTC: the course's first day
constexpr std::int64_t kDay = 86400;

// ---- the learner: ACT-R's activation with spacing ----

struct Trace {
    double at;    // psychological time of the presentation
    double decay; // its decay rate
};

struct Learner {
    double c, a, tau, s, h;
    std::vector<double> beta;               // per item, the learner's own added
    std::vector<std::vector<Trace>> traces; // per item
    double psi = 0;                         // psychological clock, seconds
    double practiseChance = 0.8;            // of a day not missed
    std::mt19937_64 random;

    double Activation(size_t item, double at) const {
        const std::vector<Trace> &ts = traces[item];
        if (ts.empty())
            return -std::numeric_limits<double>::infinity();
        double sum = 0;
        for (const Trace &t : ts)
            sum += std::pow(std::max(at - t.at, 1.0), -t.decay);
        return std::log(sum) + beta[item];
    }
    double Recall(double m) const { return 1.0 / (1.0 + std::exp((tau - m) / s)); }
    void Present(size_t item, double m) {
        const double decay = std::isinf(m) ? a : c * std::exp(m) + a;
        traces[item].push_back(Trace{psi, decay});
    }
};

Learner DrawLearner(unsigned seed, size_t items) {
    std::mt19937_64 random(seed);
    std::normal_distribution<double> normal(0.0, 1.0);
    Learner l;
    // Pavlik & Anderson's fitted values: c 0.217, a 0.177, tau -0.704, s 0.255, h 0.025.
    l.c = 0.217 * std::exp(0.2 * normal(random));
    l.a = 0.177 * std::exp(0.2 * normal(random));
    l.tau = -0.704 + 0.1 * normal(random);
    l.s = 0.255;
    l.h = 0.025 * std::exp(0.3 * normal(random));
    const double learnerBeta = 0.15 * normal(random);
    l.beta.resize(items);
    for (double &b : l.beta)
        b = learnerBeta + 0.25 * normal(random);
    l.traces.resize(items);
    l.practiseChance = std::uniform_real_distribution<double>(0.6, 0.95)(random);
    l.random.seed(seed * 7919u + 17u);
    return l;
}

// One answer: whether it was right and how long it took, the presentation made.
struct Outcome {
    bool right;
    double seconds;
};

Outcome Ask(Learner &l, size_t item) {
    const double m = l.Activation(item, l.psi);
    const bool right = std::uniform_real_distribution<double>(0, 1)(l.random) < l.Recall(m);
    const double seconds = right ? 2.5 + std::min(1.2 * std::exp(-m), 8.0) : 9.0;
    l.Present(item, m);
    return {right, seconds};
}

// ---- the schedules: each gives the next item and takes the outcome ----

struct Schedule {
    virtual ~Schedule() = default;
    virtual void BeginSitting(std::int64_t /*now*/) {}
    virtual size_t Next(std::int64_t now) = 0;
    virtual void Answered(size_t item, const Outcome &o, std::int64_t now) = 0;
    virtual void EndSitting(std::int64_t /*now*/) {}
};

// The decomposition lesson's queue, by its own functions.
struct PositionalQueue : Schedule {
    const std::vector<WORD> &source;
    SplitQueue queue;
    std::vector<size_t> indexOf; // by Big5 code
    explicit PositionalQueue(const std::vector<WORD> &s) : source(s), indexOf(65536, 0) {
        for (size_t i = 0; i < s.size(); ++i)
            indexOf[s[i]] = i;
    }
    size_t Next(std::int64_t) override { return indexOf[SplitFront(&queue, source, kNewAtOnce)]; }
    void Answered(size_t, const Outcome &o, std::int64_t) override {
        SplitMoveBack(&queue, source, kNewAtOnce,
                      o.right ? SplitOutcome::clean : SplitOutcome::missed);
    }
};

// Leitner's boxes: box k comes back after 2^(k-1) days, a right answer moves an item up a box,
// a wrong one back to the first and again after two others. New items, as many a day as the
// library's schedule allows itself, when nothing is due; then the lowest boxes ahead of time.
struct LeitnerBoxes : Schedule {
    static constexpr int kBoxes = 5;
    size_t items;
    std::vector<int> box;               // 0: not met yet
    std::vector<std::int64_t> lastSeen; // day index
    std::vector<int> askedAt;           // answer index in the sitting, -1 not asked
    std::vector<size_t> again;          // missed in this sitting, waiting
    std::vector<int> againAt;
    int answers = 0, newToday = 0, dayLimit;
    size_t nextNew = 0;
    std::int64_t today = 0;
    LeitnerBoxes(size_t n, int limit)
        : items(n), box(n, 0), lastSeen(n, 0), askedAt(n, -1), dayLimit(limit) {}
    void BeginSitting(std::int64_t now) override {
        today = (now - kStart) / kDay;
        std::fill(askedAt.begin(), askedAt.end(), -1);
        again.clear();
        againAt.clear();
        answers = newToday = 0;
    }
    bool Due(size_t i) const {
        return box[i] > 0 && today - lastSeen[i] >= (std::int64_t{1} << (box[i] - 1));
    }
    size_t Next(std::int64_t) override {
        for (size_t k = 0; k < again.size(); ++k)
            if (answers - againAt[k] > 2) {
                const size_t item = again[k];
                again.erase(again.begin() + static_cast<std::ptrdiff_t>(k));
                againAt.erase(againAt.begin() + static_cast<std::ptrdiff_t>(k));
                return item;
            }
        size_t best = items;
        for (size_t i = 0; i < nextNew; ++i)
            if (askedAt[i] < 0 && Due(i) && (best == items || box[i] < box[best]))
                best = i;
        if (best != items)
            return best;
        if (newToday < dayLimit && nextNew < items) {
            ++newToday;
            return nextNew++;
        }
        for (size_t i = 0; i < nextNew; ++i)
            if (askedAt[i] < 0 && (best == items || box[i] < box[best]))
                best = i;
        if (best != items)
            return best;
        // Everything met was asked in this sitting: the one asked longest ago.
        for (size_t i = 0; i < nextNew; ++i)
            if (best == items || askedAt[i] < askedAt[best])
                best = i;
        return best;
    }
    void Answered(size_t item, const Outcome &o, std::int64_t) override {
        box[item] = o.right ? std::min(box[item] + 1, kBoxes) : 1;
        lastSeen[item] = today;
        askedAt[item] = answers;
        if (!o.right) {
            again.push_back(item);
            againAt.push_back(answers);
        }
        ++answers;
    }
};

// The learner library's schedule: the plan, the session of a run, the book updated at each
// run's end, exactly as a lesson holds them.
struct LibrarySchedule : Schedule {
    LearnerMemoryBook book;
    LearnerPlan plan;
    LearnerSession session;
    std::vector<size_t> indexOf;
    std::int64_t lastNow = 0;
    LibrarySchedule(const std::vector<WORD> &source, double target, bool ownPace)
        : indexOf(65536, 0) {
        plan.target = target;
        plan.ownPace = ownPace;
        std::vector<std::string> order;
        for (size_t i = 0; i < source.size(); ++i) {
            order.push_back(
                {static_cast<char>(LOBYTE(source[i])), static_cast<char>(HIBYTE(source[i]))});
            indexOf[source[i]] = i;
        }
        LearnerSetOrder(&plan, std::move(order));
        plan.learningAtOnce = kNewAtOnce; // split takes its NewChars for it
        plan.dayAnswers = static_cast<int>(kSitting / 4.0);
    }
    static WORD Code(const std::string &name) {
        return static_cast<WORD>(static_cast<BYTE>(name[0]) | static_cast<BYTE>(name[1]) << 8);
    }
    size_t Next(std::int64_t now) override {
        return indexOf[Code(LearnerNextItem(book, plan, &session, now))];
    }
    void Answered(size_t item, const Outcome &o, std::int64_t now) override {
        LearnerAnswer a;
        a.right = o.right;
        a.expected = "ABC";
        a.hints = o.right ? 0 : 2;
        a.ms = static_cast<int>(o.seconds * 1000);
        LearnerNoteAnswer(&session, book, plan.kind, plan.order[item], LearnerGradeAnswer(a));
        lastNow = now;
        if (static_cast<int>(session.asked.size()) == kRunLength)
            EndRun();
    }
    void EndRun() {
        if (session.asked.empty())
            return;
        LearnerEndSession(&book, plan.kind, session, lastNow);
        session = LearnerSession{};
    }
    void EndSitting(std::int64_t) override { EndRun(); }
};

// ---- one learner's course ----

struct Result {
    double minutes = -1; // to the goal, -1 when not reached within the days simulated
    double pauseRecall = 0;
    int met = 0;
};

double MeanRecall(const Learner &l, size_t count, double psi) {
    double sum = 0;
    for (size_t i = 0; i < count; ++i)
        sum += l.Recall(l.Activation(i, psi));
    return sum / static_cast<double>(count);
}

Result RunCourse(Learner l, Schedule &schedule, int days) {
    Result result;
    double practised = 0;
    std::int64_t lastEnd = kStart;
    std::uniform_real_distribution<double> unit(0, 1);
    for (int day = 0; day < days; ++day) {
        const auto start = kStart + day * kDay + 20 * 3600 +
                           static_cast<std::int64_t>((unit(l.random) - 0.5) * 7200);
        const double psiStart = l.psi + l.h * static_cast<double>(start - lastEnd);
        if (day == kPauseAfterDays) {
            const double away =
                l.psi + l.h * static_cast<double>(start + kPauseDays * kDay - lastEnd);
            result.pauseRecall = MeanRecall(l, kPauseItems, away);
            result.met = static_cast<int>(std::count_if(l.traces.begin(), l.traces.end(),
                                                        [](const auto &t) { return !t.empty(); }));
        }
        if (result.minutes < 0 && MeanRecall(l, kGoalItems, psiStart) >= 0.9) {
            result.minutes = practised / 60.0;
            if (day >= kPauseAfterDays)
                break;
        }
        if (result.minutes >= 0 && day >= kPauseAfterDays)
            break;
        if (unit(l.random) >= l.practiseChance)
            continue;
        l.psi = psiStart;
        schedule.BeginSitting(start);
        double elapsed = 0;
        while (elapsed < kSitting) {
            const auto now = start + static_cast<std::int64_t>(elapsed);
            const size_t item = schedule.Next(now);
            const Outcome o = Ask(l, item);
            elapsed += o.seconds + kLessonPause;
            l.psi += o.seconds + kLessonPause;
            schedule.Answered(item, o, start + static_cast<std::int64_t>(elapsed));
        }
        schedule.EndSitting(start + static_cast<std::int64_t>(elapsed));
        practised += elapsed;
        lastEnd = start + static_cast<std::int64_t>(elapsed);
    }
    return result;
}

struct Summary {
    std::vector<double> minutes, pause, met;
    int reached = 0;
};

double Quantile(std::vector<double> v, double q) {
    if (v.empty())
        return std::nan("");
    std::sort(v.begin(), v.end());
    // The nearest rank: well defined when the slowest never reached the goal (infinite).
    return v[static_cast<size_t>(std::lround(q * static_cast<double>(v.size() - 1)))];
}

int Option(int argc, char **argv, const char *name, int fallback) {
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return std::atoi(argv[i + 1]);
    return fallback;
}

} // namespace

int main(int argc, char **argv) {
    const int learners = Option(argc, argv, "--learners", 200);
    const int days = Option(argc, argv, "--days", 500);
    const int threads = std::clamp(Option(argc, argv, "--threads", 6), 1, 6);
    const double target = Option(argc, argv, "--target", 90) / 100.0;
    const bool ownPace = Option(argc, argv, "--own-pace", 1) != 0;
    std::filesystem::current_path(QX_PACKAGE_DIR);
    std::vector<WORD> source;
    if (!DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr) || !ReadSplitSource("W2000.TXT", &source) ||
        source.size() < kGoalItems) {
        std::fprintf(stderr, "review_simulation: the default pack's W2000.TXT does not read\n");
        return 1;
    }
    // The course of the simulation: the 500 most used characters, in their order of use.
    source.resize(kGoalItems);
    const char *names[] = {"positional queue (today)", "Leitner boxes", "learner schedule"};
    Summary summaries[3];
    std::vector<Result> results(static_cast<size_t>(learners) * 3);
    std::atomic<int> next{0};
    auto work = [&] {
        for (int job; (job = next++) < learners * 3;) {
            const int who = job / 3;
            const int which = job % 3;
            const Learner l = DrawLearner(static_cast<unsigned>(who + 1), source.size());
            PositionalQueue queue(source);
            LeitnerBoxes boxes(source.size(),
                               std::max(static_cast<int>(kSitting / 4.0) / kAnswersPerNew, 1));
            LibrarySchedule library(source, target, ownPace);
            Schedule *schedules[] = {&queue, &boxes, &library};
            results[static_cast<size_t>(job)] = RunCourse(l, *schedules[which], days);
        }
    };
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(work);
    for (std::thread &t : pool)
        t.join();
    for (int job = 0; job < learners * 3; ++job) {
        const Result &r = results[static_cast<size_t>(job)];
        Summary &s = summaries[job % 3];
        // A learner who never reached the goal counts as slower than every one who did.
        s.minutes.push_back(r.minutes >= 0 ? r.minutes : std::numeric_limits<double>::infinity());
        s.reached += r.minutes >= 0 ? 1 : 0;
        s.pause.push_back(r.pauseRecall * 100);
        s.met.push_back(r.met);
    }
    std::printf("%d simulated learners per schedule, the 500 most used characters, 15 minutes on a "
                "day practised, %d days at most\n\n",
                learners, days);
    std::printf(
        "| schedule | reached the goal | minutes to the goal: median (5 %%-95 %%) | recall of "
        "the first 200 after 14 days away: median (5 %%-95 %%) | characters met in 60 "
        "days: median |\n");
    std::printf("|---|---|---|---|---|\n");
    const auto minutes = [](double m) {
        char text[32] = "never";
        if (std::isfinite(m))
            std::snprintf(text, sizeof text, "%.0f", m);
        return std::string(text);
    };
    for (int k = 0; k < 3; ++k) {
        const Summary &s = summaries[k];
        std::printf("| %s | %d of %d | %s (%s-%s) | %.1f %% (%.1f-%.1f) | %.0f |\n", names[k],
                    s.reached, learners, minutes(Quantile(s.minutes, 0.5)).c_str(),
                    minutes(Quantile(s.minutes, 0.05)).c_str(),
                    minutes(Quantile(s.minutes, 0.95)).c_str(), Quantile(s.pause, 0.5),
                    Quantile(s.pause, 0.05), Quantile(s.pause, 0.95), Quantile(s.met, 0.5));
    }
    return 0;
}
