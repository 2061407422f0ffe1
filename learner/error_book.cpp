// error_book.cpp - the characters a learner misses, from the history's misses and clean runs.

#include "book_builder.h"
#include "learner.h"
#include "character_numbering.h"
#include "learner_text.h"

#include <algorithm>

std::vector<std::string> LearnerCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t length = qxnumbering::IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::vector<LearnerBookEntry> LearnerErrorBook(const LearnerHistory &history) {
    // Each kind is in time order as the file holds it; merged by time (misses first at the same
    // moment), sorted only when a kind is not in order.
    const auto byTime = [](const auto &a, const auto &b) { return a.when < b.when; };
    struct Event {
        std::int64_t when;
        const LearnerMiss *miss;
        const LearnerClean *clean;
    };
    std::vector<Event> events;
    events.reserve(history.misses.size() + history.cleans.size());
    if (std::is_sorted(history.misses.begin(), history.misses.end(), byTime) &&
        std::is_sorted(history.cleans.begin(), history.cleans.end(), byTime)) {
        size_t m = 0, c = 0;
        while (m < history.misses.size() || c < history.cleans.size()) {
            const bool takeMiss =
                c == history.cleans.size() ||
                (m < history.misses.size() && history.misses[m].when <= history.cleans[c].when);
            if (takeMiss) {
                events.push_back({history.misses[m].when, &history.misses[m], nullptr});
                ++m;
            } else {
                events.push_back({history.cleans[c].when, nullptr, &history.cleans[c]});
                ++c;
            }
        }
    } else {
        for (const LearnerMiss &miss : history.misses)
            events.push_back({miss.when, &miss, nullptr});
        for (const LearnerClean &clean : history.cleans)
            events.push_back({clean.when, nullptr, &clean});
        std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
            return a.when != b.when ? a.when < b.when : a.miss != nullptr && b.miss == nullptr;
        });
    }
    BookBuilder builder;
    for (const Event &event : events) {
        if (event.miss != nullptr)
            builder.Miss(event.when, event.miss->due);
        else
            builder.Clean(event.when, event.clean->characters);
    }
    return builder.Weakest();
}

std::vector<LearnerBookEntry> LearnerReadErrorBook(const std::string &path) {
    BookBuilder builder;
    LearnerSink sink;
    sink.miss = [&builder](LearnerMiss &&miss) { builder.Miss(miss.when, miss.due); };
    sink.clean = [&builder](LearnerClean &&clean) { builder.Clean(clean.when, clean.characters); };
    sink.figuresOnly = true;
    LearnerScan(path, sink);
    if (builder.ordered())
        return builder.Weakest();
    // A history that goes back in time somewhere (a clock set back): its misses and clean runs
    // read whole, then put in time order.
    LearnerHistory history;
    LearnerSink keep;
    keep.miss = [&history](LearnerMiss &&miss) { history.misses.push_back(std::move(miss)); };
    keep.clean = [&history](LearnerClean &&clean) { history.cleans.push_back(std::move(clean)); };
    keep.figuresOnly = true;
    LearnerScan(path, keep);
    return LearnerErrorBook(history);
}

std::string LearnerCleanOf(const std::vector<LearnerBookEntry> &book, std::string_view typedRight,
                           std::string_view missed) {
    const std::vector<std::string> right = LearnerCharacters(typedRight);
    const std::vector<std::string> wrong = LearnerCharacters(missed);
    std::string clean;
    for (const LearnerBookEntry &entry : book) {
        const bool typed = std::find(right.begin(), right.end(), entry.character) != right.end();
        const bool miss = std::find(wrong.begin(), wrong.end(), entry.character) != wrong.end();
        if (typed && !miss)
            clean += entry.character;
    }
    return clean;
}
