// guide_config.h - the help program's section [GUIDE] of QXTUT.INI, its pages, the ranking of
// characters and the roots' keys and groups.
//   MainFile=GUIDE.DRW   the picture behind every page
//   PageFile=GUIDE.HLP   the pages
//   RankFile=W2000.TXT   optional: the most used characters in order of use, for the lookup
//   RulesFile=RULES.DAT  optional: the rules lesson's examples, whose parts the lookup shows
//                        (a file that does not read leaves the lookup without them)
// The roots page takes its groups from [KEYS] (root_groups.h), when the pack has that section.
#pragma once

#include <windows.h>

#include "guide_pages.h"
#include "root_groups.h"
#include "root_keys.h"
#include "rules_format.h"

#include <vector>

struct GuideConfig {
    HGLOBAL mainPicture;      // MainFile
    GuidePages pages;         // PageFile
    std::vector<WORD> order;  // RankFile's characters, most used first; empty without one
    RootKeys keys;            // each root's key, from qx.tab
    RootGroups groups;        // [KEYS]; no groups when the section is absent
    qxrules::RulesFile rules; // RulesFile; no rules without one
};

// Reads [GUIDE] and [KEYS] and loads what they name. FALSE on the first failure, with the text
// of the message to show in failure (which names the key or file).
BOOL ReadGuideConfig(LPCSTR iniPath, GuideConfig *config, LPSTR failure, int failureSize);

// Frees the picture.
void FreeGuideConfig(GuideConfig *config);
