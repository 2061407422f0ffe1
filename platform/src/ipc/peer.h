// peer.h - requests between the user's qxwin processes over each process's Unix socket in the
// runtime folder: showing, placing and posting to another process's window, and automation.
#pragma once

#include <windows.h>

#include <sys/types.h>

#include <string>
#include <vector>

namespace qx::ipc {

// Starts this process's socket listener (once); a no-op without a runtime folder.
void peer_start();

// The path of a process's socket.
std::string peer_socket_path(pid_t pid);

// One request line to a process, its reply lines (the last one "ok ..." or "error ...");
// empty when the process cannot be reached within timeout_ms.
std::vector<std::string> peer_request(pid_t pid, const std::string &line, int timeout_ms);

// The window calls, carried out by the process that owns the window. Results as the calls'.
BOOL peer_show_window(pid_t pid, uint16_t number, int command);
BOOL peer_set_window_pos(pid_t pid, uint16_t number, HWND after, int x, int y, int cx, int cy,
                         UINT flags);
BOOL peer_post_message(pid_t pid, uint16_t number, UINT message, WPARAM wParam, LPARAM lParam);

// The styles of another process's window (WS_VISIBLE and WS_MINIMIZE as they stand); false
// when it cannot be asked.
bool peer_window_styles(pid_t pid, uint16_t number, DWORD &style, DWORD &ex_style);

} // namespace qx::ipc
