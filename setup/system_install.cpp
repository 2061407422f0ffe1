// system_install.cpp - setup on a system-wide install. The package manager owns the programs
// and the pack there; every user can start them from the menu already, so the only thing left
// for setup is a copy in the user's own folder that a teacher may edit.

#include "system_install.h"
#include "setup_state.h"

#include "qxhost.h"

#include <cstring>

namespace {

constexpr char kMarker[] = "SYSTEM.INS";
constexpr char kSystemFolder[] = "/usr";
constexpr char kOffer[] =
    "穹鍵輸入法教學軟體已安裝在這部電腦的系統裡，每位使用者都可以從選單直接使用，"
    "不必再安裝。\n\n要把課程複製一份到自己的資料夾，以老師的身分編輯嗎？";
constexpr char kRefused[] = "系統的資料夾（/usr）由套件管理程式管理，請選擇自己的資料夾!";

BOOL systemInstall = FALSE; // set by IsSystemInstall, for RefuseSystemFolder

BOOL UnderSystemFolder(LPCSTR path) {
    const size_t length = std::strlen(kSystemFolder);
    return std::strncmp(path, kSystemFolder, length) == 0 &&
           (path[length] == '\0' || path[length] == '/');
}

} // namespace

BOOL IsSystemInstall(LPCSTR packageFolder) {
    const std::string marker = std::string(packageFolder) + QX_PATH_SEPARATOR_TEXT + kMarker;
    const HFILE file = _lopen(marker.c_str(), OF_READ);
    systemInstall = file != HFILE_ERROR;
    if (file != HFILE_ERROR)
        _lclose(file);
#ifndef _WIN32
    systemInstall = systemInstall || UnderSystemFolder(packageFolder);
#endif
    return systemInstall;
}

BOOL OfferTeacherCopy() {
    char folder[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(sizeof folder, folder);
    if (length == 0 || length >= sizeof folder || !IsSystemInstall(folder))
        return TRUE;
    // The proposed folder is the user's own, whatever the script proposes.
    if (UnderSystemFolder(g_plan.installPath) || g_plan.installPath[0] == '\0')
        std::strcpy(g_plan.installPath, "~/qxtut");
    return MessageBoxA(nullptr, kOffer, g_plan.title, MB_YESNO | MB_ICONINFORMATION) == IDYES;
}

LPCSTR RefuseSystemFolder(LPCSTR installPath) {
    return systemInstall && UnderSystemFolder(installPath) ? kRefused : nullptr;
}
