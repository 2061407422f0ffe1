/*
 * winbase.h - kernel services of qxwin: files, memory blocks, profile strings, time, modules,
 * and the process entry conventions (WinMain, DllMain).
 */
#ifndef QXWIN_WINBASE_H
#define QXWIN_WINBASE_H

#include <windef.h>

/* DllMain reasons */
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3

/* Last error codes the kernel sets */
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
#define ERROR_BAD_FORMAT 11L
#define ERROR_OUTOFMEMORY 14L
#define ERROR_WRITE_FAULT 29L
#define ERROR_READ_FAULT 30L
#define ERROR_GEN_FAILURE 31L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_DISK_FULL 39L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_DISK_FULL 112L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_NEGATIVE_SEEK 131L
#define ERROR_DISCARDED 157L
#define ERROR_NOT_LOCKED 158L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_FILENAME_EXCED_RANGE 206L
#define ERROR_DIRECTORY 267L

WINBASEAPI DWORD WINAPI GetLastError(void);
WINBASEAPI void WINAPI SetLastError(DWORD code);

typedef BOOL(WINAPI *DLLMAIN_PROC)(HINSTANCE instance, DWORD reason, LPVOID reserved);

/* ---- whole-file access by handle ---- */
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040

#define FILE_BEGIN 0
#define FILE_CURRENT 1
#define FILE_END 2

#define FILE_ATTRIBUTE_READONLY 0x0001
#define FILE_ATTRIBUTE_HIDDEN 0x0002
#define FILE_ATTRIBUTE_SYSTEM 0x0004
#define FILE_ATTRIBUTE_DIRECTORY 0x0010
#define FILE_ATTRIBUTE_ARCHIVE 0x0020
#define FILE_ATTRIBUTE_NORMAL 0x0080
#define INVALID_FILE_ATTRIBUTES ((DWORD)-1)

typedef struct _SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

WINBASEAPI HFILE WINAPI _lopen(LPCSTR path, int mode);
WINBASEAPI HFILE WINAPI _lcreat(LPCSTR path, int attributes);
WINBASEAPI UINT WINAPI _lread(HFILE file, LPVOID buffer, UINT count);
WINBASEAPI UINT WINAPI _lwrite(HFILE file, LPCSTR buffer, UINT count);
WINBASEAPI LONG WINAPI _llseek(HFILE file, LONG offset, int origin);
WINBASEAPI HFILE WINAPI _lclose(HFILE file);

/* ---- files by handle: CreateFileA and friends ----
 * The subset the package uses: the access rights below, the five dispositions, no overlapped
 * transfers and no template. A handle opened with FILE_APPEND_DATA alone writes every block at
 * the end of the file in one step, so writers in several processes never interleave a block. */
#define GENERIC_READ 0x80000000UL
#define GENERIC_WRITE 0x40000000UL
#define FILE_APPEND_DATA 0x0004
#define FILE_SHARE_READ 0x00000001
#define FILE_SHARE_WRITE 0x00000002
#define FILE_SHARE_DELETE 0x00000004
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define INVALID_FILE_SIZE 0xFFFFFFFFU

typedef struct _OVERLAPPED {
    ULONG_PTR Internal;
    ULONG_PTR InternalHigh;
    DWORD Offset;
    DWORD OffsetHigh;
    HANDLE hEvent;
} OVERLAPPED, *LPOVERLAPPED;

/* Result: the handle, or INVALID_HANDLE_VALUE with the last error. OPEN_ALWAYS and CREATE_ALWAYS
 * on an existing file succeed with the last error ERROR_ALREADY_EXISTS. */
WINBASEAPI HANDLE WINAPI CreateFileA(LPCSTR path, DWORD access, DWORD share,
                                     LPSECURITY_ATTRIBUTES security, DWORD disposition,
                                     DWORD flags, HANDLE templateFile);
/* A short write (a full disk) fails, with the bytes written so far in *written. */
WINBASEAPI BOOL WINAPI WriteFile(HANDLE file, LPCVOID buffer, DWORD count, LPDWORD written,
                                 LPOVERLAPPED overlapped);
/* Reads up to count bytes; *read 0 at the end of the file. */
WINBASEAPI BOOL WINAPI ReadFile(HANDLE file, LPVOID buffer, DWORD count, LPDWORD read,
                                LPOVERLAPPED overlapped);
WINBASEAPI DWORD WINAPI GetFileSize(HANDLE file, LPDWORD high);
#define INVALID_SET_FILE_POINTER 0xFFFFFFFFU
/* Moves the handle's position (method FILE_BEGIN, FILE_CURRENT or FILE_END); result the low
 * part of the new position, *high its high part when high is given, INVALID_SET_FILE_POINTER
 * with the last error on failure. */
WINBASEAPI DWORD WINAPI SetFilePointer(HANDLE file, LONG distance, LPLONG high, DWORD method);
/* Ends the file at the handle's position, cutting or extending it. */
WINBASEAPI BOOL WINAPI SetEndOfFile(HANDLE file);
#define FILE_TYPE_UNKNOWN 0x0000
#define FILE_TYPE_DISK 0x0001
#define FILE_TYPE_CHAR 0x0002
#define FILE_TYPE_PIPE 0x0003
/* What a handle names: a disk file, a character device or a pipe (a FIFO, a socket). */
WINBASEAPI DWORD WINAPI GetFileType(HANDLE file);
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE object);

WINBASEAPI BOOL WINAPI CreateDirectoryA(LPCSTR path, LPSECURITY_ATTRIBUTES security);
#define MOVEFILE_REPLACE_EXISTING 0x00000001
#define MOVEFILE_WRITE_THROUGH 0x00000008
/* Renames a file in one step; with MOVEFILE_REPLACE_EXISTING an existing target is replaced.
 * With MOVEFILE_WRITE_THROUGH it returns once the file's data and the rename are on disk. */
WINBASEAPI BOOL WINAPI MoveFileExA(LPCSTR existing, LPCSTR target, DWORD flags);
WINBASEAPI BOOL WINAPI DeleteFileA(LPCSTR path);
WINBASEAPI BOOL WINAPI CopyFileA(LPCSTR existing, LPCSTR target, BOOL failIfExists);
WINBASEAPI DWORD WINAPI GetCurrentDirectoryA(DWORD size, LPSTR buffer);
WINBASEAPI BOOL WINAPI SetCurrentDirectoryA(LPCSTR path);
WINBASEAPI DWORD WINAPI GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);
/* NULL: the program's own module; otherwise a loaded library by name, ".dll" optional. */
WINBASEAPI HMODULE WINAPI GetModuleHandleA(LPCSTR name);

/* ---- movable memory blocks ---- */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_INVALID_HANDLE 0x8000
#define GMEM_LOCKCOUNT 0x00FF
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)

WINBASEAPI HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes);
WINBASEAPI HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
WINBASEAPI LPVOID WINAPI GlobalLock(HGLOBAL block);
WINBASEAPI BOOL WINAPI GlobalUnlock(HGLOBAL block);
WINBASEAPI HGLOBAL WINAPI GlobalFree(HGLOBAL block);
WINBASEAPI SIZE_T WINAPI GlobalSize(HGLOBAL block);

/* ---- profile strings ----
 * A file name without a folder is taken from the current directory (Windows would look in its
 * own directory); section and key names ignore ASCII case. */
WINBASEAPI DWORD WINAPI GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR fallback,
                                                 LPSTR buffer, DWORD size, LPCSTR file);
WINBASEAPI UINT WINAPI GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT fallback, LPCSTR file);

/* ---- time ---- */
WINBASEAPI DWORD WINAPI GetTickCount(void);

/* ---- starting programs ---- */
/* Show commands a started program receives as its WinMain show argument (also in winuser.h,
 * with the same values). */
#ifndef SW_HIDE
#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
#define SW_SHOWDEFAULT 10
#endif

/* Starts the program of a command line without waiting for it. Result: above 31 on success,
 * otherwise 0 (out of resources), ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND or
 * ERROR_BAD_FORMAT. */
WINBASEAPI UINT WINAPI WinExec(LPCSTR commandLine, UINT show);

/* ---- processes: a started program by handle, to learn when it ends ---- */
#define STARTF_USESHOWWINDOW 0x00000001
typedef struct _STARTUPINFOA {
    DWORD cb;
    LPSTR lpReserved;
    LPSTR lpDesktop;
    LPSTR lpTitle;
    DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
    DWORD dwFlags;
    WORD wShowWindow;
    WORD cbReserved2;
    BYTE *lpReserved2;
    HANDLE hStdInput, hStdOutput, hStdError;
} STARTUPINFOA, *LPSTARTUPINFOA;

typedef struct _PROCESS_INFORMATION {
    HANDLE hProcess;
    HANDLE hThread;
    DWORD dwProcessId;
    DWORD dwThreadId;
} PROCESS_INFORMATION, *LPPROCESS_INFORMATION;

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_TIMEOUT 0x00000102L
#define WAIT_FAILED 0xFFFFFFFF
#define STILL_ACTIVE 259

/* Starts the program of commandLine (found as WinExec finds it; applicationName, the security
 * attributes, the environment and the folder must be null, flags 0), showing its first window
 * as startup's wShowWindow asks when STARTF_USESHOWWINDOW is set. Fills the process's handles,
 * to be closed with CloseHandle. FALSE with the last error ERROR_FILE_NOT_FOUND,
 * ERROR_PATH_NOT_FOUND, ERROR_BAD_FORMAT, ERROR_INVALID_PARAMETER or ERROR_NOT_ENOUGH_MEMORY. */
WINBASEAPI BOOL WINAPI CreateProcessA(LPCSTR applicationName, LPSTR commandLine,
                                      LPSECURITY_ATTRIBUTES processAttributes,
                                      LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles,
                                      DWORD creationFlags, LPVOID environment,
                                      LPCSTR currentDirectory, LPSTARTUPINFOA startup,
                                      LPPROCESS_INFORMATION information);
/* Waits up to milliseconds (INFINITE: without limit) for a process (or its main thread) to end:
 * WAIT_OBJECT_0 once it has, WAIT_TIMEOUT, or WAIT_FAILED for a handle that is none. */
WINBASEAPI DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds);
/* STILL_ACTIVE while the process runs; then its exit status, or 128 plus the number of the
 * signal that ended it. FALSE (ERROR_INVALID_HANDLE) for a handle that is none. */
WINBASEAPI BOOL WINAPI GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
/* Closes a process or thread handle; FALSE (ERROR_INVALID_HANDLE) for any other. */
WINBASEAPI BOOL WINAPI CloseHandle(HANDLE handle);

/* ---- program entry: qxwin's main calls every linked library's DllMain, then WinMain ---- */
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showMode);

/* ---- code page 950 ---- */
WINBASEAPI BOOL WINAPI IsDBCSLeadByte(BYTE value);

/* ---- conversions between code pages and UTF-16 ----
 * Code pages: CP_ACP and 950 (Big5), CP_UTF8. A length of -1 takes the string to its 0, which is
 * converted too; an output size of 0 asks for the size needed. Result: the units written (or
 * needed), or 0 with ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER. A character with no
 * form in the target becomes '?' (Big5) or U+FFFD (UTF-16, UTF-8). */
#define CP_ACP 0
#define CP_UTF8 65001
WINBASEAPI int WINAPI MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int length,
                                          LPWSTR wide, int wideSize);
WINBASEAPI int WINAPI WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR wide, int length,
                                          LPSTR text, int size, LPCSTR fallback,
                                          LPBOOL usedFallback);

#endif
