/*
 * qxwin_loader.h - qxwin's load-time linking for POSIX hosts.
 *
 * On Windows the system calls a library's DllMain when a program that links it starts. Here a
 * library registers its entry point when it is loaded (a static initialiser, doing no other
 * work), and qxwin's main calls the registered entry points in registration order with
 * DLL_PROCESS_ATTACH before WinMain, and with DLL_PROCESS_DETACH in reverse order after it.
 */
#ifndef QXWIN_LOADER_H
#define QXWIN_LOADER_H

#include <windef.h>
#include <winbase.h>

typedef int(WINAPI *WINMAIN_PROC)(HINSTANCE, HINSTANCE, LPSTR, int);

/* Registers a library's entry point under its display name; returns its module handle. */
WINBASEAPI HINSTANCE QxRegisterLibrary(const char *name, DLLMAIN_PROC entry);

/* Runs a program: attach every registered library, WinMain, detach. Returns the exit status;
 * 1 when a library refused to attach (the reason goes to standard error). */
WINBASEAPI int QxRunProgram(int argc, char **argv, WINMAIN_PROC winMain);

#endif
