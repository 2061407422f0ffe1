// handle_registry.h - window numbers unique among the user's processes. Each live number is a
// file in the per-user runtime folder, created exclusively and naming its process; the numbers
// of processes that are gone are reclaimed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace qx::ipc {

// The per-user runtime folder (mode 0700, owned by the user), created on first use; empty when
// no safe folder can be had (then window numbers are unique within the process only).
const std::string &runtime_folder();

// A free low 16-bit window number, recorded for this process; 0 when none is free.
uint16_t handle_allocate();
void handle_release(uint16_t number);
// The live process that holds a window number, or 0.
pid_t handle_owner(uint16_t number);

// True when the process is running and is the one that was started at start_ticks (guards
// against a reused process id); start_ticks 0 skips that check.
bool process_alive(pid_t pid, unsigned long long start_ticks);
unsigned long long process_start_ticks(pid_t pid);

} // namespace qx::ipc
