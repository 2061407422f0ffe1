// setup_state.h - what the installer's windows share: the install plan, the paths the copy
// walks, its progress and the record of what it installed; the ids of its dialogs' controls.
#pragma once

#include "manifest.h"
#include "setup_script.h"

#include <windows.h>

#include <string>
#include <vector>

// Controls of the dialogs "SETUP" and "INSTALL".
enum : int {
    IDC_INSTALL_PATH = 1000, // setup dialog: install path
    IDC_GROUP_NAME = 1001,   // setup dialog: program group name
    IDC_SOURCE_TEXT = 1002,  // copy dialog: file being copied
    IDC_TARGET_TEXT = 1003,  // copy dialog: where it goes
    IDC_PROGRESS = 1004,     // copy dialog: drawing area of the progress bar
    IDC_DIR_LIST = 1005,     // copy dialog: hidden listing of subdirectories
    IDC_FILE_LIST = 1006,    // copy dialog: hidden listing of files
};

// Sent to the copy dialog after each file: show the file and the bar at once.
#define WM_SHOWPROGRESS (WM_USER + 100)

extern InstallPlan g_plan;         // read from setup.dat at start; paths edited by the user
extern char g_sourcePath[256];     // folder the package is copied from, extended by the walk
extern HWND g_copyRunning;         // the copy dialog while its walk may go on; null to stop
extern long long g_copiedBytes;    // bytes of the files copied so far
extern long long g_totalBytes;     // bytes the percentage counts against
extern size_t g_installRootLength; // length of the install path before the walk extends it
extern std::vector<std::string> g_installedFiles; // copied files, relative to the install path
extern std::vector<std::string> g_createdFolders; // folders the copy created, parents first
extern std::vector<std::string> g_pendingFiles; // copied under their fresh names, not yet in place
extern Manifest g_previousFiles;                // what an earlier install's manifest lists
extern std::vector<std::string> g_keptAside;    // the user's own files, renamed (full paths)
extern std::vector<std::string> g_createdParents; // folders above the install path it made
extern BOOL g_installFolderCreated;               // the install folder itself was made by this run
extern std::string g_stagingPath; // a fresh install's folder until it takes its name; or empty
extern std::string g_copyError;   // why the copy stopped, naming the file; or empty
