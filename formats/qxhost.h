/*
 * qxhost.h - the few things that differ between the hosts the programs build for: the path
 * separator, the executable suffix, the uninstall script's name, who calls a library's entry
 * point, how file names compare, what makes a path absolute, whether "~" names the home
 * folder, and how a trailing separator is removed and a name joined to a folder. Header only
 * (C++); used by lib/ and the programs.
 */
#ifndef QXHOST_H
#define QXHOST_H

#include <windows.h>

#include <string.h>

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

/* Length of path once one trailing separator is removed: a root becomes the empty prefix. The
 * scan steps over double-byte characters, since a trail byte may be the separator's byte
 * (0x5C): a folder named with 功 (A5 5C) at its end keeps its last character whole. */
static inline size_t QxHostTrimmedLengthWith(const char *path, char separator) {
    size_t length = 0;
    size_t last = 0; /* start of the last character */
    while (path[length] != '\0') {
        last = length;
        length +=
            IsDBCSLeadByte(static_cast<BYTE>(path[length])) && path[length + 1] != '\0' ? 2 : 1;
    }
    return length > 0 && last == length - 1 && path[last] == separator ? last : length;
}

static inline size_t QxHostTrimmedLength(const char *path) {
    return QxHostTrimmedLengthWith(path, QX_PATH_SEPARATOR);
}

/* Removes one trailing separator of path, in place. */
static inline void QxHostTrimSeparator(char *path) {
    path[QxHostTrimmedLength(path)] = '\0';
}

/* Writes directory, one separator and name into out (size bytes): TRUE when it fits, else
 * FALSE with out empty. A trailing separator of directory is not doubled, so "/" and "QXTUT.INI"
 * give "/QXTUT.INI". */
static inline BOOL QxHostJoinPath(char *out, size_t size, const char *directory, const char *name) {
    const size_t kept = QxHostTrimmedLength(directory);
    const size_t nameLength = strlen(name);
    if (size == 0)
        return FALSE;
    if (kept + 1 + nameLength + 1 > size) {
        out[0] = '\0';
        return FALSE;
    }
    memmove(out, directory, kept);
    out[kept] = QX_PATH_SEPARATOR;
    memcpy(out + kept + 1, name, nameLength + 1);
    return TRUE;
}

#endif
