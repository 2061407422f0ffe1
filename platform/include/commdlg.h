/*
 * commdlg.h - the open and save file dialogs of qxwin. Declarations only.
 */
#ifndef QXWIN_COMMDLG_H
#define QXWIN_COMMDLG_H

#include <windows.h>

typedef UINT_PTR(CALLBACK *LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;      /* pairs of description and pattern, each NUL-ended, then a NUL */
    LPSTR lpstrCustomFilter; /* not used by these dialogs */
    DWORD nMaxCustFilter;
    DWORD nFilterIndex; /* 1 for the first pair */
    LPSTR lpstrFile;    /* in: a name or path to start from; out: the chosen full path */
    DWORD nMaxFile;     /* bytes of lpstrFile, the terminating NUL included */
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt; /* added to a name typed without an extension */
    LPARAM lCustData;
    LPOFNHOOKPROC lpfnHook;
    LPCSTR lpTemplateName;
} OPENFILENAMEA, *LPOPENFILENAMEA;
typedef OPENFILENAMEA OPENFILENAME;
typedef LPOPENFILENAMEA LPOPENFILENAME;

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ENABLETEMPLATEHANDLE 0x00000080
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000

/* CommDlgExtendedError results */
#define CDERR_STRUCTSIZE 0x0001
#define CDERR_INITIALIZATION 0x0002
#define CDERR_NOTEMPLATE 0x0003
#define CDERR_NOHINSTANCE 0x0004
#define FNERR_SUBCLASSFAILURE 0x3001
#define FNERR_INVALIDFILENAME 0x3002
#define FNERR_BUFFERTOOSMALL 0x3003

/* Runs the open dialog, modal for hwndOwner: a file name field, the files of the current folder
 * that match the chosen type, the folders to move through, the types of lpstrFilter. TRUE when
 * the user chose a file: its full path (Big5) is in lpstrFile, with nFileOffset and
 * nFileExtension set. FALSE on Cancel, with lpstrFile unchanged and CommDlgExtendedError 0;
 * FALSE with an error code when the structure is wrong or the path does not fit in nMaxFile
 * (FNERR_BUFFERTOOSMALL: the first two bytes of lpstrFile then hold the size needed). Flags
 * used: OFN_HIDEREADONLY, OFN_PATHMUSTEXIST, OFN_FILEMUSTEXIST, OFN_READONLY. */
WINBASEAPI BOOL WINAPI GetOpenFileNameA(LPOPENFILENAMEA ofn);
/* The save dialog, as the open dialog; OFN_OVERWRITEPROMPT asks before an existing file is
 * chosen. */
WINBASEAPI BOOL WINAPI GetSaveFileNameA(LPOPENFILENAMEA ofn);
/* Why the last file dialog returned FALSE; 0 for a cancel. */
WINBASEAPI DWORD WINAPI CommDlgExtendedError(void);

#define GetOpenFileName GetOpenFileNameA
#define GetSaveFileName GetSaveFileNameA

#endif
