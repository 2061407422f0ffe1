/*
 * imm.h - the input method manager calls that qxwin implements. Declarations only.
 */
#ifndef QXWIN_IMM_H
#define QXWIN_IMM_H

#include <windef.h>

DECLARE_HANDLE(HIMC);

/* Associates an input context with a window and returns the one it had (null when it had none
 * or the window does not exist). A null context turns the input method off for that window:
 * while it has the keyboard, keys arrive as plain key presses and the host's input method is
 * not asked for text. The process has one context, the default every window starts with; any
 * other non-null context is refused (null result, nothing changed). */
WINUSERAPI HIMC WINAPI ImmAssociateContext(HWND window, HIMC context);

/* The context of a window (null when it has none), to be given back with ImmReleaseContext. */
WINUSERAPI HIMC WINAPI ImmGetContext(HWND window);
WINUSERAPI BOOL WINAPI ImmReleaseContext(HWND window, HIMC context);

/* Where the input method's candidate list goes, in client coordinates of the window whose
 * context it is: CFS_CANDIDATEPOS puts its top left at ptCurrentPos, CFS_EXCLUDE keeps it off
 * rcArea (which holds ptCurrentPos, the caret), CFS_DEFAULT leaves it to follow the caret.
 * Only list 0 is kept; FALSE for another, an unknown style or a context not the window's. */
#define CFS_DEFAULT 0x0000
#define CFS_CANDIDATEPOS 0x0040
#define CFS_EXCLUDE 0x0080
typedef struct tagCANDIDATEFORM {
    DWORD dwIndex;
    DWORD dwStyle;
    POINT ptCurrentPos;
    RECT rcArea;
} CANDIDATEFORM, *LPCANDIDATEFORM;
WINUSERAPI BOOL WINAPI ImmSetCandidateWindow(HIMC context, LPCANDIDATEFORM form);

#endif
