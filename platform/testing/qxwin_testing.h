/*
 * qxwin_testing.h - driving a program from inside its own process: input as the user would
 * give it, running the message loop until it is idle, reading pixels and screenshots, and the
 * log of beeps, started programs and message boxes. The same requests reach a process over its
 * socket when it runs with QX_AUTOMATION=1 (platform/tools/qxdrive).
 */
#ifndef QXWIN_TESTING_H
#define QXWIN_TESTING_H

#include <windows.h>

/* A key going down or up (virtual-key code), as the keyboard would send it; the character it
 * types comes from TranslateMessage. */
WINUSERAPI void WINAPI QxTestKey(UINT virtualKey, BOOL down);
/* Down, then up. */
WINUSERAPI void WINAPI QxTestKeyPress(UINT virtualKey);
/* Text committed by the input method, in UTF-8: each character becomes its Big5 bytes, one
 * WM_CHAR per byte, lead byte first; a character without a Big5 form beeps instead. */
WINUSERAPI void WINAPI QxTestImeCommitUtf8(const char *utf8);
/* Text committed by the input method, already Big5. */
WINUSERAPI void WINAPI QxTestImeCommitBig5(const char *big5);
/* The pointer over a point of a top-level window's client area (null: the active window). */
WINUSERAPI void WINAPI QxTestMouseMove(HWND topLevel, int x, int y);
/* A mouse button (0 left, 1 right, 2 middle) going down or up at a client point. */
WINUSERAPI void WINAPI QxTestMouseButton(HWND topLevel, int x, int y, int button, BOOL down);
/* A left click: move, down, up. */
WINUSERAPI void WINAPI QxTestClick(HWND topLevel, int x, int y);

/* Retrieves, translates and dispatches messages until nothing but future timers is left.
 * Returns TRUE when the quit message came (its code in *quitCode when given); the message
 * loop of the program is then over. */
WINUSERAPI BOOL WINAPI QxTestRunUntilIdle(int *quitCode);

/* A pixel of a window's client area as it is on its top-level picture, 0x00RRGGBB; FALSE
 * outside the window. With a null window: a pixel of the screen, composed from the windows
 * as they are now. */
WINUSERAPI BOOL WINAPI QxTestGetPixel(HWND window, int x, int y, DWORD *rgb);
/* Writes the client area of a top-level window (null: the headless screen) as BMP, or PNG
 * when the name ends in .png. */
WINUSERAPI BOOL WINAPI QxTestScreenshot(HWND topLevel, const char *pathUtf8);
/* How many frames the backend has presented. */
WINUSERAPI DWORD WINAPI QxTestFramesPresented(void);
/* Where the input method would open its windows: the caret's top-level window and the caret's
 * box in that window's client coordinates. FALSE when there is no caret. */
WINUSERAPI BOOL WINAPI QxTestTextArea(HWND *topLevel, RECT *area);

/* The layout log, for tests of what a screen shows where: started (every surface's items
 * forgotten) or stopped. While it runs, text, rectangles and block transfers note where text
 * and frames lie, and a transfer carries its source's items along with its pixels. */
WINUSERAPI void WINAPI QxTestLayoutLog(BOOL on);
/* A top-level window's text and frames as its pixels show them now, one line each in the
 * order drawn, joined by '\n': "text<TAB>L,T,R,B<TAB>L,T,R,B<TAB>COVERED<TAB>UTF-8" (where
 * the text lies, the box it may show in: a DrawTextA box, else its surface, and the rectangles
 * painted over part of it since, L,T,R,B joined by ';') and "frame<TAB>L,T,R,B" (a rectangle's
 * outline), in client coordinates. Returns the length needed without the
 * terminating zero. */
WINUSERAPI int WINAPI QxTestReadLayout(HWND topLevel, char *buffer, int size);

/* The event log: one line per event, "kind<TAB>text" in UTF-8 (kinds: beep, winexec,
 * createprocess, msgbox, filedialog, flash when a beep is also shown, and dde for each command
 * executed by the built-in program manager, followed by "<TAB>accepted" or "<TAB>refused"),
 * lines joined by '\n'. Returns the length needed without the terminating zero. */
WINUSERAPI int WINAPI QxTestReadLog(char *buffer, int size);
WINUSERAPI void WINAPI QxTestClearLog(void);

/* Between tests: destroys every window, empties the queue, stops timers, forgets focus,
 * capture and key state, the dialog driver and queued message box answers. Window classes
 * stay registered. */
WINUSERAPI void WINAPI QxTestReset(void);

/* ---- dialogs, message boxes and file dialogs ---- */

/* A test's driver of modal dialogs: called with the innermost modal dialog (a message box or a
 * file dialog included) each time its loop has nothing left to do. It gives input, presses
 * buttons or reads controls, and returns TRUE to be called again at the next idle moment,
 * FALSE to be removed. */
typedef BOOL(CALLBACK *QXTESTDIALOGDRIVER)(HWND dialog, LPARAM data);
/* Sets the driver (null removes it). */
WINUSERAPI void WINAPI QxTestSetDialogDriver(QXTESTDIALOGDRIVER driver, LPARAM data);
/* The innermost modal dialog now running; null when none. */
WINUSERAPI HWND WINAPI QxTestModalDialog(void);
/* The innermost visible dialog whose caption is captionUtf8 (null: any dialog). */
WINUSERAPI HWND WINAPI QxTestFindDialog(const char *captionUtf8);
/* The controls of a dialog, one line each in tab order, lines joined by '\n':
 * "id<TAB>class<TAB>text<TAB>flags", the text in UTF-8, flags a comma-separated choice of
 * checked, disabled, hidden, focus and default. Returns the length needed without the
 * terminating zero. */
WINUSERAPI int WINAPI QxTestReadDialog(HWND dialog, char *buffer, int size);
/* The dialog's text controls (left, centred or right aligned static texts) one line high whose
 * text, in their font, is wider than they are, so that it wraps and loses what follows: one line
 * each, "id<TAB>text<TAB>text width<TAB>control width", joined by '\n'; empty when all fit.
 * Returns the length needed without the terminating zero. */
WINUSERAPI int WINAPI QxTestStaticTextsCut(HWND dialog, char *buffer, int size);
/* Gives a control the keyboard focus and types text into it (UTF-8) as the input method
 * would, one WM_CHAR per Big5 byte. FALSE when the dialog has no such control. */
WINUSERAPI BOOL WINAPI QxTestTypeInto(HWND dialog, int id, const char *utf8);
/* A left click at the centre of a control. FALSE when the dialog has no such control. */
WINUSERAPI BOOL WINAPI QxTestPressButton(HWND dialog, int id);
/* Queues the answer of a coming message box: it is logged and returns result at once, not
 * shown. Answers are used in the order queued. */
WINUSERAPI void WINAPI QxTestAnswerMessageBox(int result);
/* Queues the answer of a coming open or save dialog, not shown: pathUtf8 as if typed into its
 * file name field and confirmed (relative to the folder it starts in; its flags, default
 * extension and messages apply, and a name it refuses ends it as a cancel), or null for
 * Cancel. */
WINUSERAPI void WINAPI QxTestAnswerFileDialog(const char *pathUtf8);

#endif
