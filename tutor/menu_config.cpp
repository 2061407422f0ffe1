/*
 * menu_config.cpp - the lesson menu's configuration: the [MAIN] section of QXTUT.INI in the
 * current directory, and the pictures and the menu file it names.
 */
#include "tutor.h"
#include "course_menu.h"
#include "qxhost.h"
#include "qxshare.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

char szHelpCommand[TUTOR_BUFFER]; // "HLPfile", with the help tail once composed
BOOL bHelpTooLong;                // the help command and its tail did not fit
HGLOBAL hDrawPicture;             // background picture
char szDrawFile[100];             // the file it was read from
HGLOBAL hWaitPicture;             // wait picture
HGLOBAL hMenuFile;                // menu file

static const char szSection[] = "MAIN";

// Reads key of [MAIN] into file; an empty value is also said on standard error, with the
// configuration's path: the message box that follows (the loader's "檔案開啟錯誤！") names no
// key, and the file itself did open.
static void ReadFileKey(LPCSTR path, LPCSTR key, LPSTR file, DWORD size) {
    file[0] = '\0';
    if (path[0] != '\0')
        GetPrivateProfileStringA(szSection, key, "", file, size, path);
    if (file[0] == '\0')
        std::fprintf(stderr, "tutor: %s: [%s] has no %s\n", path[0] != '\0' ? path : "QXTUT.INI",
                     szSection, key);
}

BOOL ConfigPath(LPSTR path, UINT size, LPCSTR directory) {
    return QxHostJoinPath(path, size, directory, "QXTUT.INI");
}

BOOL LoadMenuConfig(void) {
    char directory[TUTOR_BUFFER];
    char path[TUTOR_BUFFER];
    char file[100];

    // A directory too long for the buffer reads like a missing configuration: every key empty.
    const DWORD got = GetCurrentDirectoryA(sizeof directory, directory);
    if (got == 0 || got >= sizeof directory || !ConfigPath(path, sizeof path, directory))
        path[0] = '\0';
    bHelpTooLong = FALSE;
    szHelpCommand[0] = '\0';
    if (path[0] != '\0')
        GetPrivateProfileStringA(szSection, "HLPfile", "", szHelpCommand, 255, path);

    ReadFileKey(path, "DRWfile", file, sizeof file);
    std::strcpy(szDrawFile, file);
    if ((hDrawPicture = LoadDat(file)) == nullptr)
        return FALSE;
    ReadFileKey(path, "WaitFile", file, sizeof file);
    if ((hWaitPicture = LoadDat(file)) == nullptr)
        return FALSE;
    ReadFileKey(path, "DATfile", file, sizeof file);
    if ((hMenuFile = LoadMenuFile(file)) == nullptr)
        return FALSE;
    LoadCourseMenu(path);
    return TRUE;
}

void FreeMenuConfig(void) {
    for (HGLOBAL *block : {&hDrawPicture, &hWaitPicture, &hMenuFile}) {
        if (*block != nullptr)
            GlobalFree(*block);
        *block = nullptr;
    }
}
