// setup_script.h - the setup script beside the setup program, read into the install plan.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

struct SetupItem {
    std::string name;    // the item's title in the program group
    std::string command; // program file relative to the install directory, and its arguments
};

struct InstallPlan {
    char title[52];               // caption of every window and message box of setup
    char installPath[256];        // proposed install directory
    char groupName[256];          // program group; also the uninstall entry's display name
    LONG totalSize;               // bytes the install copies, for the progress percentage
    std::vector<SetupItem> items; // group items, the script's last ITEM line first
};

// The plan before any line is read: the default title, everything else empty.
void ResetInstallPlan(InstallPlan &plan);

// The script path for the program file modulePath: its last three characters replaced by
// "DAT" ("setup.exe" -> "setup.DAT"); a file name without a three-letter extension, as
// programs have on POSIX hosts, gets ".DAT" appended. FALSE when it would not fit in size.
BOOL ScriptPathFor(LPCSTR modulePath, LPSTR path, UINT size);

// Reads the script at path into plan. Result: 1 when the whole script was read, 0 when the
// file cannot be opened or a line is unreadable (the plan then holds what earlier lines set).
int ReadSetupScriptFile(LPCSTR path, InstallPlan &plan);

// Reads the script beside the running program.
int ReadSetupScript(InstallPlan &plan);

// TRUE when the command line asks for the uninstall: it begins with "/u" or "/U".
BOOL IsUninstallCommand(LPCSTR commandLine);
