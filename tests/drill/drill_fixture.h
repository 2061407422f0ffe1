// drill_fixture.h - a temporary copy of the default data pack made the current directory, with
// QXTUT.INI's [QXDRL] written from a table of keys, and message boxes answered and logged.
#pragma once

#include <windows.h>

#include "support/lesson_pack.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace drilltest {

// The UTF-8 of a u8 literal, for comparing with logs (test literals are Big5).
inline std::string Utf8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

using Keys = qxsupport::SectionKeys;

// The default pack's [QXDRL], key by key in the order the drill reads them.
inline Keys DefaultKeys() {
    return {{"HLPfile", ""},
            {"MainFile", "DRILL.DRW"},
            {"MsgFile", "FINISH.DAT"},
            {"StartFile", "START.DAT"},
            {"Prompt0", "PROMPT0.DAT"},
            {"Prompt1", "PROMPT1.DAT"},
            {"Prompt2", "PROMPT2.DAT"},
            {"Prompt3", "PROMPT3.DAT"},
            {"Prompt4", "PROMPT4.DAT"},
            {"Prompt5", "PROMPT5.DAT"},
            {"PosFile", "DRILL.POS"},
            {"DlgBox", "32,56,608,296"},
            {"GinnenBox", "0,56,0,0"},
            {"ScoreBox", "80,352,620,378"},
            {"Root1Pos", "126,314"},
            {"Root2Pos", "432,314"},
            {"SetTimePos", "108,356"},
            {"TimerPos", "228,356"},
            {"PlayWordPos", "388,356"},
            {"AvgWordPos", "514,356"},
            {"MsgBox", "120,190,520,266"},
            {"MsgSize", "16"},
            {"FontSize", "24"},
            {"TipBox", "111,193,529,233"}};
}

inline void SetKey(Keys &keys, const std::string &key, const std::string &value) {
    qxsupport::SetSectionKey(keys, key, value);
}
inline void RemoveKey(Keys &keys, const std::string &key) {
    qxsupport::RemoveSectionKey(keys, key);
}

// The default pack with the default [QXDRL]; the learner's data folder is the test's to set.
// The learner's own drill settings, in the folder's learner data folder.
inline const std::string kSettingsFile = "data/qxtut/QXDRL.REC";
inline const std::string kSettingsTemporary = "data/qxtut/QXDRL.REC.new";

class PackFolder : public qxsupport::LessonPack {
  public:
    PackFolder() : LessonPack("qxdrill", "QXDRL", true) { WriteIni(DefaultKeys()); }
};

} // namespace drilltest
