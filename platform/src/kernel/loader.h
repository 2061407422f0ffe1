// loader.h - the libraries registered for load-time linking and the modules qxwin knows.
#pragma once

#include <windows.h>

#include <string>

namespace qx::kernel {

// The program's own module handle, as WinMain receives it.
HINSTANCE loader_program_instance();

// The host path (UTF-8) of a module: the program for null or the program's instance, a
// registered library for its instance; empty for anything else.
std::string loader_module_path(HMODULE module);

// How a failed library attach is told to the user besides standard error: set by the window
// manager (a system-modal message box). Arguments: the program's name, the library's name
// and the folder where it looked for its data files, all host strings (UTF-8).
using LoaderFailureNotice = void (*)(const std::string &program, const std::string &library,
                                     const std::string &folder);
void loader_set_failure_notice(LoaderFailureNotice notice);

} // namespace qx::kernel
