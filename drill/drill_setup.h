// drill_setup.h - the settings dialog SetupBox asked before every practice run.
#pragma once

#include <windows.h>

#include "drill_files.h"

// Control identifiers of SetupBox.
#define IDC_FILE_NAME 1001
#define IDC_BROWSE 1002
#define IDC_SEQUENTIAL 1003
#define IDC_RANDOM 1004
#define IDC_TIME_LIMIT 1005
#define IDC_START 2000

// Shows SetupBox over owner, starting from the settings and writing the choice back into it.
// Result: the text list of the new run, its position set; null when the user cancelled.
HGLOBAL RunSetupBox(HINSTANCE instance, HWND owner, DrillSettings *settings);
