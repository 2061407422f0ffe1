/*
 * uninstall.cpp - the removal: the program group and the uninstall key, then the files that
 * setup installed, as its manifest lists them. The uninstall script then removes the folders
 * that are left empty.
 */

#include "uninstall.h"

#include "program_group.h"
#include "qxhost.h"
#include "setup_state.h"

#include <ddeml.h>

#include <cstring>
#include <string>

namespace {

constexpr char kConfirm[] = "確定要移除嗎?";
constexpr char kNoDde[] = "無法取得DDE通訊代碼!";

std::string ReadWhole(const std::string &path) {
    std::string bytes;
    const HFILE file = _lopen(path.c_str(), OF_READ);
    if (file == HFILE_ERROR)
        return bytes;
    char block[4096];
    for (UINT n;
         (n = _lread(file, block, sizeof block)) > 0 && n != static_cast<UINT>(HFILE_ERROR);)
        bytes.append(block, n);
    _lclose(file);
    return bytes;
}

// A manifest line names a file inside the install folder: relative, without "." or ".."
// parts, so a changed manifest cannot reach outside it.
bool InsideFolder(const std::string &name) {
    if (name.empty() || name[0] == QX_PATH_SEPARATOR || name.find(':') != std::string::npos)
        return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find(QX_PATH_SEPARATOR, start);
        if (end == std::string::npos)
            end = name.size();
        const std::string part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

void DeleteInstalledFiles(const std::string &folder) {
    const std::string manifest = folder + QX_PATH_SEPARATOR_TEXT SETUP_MANIFEST;
    const std::string text = ReadWhole(manifest);
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string name = text.substr(start, end - start);
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        if (InsideFolder(name))
            DeleteFileA((folder + QX_PATH_SEPARATOR_TEXT + name).c_str());
        start = end + 1;
    }
    DeleteFileA(manifest.c_str());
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
    SendShellCommand(instance, DeleteGroupCommand(g_plan.groupName).c_str());
    DdeUninitialize(instance);
    RegDeleteKeyA(HKEY_LOCAL_MACHINE, UNINSTALL_KEY);
    DeleteInstalledFiles(folder);
    return 1;
}
