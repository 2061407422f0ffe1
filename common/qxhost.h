/*
 * qxhost.h - the few things that differ between the hosts the programs build for: the path
 * separator, the executable suffix, the uninstall script's name, who calls a library's entry
 * point, how file names compare, what makes a path absolute, and whether "~" names the home
 * folder. Header only; used by lib/ and the programs.
 */
#ifndef QXHOST_H
#define QXHOST_H

/* QX_HOST_LOADER_ATTACHES: the system's loader calls DllMain of the libraries a program links
 * (Windows); elsewhere qxwin's loader does, for the libraries that registered themselves.
 * QX_HOST_NAMES_FOLD_CASE: the host's file names compare ignoring ASCII case.
 * QX_HOST_HOME_TILDE: a leading "~" stands for the user's home folder ($HOME). */
#ifdef _WIN32
#define QX_PATH_SEPARATOR '\\'
#define QX_PATH_SEPARATOR_TEXT "\\"
#define QX_EXE_SUFFIX ".exe"
#define QX_UNINSTALL_SCRIPT "uninstall.bat"
#define QX_HOST_LOADER_ATTACHES 1
#define QX_HOST_NAMES_FOLD_CASE 1
#define QX_HOST_HOME_TILDE 0
#else
#define QX_PATH_SEPARATOR '/'
#define QX_PATH_SEPARATOR_TEXT "/"
#define QX_EXE_SUFFIX ""
#define QX_UNINSTALL_SCRIPT "uninstall.sh"
#define QX_HOST_LOADER_ATTACHES 0
#define QX_HOST_NAMES_FOLD_CASE 0
#define QX_HOST_HOME_TILDE 1
#endif

/* Whether a path names its folder from the root (a drive or "\\" on Windows, "/" elsewhere). */
static inline int QxHostPathIsAbsolute(const char *path) {
#ifdef _WIN32
    return path[0] == '\\' || (path[0] != '\0' && path[1] == ':');
#else
    return path[0] == '/';
#endif
}

#endif
