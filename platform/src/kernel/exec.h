// exec.h - qxwin's side of starting programs: a started program learns the show command its
// starter asked for.
#pragma once

namespace qx::kernel {

// The show command the starting WinExec passed (removed from the environment, so a program
// this one starts by other means does not inherit it); fallback when there is none.
int exec_take_show_command(int fallback);

} // namespace qx::kernel
