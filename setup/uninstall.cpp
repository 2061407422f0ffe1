/*
 * uninstall.cpp - the removal: the program group and the uninstall key, then the files that
 * setup installed, as its manifest lists them. The uninstall script then removes the folders
 * that are left empty.
 */

#include "uninstall.h"

#include "host_files.h"
#include "program_group.h"
#include "qxhost.h"
#include "setup_state.h"

#include <ddeml.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr char kConfirm[] = "確定要移除嗎?";
constexpr char kNoDde[] = "無法取得DDE通訊代碼!";

// Deletes the files the manifest lists that are still as setup wrote them; a file the user has
// changed since (a settings file edited, say) stays. The names of those that stay.
std::vector<std::string> DeleteInstalledFiles(const std::string &folder) {
    std::vector<std::string> kept;
    for (const auto &[name, digest] : ReadManifest(folder)) {
        const std::string path = folder + QX_PATH_SEPARATOR_TEXT + name;
        if (UnchangedSinceInstall(path, digest))
            DeleteFileA(path.c_str());
        else if (TrustFolder(path) != FolderTrust::missing)
            kept.push_back(path);
    }
    DeleteFileA((folder + QX_PATH_SEPARATOR_TEXT SETUP_MANIFEST).c_str());
    return kept;
}

// The group the install made: the registry's display name when the entry is this folder's,
// since the user may have renamed the group in the setup dialog; else the script's.
std::string InstalledGroup(const std::string &folder) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY, &key) != ERROR_SUCCESS)
        return g_plan.groupName;
    const auto value = [&](LPCSTR name) {
        char text[512];
        DWORD size = sizeof text;
        DWORD type = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(text), &size) !=
                ERROR_SUCCESS ||
            type != REG_SZ || size == 0)
            return std::string();
        return std::string(text, std::strlen(text) < size ? std::strlen(text) : size);
    };
    const std::string script = value("UninstallString");
    const std::string group = value("DisplayName");
    RegCloseKey(key);
    const bool ours = script == folder + QX_PATH_SEPARATOR_TEXT UNINSTALL_SCRIPT;
    return ours && !group.empty() ? group : std::string(g_plan.groupName);
}

} // namespace

std::string ProgramFolder() {
    char path[256];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    if (length == 0 || length >= sizeof path)
        return {};
    std::string folder(path, length);
    const size_t separator = folder.rfind(QX_PATH_SEPARATOR);
    return separator == std::string::npos ? std::string(".") : folder.substr(0, separator);
}

int RunUninstall(const std::string &folder) {
    if (MessageBoxA(nullptr, kConfirm, g_plan.groupName, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    const DWORD instance = StartDde();
    if (instance == 0) {
        MessageBoxA(nullptr, kNoDde, g_plan.title, MB_OK);
        return 0;
    }
    SendShellCommand(instance, DeleteGroupCommand(InstalledGroup(folder)).c_str());
    DdeUninitialize(instance);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY);
    DeleteInstalledFiles(folder);
    return 1;
}
