// Every lesson that writes runs to the learner's record names the pack the same way: in a folder
// named 許多, whose first character's trail byte is the byte of '\', the drill, the root-key
// lesson and the decomposition lesson each record the pack "許多".

#include "drill_history.h"
#include "keys_lesson.h"
#include "keys_record.h"
#include "keys_run.h"
#include "split_queue.h"
#include "split_record.h"
#include "split_run.h"

#include "learner.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>

#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(LessonsPackName, EveryLessonNamesAFolderWhoseTrailByteIsABackslashWhole) {
    const qxsupport::TempFolder top("qxpackname");
    const std::filesystem::path folder = top / std::filesystem::path(u8"許多");
    std::filesystem::create_directory(folder);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    const char *dataHome = std::getenv("XDG_DATA_HOME");
    const std::string previousDataHome = dataHome != nullptr ? dataHome : "";
    setenv("XDG_DATA_HOME", (top / "data").c_str(), 1);

    KeysLesson lesson = MakeLesson({KeysGroup{"group", {1}}}, 1, 1500);
    KeysRun keys;
    keys.startTick = 1000;
    keys.endTick = 3000;
    keys.answers.push_back(KeysAnswer{1, 'A', 900, TRUE});
    EXPECT_TRUE(RecordKeysRun(keys, lesson, {RootKey{'A', 0xCFA2}}));

    SplitRun split;
    split.startTick = 1000;
    split.endTick = 5000;
    split.answers.push_back(SplitAnswer{0xE9A4, "A", "A", 0, 900, 0}); // 日
    EXPECT_TRUE(RecordSplitRun(split, "W2000.TXT", LearnerNow()));

    BeginRunNotes();
    NoteRight(0xE9A4);
    AppendRunToHistory(nullptr, "W2000.TXT", 60, 1);

    const LearnerHistory history = LearnerRead(LearnerHistoryPath());
    std::filesystem::current_path(previous);
    if (dataHome != nullptr)
        setenv("XDG_DATA_HOME", previousDataHome.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    ASSERT_EQ(history.runs.size(), 3u);
    for (const LearnerRun &run : history.runs)
        EXPECT_EQ(run.pack, "許多") << run.program;
}

} // namespace
