// automation.h - the requests another process may make over this process's socket. Window
// requests (show, setpos, post) are always served; driving requests only with QX_AUTOMATION=1.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace qx::ipc {

// Carries out one request line on the program's thread; calls reply once, now or (for "idle")
// when the loop next goes idle.
void automation_handle(const std::string &line,
                       std::function<void(std::vector<std::string>)> reply);

} // namespace qx::ipc
