// testing.cpp - the test API: each export is the driver's (driver/driver.h) under its C name.

#include "qxwin_testing.h"

#include "driver/driver.h"

#include <algorithm>
#include <cstring>
#include <string>

using namespace qx::driver;

namespace {

// Copies text into a caller's buffer (cut to fit, always terminated) and returns the length it
// needs without the terminating zero.
int copy_out(const std::string &text, char *buffer, int size) {
    if (buffer != nullptr && size > 0) {
        const size_t n = std::min(text.size(), static_cast<size_t>(size) - 1);
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return static_cast<int>(text.size());
}

} // namespace

void WINAPI QxTestKey(UINT vk, BOOL down) {
    driver_key(vk, down != FALSE);
}

void WINAPI QxTestKeyPress(UINT vk) {
    driver_key_press(vk);
}

void WINAPI QxTestImeCommitUtf8(const char *utf8) {
    if (utf8 != nullptr)
        driver_text_utf8(utf8);
}

void WINAPI QxTestImeCommitBig5(const char *big5) {
    if (big5 != nullptr)
        driver_text_big5(big5);
}

void WINAPI QxTestMouseMove(HWND top, int x, int y) {
    driver_mouse_move(top, x, y);
}

void WINAPI QxTestMouseButton(HWND top, int x, int y, int button, BOOL down) {
    driver_mouse_button(top, x, y, button, down != FALSE);
}

void WINAPI QxTestClick(HWND top, int x, int y) {
    driver_click(top, x, y);
}

BOOL WINAPI QxTestRunUntilIdle(int *quitCode) {
    return driver_run_until_idle(quitCode) ? TRUE : FALSE;
}

BOOL WINAPI QxTestGetPixel(HWND window, int x, int y, DWORD *rgb) {
    return rgb != nullptr && driver_pixel(window, x, y, *rgb) ? TRUE : FALSE;
}

BOOL WINAPI QxTestScreenshot(HWND top, const char *path) {
    return path != nullptr && driver_screenshot(top, path) ? TRUE : FALSE;
}

DWORD WINAPI QxTestFramesPresented(void) {
    return static_cast<DWORD>(driver_frames_presented());
}

BOOL WINAPI QxTestTextArea(HWND *top, RECT *area) {
    HWND t = nullptr;
    RECT r{};
    if (!driver_text_area(t, r))
        return FALSE;
    if (top != nullptr)
        *top = t;
    if (area != nullptr)
        *area = r;
    return TRUE;
}

int WINAPI QxTestReadLog(char *buffer, int size) {
    return copy_out(driver_log_text(), buffer, size);
}

void WINAPI QxTestClearLog(void) {
    driver_log_clear();
}

void WINAPI QxTestReset(void) {
    driver_reset();
}

void WINAPI QxTestSetDialogDriver(QXTESTDIALOGDRIVER proc, LPARAM data) {
    driver_set_dialog_driver(proc, data);
}

HWND WINAPI QxTestModalDialog(void) {
    return driver_modal_dialog();
}

HWND WINAPI QxTestFindDialog(const char *caption) {
    return driver_find_dialog(caption);
}

int WINAPI QxTestReadDialog(HWND dialog, char *buffer, int size) {
    return copy_out(driver_dialog_controls(dialog), buffer, size);
}

void WINAPI QxTestLayoutLog(BOOL on) {
    driver_layout_log(on != FALSE);
}

int WINAPI QxTestReadLayout(HWND top, char *buffer, int size) {
    return copy_out(driver_layout(top), buffer, size);
}

int WINAPI QxTestStaticTextsCut(HWND dialog, char *buffer, int size) {
    return copy_out(driver_static_texts_cut(dialog), buffer, size);
}

BOOL WINAPI QxTestTypeInto(HWND dialog, int id, const char *utf8) {
    return utf8 != nullptr && driver_type_into(dialog, id, utf8) ? TRUE : FALSE;
}

BOOL WINAPI QxTestPressButton(HWND dialog, int id) {
    return driver_press_button(dialog, id) ? TRUE : FALSE;
}

void WINAPI QxTestAnswerMessageBox(int result) {
    driver_answer_message_box(result);
}

void WINAPI QxTestAnswerFileDialog(const char *path) {
    driver_answer_file_dialog(path);
}
