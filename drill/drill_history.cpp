/*
 * drill_history.cpp - the drill's runs and misses kept in the learner's record.
 */

#include "drill_history.h"

#include "learner.h"
#include "run_figures.h"

#include <string>
#include <vector>

static std::vector<LearnerMiss> misses;    // this run's misses, their time set at the end
static std::vector<LearnerBookEntry> book; // the error book as the run began
static std::string typedRight;             // characters typed right, each once
static std::string missed;                 // characters missed, each once
static DWORD lastRightTick;                // GetTickCount of the last right character
static BOOL toldUnwritable;                // the learner has been told the record is not kept

static std::string CellText(WORD cell) {
    return std::string{static_cast<char>(LOBYTE(cell)), static_cast<char>(HIBYTE(cell))};
}

static void AddOnce(std::string &characters, const std::string &character) {
    for (const std::string &known : LearnerCharacters(characters))
        if (known == character)
            return;
    characters += character;
}

void BeginRunNotes() {
    misses.clear();
    typedRight.clear();
    missed.clear();
    book = LearnerReadErrorBook(LearnerHistoryPath());
    lastRightTick = GetTickCount();
}

void NoteRight(WORD cell) {
    AddOnce(typedRight, CellText(cell));
    lastRightTick = GetTickCount();
}

void NoteMiss(WORD cell, LPCSTR typed) {
    const std::string due = CellText(cell);
    AddOnce(missed, due);
    misses.push_back({0, "drill", due, typed, static_cast<int>(GetTickCount() - lastRightTick)});
}

int NotedMisses() {
    return static_cast<int>(misses.size());
}

void AppendRunToHistory(HWND owner, LPCSTR practiceFile, DWORD seconds, int right) {
    if (right == 0 && misses.empty())
        return;
    LearnerEntries entries;
    const std::int64_t now = LearnerNow();
    entries.runs.push_back(
        LessonRunEntry(now, "drill", practiceFile, seconds * 1000ULL, right, NotedMisses()));
    for (LearnerMiss miss : misses) {
        miss.when = now;
        entries.misses.push_back(std::move(miss));
    }
    const std::string clean = LearnerCleanOf(book, typedRight, missed);
    if (!clean.empty())
        entries.cleans.push_back({now, "drill", clean});
    if ((LearnerMakeDataFolder() && LearnerAppend(LearnerHistoryPath(), entries)) || toldUnwritable)
        return;
    toldUnwritable = TRUE;
    MessageBoxA(owner, "學習記錄無法寫入（磁碟已滿或資料夾唯讀），練習照常進行，但成績沒有記下。",
                "快 手 訓 練", MB_ICONEXCLAMATION | MB_OK);
}

unsigned DrillRunsKept() {
    unsigned runs = 0;
    LearnerSink sink;
    sink.run = [&](LearnerRun &&run) { runs += run.program == "drill"; };
    LearnerScan(LearnerHistoryPath(), sink);
    return runs;
}
