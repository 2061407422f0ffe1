/*
 * qxhost.h - the few things that differ between the hosts the programs build for: the path
 * separator and the executable suffix. Header only; used by lib/ and the programs.
 */
#ifndef QXHOST_H
#define QXHOST_H

#ifdef _WIN32
#define QX_PATH_SEPARATOR '\\'
#define QX_PATH_SEPARATOR_TEXT "\\"
#define QX_EXE_SUFFIX ".exe"
#else
#define QX_PATH_SEPARATOR '/'
#define QX_PATH_SEPARATOR_TEXT "/"
#define QX_EXE_SUFFIX ""
#endif

#endif
