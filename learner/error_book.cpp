// error_book.cpp - the characters a learner misses, from the history's misses and clean runs.

#include "learner.h"
#include "learner_text.h"

#include <algorithm>
#include <map>

namespace {

struct Event {
    std::int64_t when;
    bool miss; // a miss of character; else a clean run of it
    const std::string *character;
};

} // namespace

std::vector<std::string> LearnerCharacters(std::string_view text) {
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        const size_t length = LearnerIsBig5Lead(text[i]) && i + 1 < text.size() ? 2 : 1;
        characters.emplace_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

std::vector<LearnerBookEntry> LearnerErrorBook(const LearnerHistory &history) {
    std::vector<std::string> cleanCharacters;
    std::vector<std::pair<std::int64_t, size_t>> cleanSpans; // when, count of characters
    for (const LearnerClean &clean : history.cleans) {
        std::vector<std::string> characters = LearnerCharacters(clean.characters);
        // A run counts once for each character, however often the entry names it.
        std::sort(characters.begin(), characters.end());
        characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
        cleanSpans.emplace_back(clean.when, characters.size());
        cleanCharacters.insert(cleanCharacters.end(), characters.begin(), characters.end());
    }
    std::vector<Event> events;
    events.reserve(history.misses.size() + cleanCharacters.size());
    for (const LearnerMiss &miss : history.misses)
        events.push_back({miss.when, true, &miss.due});
    size_t next = 0;
    for (const auto &[when, count] : cleanSpans)
        for (size_t k = 0; k < count; ++k)
            events.push_back({when, false, &cleanCharacters[next++]});
    // In time order; a miss and a clean run at the same moment: the miss first.
    std::stable_sort(events.begin(), events.end(), [](const Event &a, const Event &b) {
        return a.when != b.when ? a.when < b.when : a.miss && !b.miss;
    });

    std::map<std::string, LearnerBookEntry> book;
    for (const Event &event : events) {
        if (event.miss) {
            LearnerBookEntry &entry = book[*event.character];
            entry.character = *event.character;
            ++entry.misses;
            entry.cleanRuns = 0;
            entry.lastMissed = event.when;
            continue;
        }
        const auto found = book.find(*event.character);
        if (found != book.end() && ++found->second.cleanRuns >= kLearnerCleanRunsOut)
            book.erase(found);
    }
    std::vector<LearnerBookEntry> weakest;
    weakest.reserve(book.size());
    for (auto &[character, entry] : book)
        weakest.push_back(std::move(entry));
    std::stable_sort(weakest.begin(), weakest.end(),
                     [](const LearnerBookEntry &a, const LearnerBookEntry &b) {
                         if (a.misses != b.misses)
                             return a.misses > b.misses;
                         return a.lastMissed > b.lastMissed;
                     });
    return weakest;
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
