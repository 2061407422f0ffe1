/*
 * qxhost.h - the few things that differ between the hosts the programs build for: the path
 * separator, the executable suffix, the uninstall script's name, and who calls a library's
 * entry point. Header only; used by lib/ and the programs.
 */
#ifndef QXHOST_H
#define QXHOST_H

/* QX_HOST_LOADER_ATTACHES: the system's loader calls DllMain of the libraries a program links
 * (Windows); elsewhere qxwin's loader does, for the libraries that registered themselves. */
#ifdef _WIN32
#define QX_PATH_SEPARATOR '\\'
#define QX_PATH_SEPARATOR_TEXT "\\"
#define QX_EXE_SUFFIX ".exe"
#define QX_UNINSTALL_SCRIPT "uninstall.bat"
#define QX_HOST_LOADER_ATTACHES 1
#else
#define QX_PATH_SEPARATOR '/'
#define QX_PATH_SEPARATOR_TEXT "/"
#define QX_EXE_SUFFIX ""
#define QX_UNINSTALL_SCRIPT "uninstall.sh"
#define QX_HOST_LOADER_ATTACHES 0
#endif

#endif
