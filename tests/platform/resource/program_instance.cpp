// program_instance.cpp - the program's module handle for tests that build the resource area
// without the rest of the loader: the value the loader gives WinMain, 0x400000.

#include "kernel/loader.h"

namespace qx::kernel {

HINSTANCE loader_program_instance() {
    return reinterpret_cast<HINSTANCE>(uintptr_t{0x400000});
}

} // namespace qx::kernel
