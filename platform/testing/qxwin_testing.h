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

/* The event log: one line per event, "kind<TAB>text" in UTF-8 (kinds: beep, winexec, msgbox),
 * lines joined by '\n'. Returns the length needed without the terminating zero. */
WINUSERAPI int WINAPI QxTestReadLog(char *buffer, int size);
WINUSERAPI void WINAPI QxTestClearLog(void);

/* Between tests: destroys every window, empties the queue, stops timers, forgets focus,
 * capture and key state. Window classes stay registered. */
WINUSERAPI void WINAPI QxTestReset(void);

#endif
