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

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr char kConfirm[] = "確定要移除嗎?";
constexpr char kNoDde[] = "無法取得DDE通訊代碼!";
constexpr char kWhatGoes[] = "將移除安裝在 ";
constexpr char kWhatStays[] =
    " 的程式和檔案，以及它的程式群組。\n您的學習記錄和設定會保留，不會刪除。";
constexpr char kRemoved[] = "移除完畢!";
constexpr char kChangedKept[] = "下列檔案在安裝後曾被修改，已保留：";

// Deletes the files the manifest lists that are still as setup wrote them; a file the user has
// changed since (a settings file edited, say) stays. The names of those that stay.
std::vector<std::string> DeleteInstalledFiles(const std::string &folder, const Manifest &manifest) {
    std::vector<std::string> kept;
    for (const auto &[name, digest] : manifest) {
        const std::string path = folder + QX_PATH_SEPARATOR_TEXT + name;
        if (UnchangedSinceInstall(path, digest))
            DeleteFileA(path.c_str());
        else if (TrustFolder(path) != FolderTrust::missing)
            kept.push_back(path);
    }
    DeleteFileA((folder + QX_PATH_SEPARATOR_TEXT SETUP_MANIFEST).c_str());
    return kept;
}

// A string value of the uninstall key at name; empty when there is none.
std::string KeyValue(const std::string &keyName, LPCSTR name) {
    HKEY key = nullptr;
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, keyName.c_str(), &key) != ERROR_SUCCESS)
        return {};
    char text[512];
    DWORD size = sizeof text;
    DWORD type = 0;
    const bool read = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(text),
                                       &size) == ERROR_SUCCESS &&
                      type == REG_SZ && size > 0;
    RegCloseKey(key);
    return read ? std::string(text, std::min<size_t>(std::strlen(text), size)) : std::string();
}

// Whether the entry at keyName is the one of the install in folder: its command line names
// this folder's script (quoted, or bare as earlier installs wrote it).
bool EntryIsFolders(const std::string &keyName, const std::string &folder) {
    const std::string command = KeyValue(keyName, "UninstallString");
    return command == UninstallCommandLine(folder) ||
           command == folder + QX_PATH_SEPARATOR_TEXT UNINSTALL_SCRIPT;
}

// The group the install made: the entry's display name, since the user may have renamed the
// group in the setup dialog; else the script's.
std::string InstalledGroup(const std::string &folder) {
    for (const std::string &key : {UninstallKey(folder), std::string(SHARED_UNINSTALL_KEY)}) {
        const std::string group = KeyValue(key, "DisplayName");
        if (EntryIsFolders(key, folder) && !group.empty())
            return group;
    }
    return g_plan.groupName;
}

// Where POSIX lets a running program delete its own file: the script and the folders that
// are left empty go here too, so that a removal started without the script ("setup /u" from
// the menu) leaves nothing behind either. The script removes them again, harmlessly.
void RemoveScriptAndEmptyFolders(const std::string &folder, const Manifest &manifest) {
    if (QX_PATH_SEPARATOR != '/')
        return;
    DeleteFileA((folder + "/" UNINSTALL_SCRIPT).c_str());
    std::set<std::string> folders;
    for (const auto &entry : manifest)
        for (size_t at = entry.first.rfind('/'); at != std::string::npos && at > 0;
             at = entry.first.rfind('/', at - 1))
            folders.insert(entry.first.substr(0, at));
    std::vector<std::string> deepestFirst(folders.begin(), folders.end());
    std::sort(deepestFirst.begin(), deepestFirst.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    for (const std::string &sub : deepestFirst)
        RemoveFolder(folder + "/" + sub);
    RemoveFolder(folder);
}

// The question before anything goes: which folder, and that the learner's record stays.
std::string Question(const std::string &folder) {
    return std::string(kConfirm) + "\n\n" + kWhatGoes + folder + kWhatStays;
}

// The end of a removal, naming the files that stay because the user changed them.
void ReportRemoved(const std::vector<std::string> &kept) {
    std::string text = kRemoved;
    if (!kept.empty()) {
        text += std::string("\n") + kChangedKept;
        for (size_t i = 0; i < kept.size() && i < 10; ++i)
            text += "\n" + kept[i];
        if (kept.size() > 10)
            text += "\n… (" + std::to_string(kept.size()) + ")";
    }
    MessageBoxA(nullptr, text.c_str(), g_plan.title, MB_OK | MB_ICONINFORMATION);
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
    if (MessageBoxA(nullptr, Question(folder).c_str(), g_plan.groupName,
                    MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    const DWORD instance = StartDde();
    if (instance == 0) {
        MessageBoxA(nullptr, kNoDde, g_plan.title, MB_OK);
        return 0;
    }
    SendShellCommand(instance, DeleteGroupCommand(InstalledGroup(folder)).c_str());
    DdeUninitialize(instance);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, UninstallKey(folder).c_str());
    if (EntryIsFolders(SHARED_UNINSTALL_KEY, folder))
        RegDeleteKeyA(HKEY_LOCAL_MACHINE, SHARED_UNINSTALL_KEY);
    const Manifest manifest = ReadManifest(folder);
    const std::vector<std::string> kept = DeleteInstalledFiles(folder, manifest);
    RemoveScriptAndEmptyFolders(folder, manifest);
    ReportRemoved(kept);
    return 1;
}
