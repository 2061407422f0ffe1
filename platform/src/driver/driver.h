// driver.h - driving a program from inside its process as a person at its screen would: input,
// running the loop until idle, reading pixels and the event log, screenshots, and modal
// dialogs (a driver called while one is idle, queued answers for message boxes and file
// dialogs, reading and filling in controls). The test API (platform/testing) and automation
// over the socket (ipc/automation.cpp) are two wrappings of it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace qx::driver {

// ---- input (input_driver.cpp) ----
void driver_key(UINT vk, bool down);
void driver_key_press(UINT vk); // down, then up
// Text committed by the input method: UTF-8, or already Big5.
void driver_text_utf8(std::string_view utf8);
void driver_text_big5(std::string_view big5);
// Pointer input at a client point of a top-level window (null: the active window).
void driver_mouse_move(HWND top, int x, int y);
void driver_mouse_button(HWND top, int x, int y, int button, bool down);
void driver_click(HWND top, int x, int y); // left: move, down, up
// A client point of any window as a client point of its top-level window.
void driver_to_top_level(HWND &window, int &x, int &y);

// ---- the loop, pixels and what was logged (input_driver.cpp) ----
// Dispatches messages until only future timers are left; true when WM_QUIT came.
bool driver_run_until_idle(int *quit_code);
// Calls done once the loop next goes idle.
void driver_when_idle(std::function<void()> done);
// A pixel of a window as it is on its top-level picture, or of the screen (null window).
bool driver_pixel(HWND window, int x, int y, DWORD &rgb);
// The client area of a top-level window, or the screen (null), as BMP or PNG.
bool driver_screenshot(HWND top, const std::string &path_utf8);
uint64_t driver_frames_presented();
// The caret's top-level window and box, where the input method opens; false without a caret.
bool driver_text_area(HWND &top, RECT &area);
// The layout log: kept from the start on, until stopped. A top-level window's text and frames
// as its pixels show them now, one line each, joined by '\n': "text<TAB>L,T,R,B<TAB>box
// L,T,R,B<TAB>covered<TAB>UTF-8" (covered: the rectangles painted over part of it since, as
// L,T,R,B joined by ';') and "frame<TAB>L,T,R,B", client coordinates, in the order drawn.
void driver_layout_log(bool on);
std::string driver_layout(HWND top);
// The event log, "kind<TAB>text" lines joined by '\n'.
std::string driver_log_text();
void driver_log_clear();
// This process's window with that number (low 16 bits, or the whole handle); null when none.
HWND driver_window(long long number);
// One line per top-level window, bottom first: "window N visible=0|1 topmost=0|1 iconic=0|1
// active=0|1 rect=L,T,R,B title=UTF-8".
std::vector<std::string> driver_window_lines();
// Destroys every window, empties the queue, stops timers, forgets focus, capture, key state,
// the dialog driver, queued answers and the event log.
void driver_reset();

// ---- dialogs (dialog_driver.cpp) ----
// Called with the innermost modal dialog each time its loop is idle; returns true to be called
// again. Null removes it.
using DialogDriver = BOOL(CALLBACK *)(HWND dialog, LPARAM data);
void driver_set_dialog_driver(DialogDriver driver, LPARAM data);
HWND driver_modal_dialog();
// The innermost visible dialog with that caption (null: any).
HWND driver_find_dialog(const char *caption_utf8);
// "id<TAB>class<TAB>text<TAB>flags" per control in tab order, joined by '\n'.
std::string driver_dialog_controls(HWND dialog);
// The dialog's one-line static texts (left, centred or right aligned) whose text, in their font,
// is wider than they are: "id<TAB>text<TAB>text width<TAB>control width" a line.
std::string driver_static_texts_cut(HWND dialog);
bool driver_type_into(HWND dialog, int id, std::string_view utf8);
bool driver_press_button(HWND dialog, int id);
// Answers for coming message boxes and file dialogs, used in the order queued. A file dialog's
// answer is a name in UTF-8, or null for Cancel.
void driver_answer_message_box(int result);
void driver_answer_file_dialog(const char *path_utf8);
void driver_forget_dialogs(); // no driver, no queued answers

} // namespace qx::driver
