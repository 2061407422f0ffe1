// book_builder.h - the error book built as the history's misses and clean runs come.
#pragma once

#include "learner.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The book built from the misses and clean runs taken in time order, a moment (one second) at a
// time: of one moment the misses count first, then the clean runs, as a sort by time with misses
// first would order them. Events arrive in file order, which is time order for a history the
// lessons wrote; one that goes back in time marks the feed unordered, and the caller sorts.
class BookBuilder {
  public:
    // A miss counts at once: the clean runs of its moment wait for the moment's end.
    void Miss(std::int64_t when, const std::string &character) {
        Arrive(when);
        LearnerBookEntry &entry = book_[character];
        if (entry.misses == 0)
            entry.character = character;
        ++entry.misses;
        entry.cleanRuns = 0;
        entry.lastMissed = when;
    }
    void Clean(std::int64_t when, std::string_view characters) {
        Arrive(when);
        std::vector<std::string> each = LearnerCharacters(characters);
        // A run counts once for each character, however often the entry names it.
        std::sort(each.begin(), each.end());
        each.erase(std::unique(each.begin(), each.end()), each.end());
        for (std::string &character : each)
            cleans_.push_back(std::move(character));
    }
    bool ordered() const { return ordered_; }
    // The entries in the book, the current moment's clean runs counted: for a caller that feeds
    // nothing more of that moment.
    size_t Size() {
        Flush();
        return book_.size();
    }

    std::vector<LearnerBookEntry> Weakest() {
        Flush();
        std::vector<LearnerBookEntry> weakest;
        weakest.reserve(book_.size());
        for (auto &[character, entry] : book_)
            weakest.push_back(std::move(entry));
        std::sort(weakest.begin(), weakest.end(),
                  [](const LearnerBookEntry &a, const LearnerBookEntry &b) {
                      if (a.misses != b.misses)
                          return a.misses > b.misses;
                      if (a.lastMissed != b.lastMissed)
                          return a.lastMissed > b.lastMissed;
                      return a.character < b.character;
                  });
        return weakest;
    }

  private:
    void Arrive(std::int64_t when) {
        if (when == moment_)
            return;
        if (when < moment_)
            ordered_ = false;
        Flush();
        moment_ = when;
    }

    void Flush() {
        for (const std::string &character : cleans_) {
            const auto found = book_.find(character);
            if (found != book_.end() && ++found->second.cleanRuns >= kLearnerCleanRunsOut)
                book_.erase(found);
        }
        cleans_.clear();
    }

    std::unordered_map<std::string, LearnerBookEntry, LearnerShortTextHash> book_;
    std::int64_t moment_ = INT64_MIN;
    std::vector<std::string> cleans_; // of the moment, each run's characters once
    bool ordered_ = true;
};
