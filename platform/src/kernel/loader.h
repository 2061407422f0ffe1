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

} // namespace qx::kernel
