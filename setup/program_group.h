// program_group.h - the program group and the uninstall entry: shell commands sent to the
// program manager through DDE, the uninstall script, the registry key.
#pragma once

#include <windows.h>

#include "manifest.h"
#include "qxhost.h"

#include <set>
#include <string>
#include <vector>

// Where uninstall entries lie under HKEY_LOCAL_MACHINE; an install's entry is the key
// UninstallKey names, one for each install folder, so that two installs keep one each.
#define UNINSTALL_ROOT "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall"
// The one key earlier installs shared.
#define SHARED_UNINSTALL_KEY UNINSTALL_ROOT "\\QXTUT"
std::string UninstallKey(const std::string &installPath);

// The uninstall entry's command line: the script's path, quoted.
std::string UninstallCommandLine(const std::string &installPath);

#define SETUP_PROGRAM "setup" QX_EXE_SUFFIX

#define UNINSTALL_SCRIPT QX_UNINSTALL_SCRIPT

// A DDE instance for the client: 0 when none can be had.
DWORD StartDde();

// Sends one command to "PROGMAN" in a conversation of its own; 1 when it was accepted.
int SendShellCommand(DWORD instance, LPCSTR command);

// A shell command argument: as it stands, or in double quotes (quotes inside doubled) when it
// holds a character that means something in the command syntax.
std::string ShellArgument(const std::string &text);

// The shell commands of an install, in order: delete group, create group, one add item per
// element of the item list.
std::string DeleteGroupCommand(const std::string &group);
std::string CreateGroupCommand(const std::string &group);
std::string AddItemCommand(const std::string &installPath, const std::string &command,
                           const std::string &name);
std::string AddUninstallItemCommand(const std::string &installPath, const std::string &group);

// The uninstall script's text for the install path, with the folders setup created (relative,
// parents first) removed when they are left empty; in the host's encoding, as the command
// interpreter reads it (empty when a name has no form in it).
std::string UninstallScriptText(const std::string &installPath,
                                const std::vector<std::string> &createdFolders);

// Writes bytes to path through a temporary name renamed over it once the bytes are on disk;
// FALSE on any failure.
BOOL WriteFileReplacing(LPCSTR path, const std::string &bytes);

// Step 1002 of the setup window: the manifest and the uninstall script, then the group, its
// items and the uninstall entry. TRUE when the install is complete. On a failure everything
// this install wrote (the copied files included) is removed again, and one message says what
// failed and what was removed.
BOOL MakeProgramGroup(HWND owner);
