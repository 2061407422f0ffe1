// uninstall.h - setup started with "/u": the question, the group and the registry key
// removed, the installed files deleted.
#pragma once

#include <string>

// The folder of the running program, without a trailing separator.
std::string ProgramFolder();

// The removal of the package installed in folder (where its manifest lies). The exit code: 1
// when the removal was carried out, 0 when it was declined or failed.
int RunUninstall(const std::string &folder);
