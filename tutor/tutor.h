/*
 * tutor.h - what the lesson menu's files share: the loaded configuration and menu file, the
 * menu file readers and the window procedures.
 */
#ifndef TUTOR_H
#define TUTOR_H

#include <windows.h>

#define TUTOR_TITLE "穹鍵輸入法教學軟體" /* main class name, window title, message captions */
#define TUTOR_BUFFER 256                 /* configuration path, help command, started command */

/* ---- menu_config.cpp: the [MAIN] section of QXTUT.INI ---- */

extern char szHelpCommand[TUTOR_BUFFER]; /* "HLPfile", with the help tail once composed */
extern BOOL bHelpTooLong;                /* the help command and its tail did not fit */
extern HGLOBAL hDrawPicture;             /* "DRWfile": the background picture */
extern char szDrawFile[100];             /* its file name, as the configuration gives it */
extern HGLOBAL hWaitPicture;             /* "WaitFile": the wait picture */
extern HGLOBAL hMenuFile;                /* "DATfile": the menu file, block offset = file offset */

/* directory: a current directory. Writes directory, less one trailing separator, and the
 * separator and "QXTUT.INI" into path. FALSE (path empty) when it does not fit. */
BOOL ConfigPath(LPSTR path, UINT size, LPCSTR directory);
/* Reads the help command and loads the two pictures and the menu file, stopping at the first
 * that fails. TRUE when all three loaded. */
BOOL LoadMenuConfig(void);
/* Frees what LoadMenuConfig loaded. */
void FreeMenuConfig(void);

/* ---- menu_file.cpp: loading and reading the menu file ---- */

/* path: the menu file. Result: a movable block holding the whole file (at most 65535 bytes),
 * or null after a system-modal message box. */
HGLOBAL LoadMenuFile(LPCSTR path);

/* The readers take the locked file and its length and read nothing outside it. */
/* The entries whose box and group offset both lie inside the file (at most the stored N). */
UINT MenuEntryCount(const BYTE *file, UINT size);
/* The list box, the title box and entry box i, clipped to the 640 x 442 client area; an empty
 * rectangle when outside the file or the window. */
void MenuListBox(const BYTE *file, UINT size, LPRECT rect);
void MenuTitleBox(const BYTE *file, UINT size, LPRECT rect);
void MenuEntryBox(const BYTE *file, UINT size, UINT entry, LPRECT rect);
/* The group offset of an entry; 0 (no group) when it lies outside the file. */
UINT MenuGroup(const BYTE *file, UINT size, UINT entry);
/* The group's title, "" when there is none or it has no end mark inside the file. */
LPCSTR GroupTitle(const BYTE *file, UINT size, UINT group);
/* The number of label and command pairs that end inside the file before the group's end. */
UINT GroupItemCount(const BYTE *file, UINT size, UINT group);
/* Label and command of item k; FALSE when the group has no such item. */
BOOL GroupItem(const BYTE *file, UINT size, UINT group, UINT item, LPCSTR *label, LPCSTR *command);

/* ---- tutor.cpp: the windows ---- */

/* Makes the main window's class, "MenuControl" and "ItemControl" known. */
BOOL RegisterTutorClasses(HINSTANCE instance);

/* ---- review_due.cpp: what the learner schedule has due today ---- */

/* Reads the learner's record again for the characters due today. */
void RefreshReviewDue(void);
/* "今天要複習 N 字" for the lessons entry; empty when nothing is due. */
LPCSTR ReviewDueLine(void);

#endif
