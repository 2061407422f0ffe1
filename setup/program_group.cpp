/*
 * program_group.cpp - the program group with its items and the uninstall entry, made through
 * the program manager's DDE service and the registry.
 */

#include "program_group.h"

#include "copy_walk.h"
#include "host_files.h"
#include "qxhost.h"
#include "setup_state.h"

#include <ddeml.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

constexpr char kNoDde[] = "無法取得DDE通訊代碼!";
constexpr char kCreateGroupFailed[] = "SendShellCommand(CreateGroup) failed!";
constexpr char kAddItemFailed[] = "SendShellCommand(AddItem) failed!";
constexpr char kInstalled[] = "安裝完畢!";
// Said by the uninstall script when setup could not carry out the removal (no parentheses,
// ampersands or quotes: the command interpreter would read them).
#define kCannotRun "無法執行移除程式 setup，所有檔案和移除資訊都沒有變動。"
constexpr char kNoUninstallKey[] = "無法在登錄資料中寫入移除資訊。";
constexpr char kAllRemoved[] = "這次安裝寫入的檔案、程式群組和移除資訊已全部移除。";
constexpr char kNotAllRemoved[] = "這次安裝寫入的下列項目無法移除，請自行刪除：";

HDDEDATA CALLBACK NoData(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

#ifndef _WIN32
// A path word for the shell: in single quotes, a quote inside as '\''.
std::string ShellQuoted(const std::string &text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}
#endif

std::string InstalledPath(const std::string &name) {
    return std::string(g_plan.installPath) + QX_PATH_SEPARATOR_TEXT + name;
}

} // namespace

DWORD StartDde() {
    DWORD instance = 0;
    if (DdeInitializeA(&instance, NoData, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR)
        return 0;
    return instance;
}

int SendShellCommand(DWORD instance, LPCSTR command) {
    const HSZ progman = DdeCreateStringHandleA(instance, "PROGMAN", CP_WINANSI);
    const HCONV conversation = DdeConnect(instance, progman, progman, nullptr);
    int accepted = 0;
    if (conversation != nullptr) {
        LPBYTE data = reinterpret_cast<LPBYTE>(const_cast<LPSTR>(command));
        accepted =
            DdeClientTransaction(data, static_cast<DWORD>(std::strlen(command) + 1), conversation,
                                 nullptr, CF_TEXT, XTYP_EXECUTE, 1000, nullptr) != nullptr;
        DdeDisconnect(conversation);
    }
    DdeFreeStringHandle(instance, progman);
    return accepted;
}

std::string ShellArgument(const std::string &text) {
    bool special = !text.empty() && (text.front() == ' ' || text.back() == ' ');
    for (size_t i = 0; i < text.size(); ++i) {
        if (IsDBCSLeadByte(static_cast<BYTE>(text[i])) && i + 1 < text.size()) {
            ++i; // a trail byte such as ']' is part of its character
            continue;
        }
        special = special || std::strchr(",()[]\"", text[i]) != nullptr;
    }
    if (!special)
        return text;
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string DeleteGroupCommand(const std::string &group) {
    return "[DeleteGroup(" + ShellArgument(group) + ")]";
}

std::string CreateGroupCommand(const std::string &group) {
    return "[CreateGroup(" + ShellArgument(group) + ")]";
}

namespace {

// The program an item's command names (its first word, or the quoted name), and the rest.
struct ProgramAndArguments {
    std::string program, arguments;
};

ProgramAndArguments SplitCommand(const std::string &command) {
    if (!command.empty() && command[0] == '"') {
        const size_t close = command.find('"', 1);
        if (close == std::string::npos)
            return {command.substr(1), {}};
        return {command.substr(1, close - 1), command.substr(close + 1)};
    }
    const size_t end = std::min(command.find(' '), command.size());
    return {command.substr(0, end), command.substr(end)};
}

// The item's command line with its program, inside the install path, in double quotes: a
// blank in the install path must not end the program's name, or a program planted at the
// part before the blank would be started in its place.
std::string QuotedCommandLine(const std::string &installPath, const std::string &command) {
    const ProgramAndArguments split = SplitCommand(command);
#ifdef _WIN32
    // The Windows shell takes the argument as the program's path and finds where it ends by
    // itself, blanks and all: a quote would become part of the name.
    return installPath + "\\" + split.program + split.arguments;
#else
    return "\"" + installPath + QX_PATH_SEPARATOR_TEXT + split.program + "\"" + split.arguments;
#endif
}

// AddItem's arguments after the command line and the name: the icon file (index 0), no
// position, the install folder as the working directory (the programs find their data
// there), and for the removal item the request to start it minimized.
std::string ItemTail(const std::string &installPath, const std::string &iconFile, bool minimized) {
    std::string tail(1, ',');
    tail += ShellArgument(installPath + QX_PATH_SEPARATOR_TEXT + iconFile);
    tail += ",0,,,";
    tail += ShellArgument(installPath);
    if (minimized)
        tail += ",,1,";
    return tail;
}

} // namespace

std::string AddItemCommand(const std::string &installPath, const std::string &command,
                           const std::string &name) {
    return "[AddItem(" + ShellArgument(QuotedCommandLine(installPath, command)) + "," +
           ShellArgument(name) + ItemTail(installPath, SplitCommand(command).program, false) + ")]";
}

std::string AddUninstallItemCommand(const std::string &installPath, const std::string &group) {
    // The script has no icon of its own: it shows setup's.
    return "[AddItem(" + ShellArgument(QuotedCommandLine(installPath, UNINSTALL_SCRIPT)) + "," +
           ShellArgument("移除" + group) + ItemTail(installPath, SETUP_PROGRAM, true) + ")]";
}

std::string UninstallKey(const std::string &installPath) {
    // FNV-1a over the path, ASCII case folded where the host's names fold it.
    uint64_t hash = 0xcbf29ce484222325ull;
    for (char c : installPath) {
        if (QX_HOST_NAMES_FOLD_CASE && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    }
    char name[40];
    std::snprintf(name, sizeof name, "QXTUT-%016llx", static_cast<unsigned long long>(hash));
    return UNINSTALL_ROOT "\\" + std::string(name);
}

std::string UninstallCommandLine(const std::string &installPath) {
    return "\"" + installPath + QX_PATH_SEPARATOR_TEXT UNINSTALL_SCRIPT "\"";
}

std::string UninstallScriptText(const std::string &installPath,
                                const std::vector<std::string> &createdFolders) {
#ifdef _WIN32
    // The program in quotes: a blank would end its name, and without quotes the C runtime
    // cuts a name with double-byte characters wrongly and setup never sees "/u". setup ends
    // with 1 when it has removed the package: only then does the script delete what setup
    // cannot delete while it runs. Any other code above 1 (setup.exe missing or not started)
    // leaves everything, the entry included, and says so.
    const std::string setup = installPath + "\\" SETUP_PROGRAM;
    std::string text = "@\"" + setup + "\" /u\r\n@if errorlevel 2 (echo " kCannotRun +
                       " & pause & exit /b 1)\r\n@if errorlevel 1 (del \"" + setup + "\" & del \"" +
                       installPath + "\\" UNINSTALL_SCRIPT "\"";
    for (auto folder = createdFolders.rbegin(); folder != createdFolders.rend(); ++folder)
        text += " & rd \"" + installPath + "\\" + *folder + "\"";
    return HostName(text + " & rd \"" + installPath + "\")\r\n");
#else
    // setup itself deletes the files it installed; what is left is this script and the
    // folders, which rmdir removes only when they are empty. Only an exit code of 1 means that
    // setup removed the package; any other above it (setup missing, or ended by a signal)
    // leaves everything and says so.
    std::string text = "#!/bin/sh\n" + ShellQuoted(installPath + "/" SETUP_PROGRAM) + " /u\n";
    text += "status=$?\nif [ $status -eq 1 ]; then rm -f -- " +
            ShellQuoted(installPath + "/" UNINSTALL_SCRIPT) + "; rmdir --";
    for (auto folder = createdFolders.rbegin(); folder != createdFolders.rend(); ++folder)
        text += " " + ShellQuoted(installPath + "/" + *folder);
    text += " " + ShellQuoted(installPath) + " 2>/dev/null || :\n";
    return HostName(text + "elif [ $status -ge 2 ]; then echo '" kCannotRun "' >&2; exit " +
                    "$status; fi\n");
#endif
}

BOOL WriteFileReplacing(LPCSTR path, const std::string &bytes) {
    const std::string temporary = std::string(path) + ".new";
    DeleteFileA(temporary.c_str()); // one left by a killed run, or anything else of that name
    const HFILE file = _lcreat(temporary.c_str(), 0);
    if (file == HFILE_ERROR)
        return FALSE;
    const UINT written = _lwrite(file, bytes.data(), static_cast<UINT>(bytes.size()));
    const bool closed = _lclose(file) != HFILE_ERROR;
    if (written != bytes.size() || !closed ||
        !MoveFileExA(temporary.c_str(), path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileA(temporary.c_str());
        return FALSE;
    }
    return TRUE;
}

namespace {

// What step 1002 has written so far, for undoing it when a later part fails.
struct Written {
    bool manifest = false, script = false, group = false, key = false;
};

// A failure's message: what could not be done and why.
std::string CannotWrite(const std::string &path, DWORD error) {
    return "無法寫入 " + path + "：" + FailureReason(error) + "。";
}

// The manifest and the uninstall script; empty, or the message of the one that failed.
std::string WriteUninstaller(Written &written) {
    const std::string manifest = InstalledPath(SETUP_MANIFEST);
    if (!WriteFileReplacing(manifest.c_str(), ManifestText(g_plan.installPath, g_installedFiles)))
        return CannotWrite(manifest, GetLastError());
    written.manifest = true;
    const std::string script = InstalledPath(UNINSTALL_SCRIPT);
    const std::string scriptText = UninstallScriptText(g_plan.installPath, g_createdFolders);
    if (scriptText.empty())
        return CannotWrite(script, ERROR_INVALID_NAME);
    if (!WriteFileReplacing(script.c_str(), scriptText))
        return CannotWrite(script, GetLastError());
    written.script = true;
    return {};
}

// The registry key of the uninstall entry, both values set; FALSE when any part failed.
BOOL WriteUninstallKey(Written &written) {
    HKEY key = nullptr;
    const std::string keyName = UninstallKey(g_plan.installPath);
    if (RegOpenKeyA(HKEY_LOCAL_MACHINE, keyName.c_str(), &key) != ERROR_SUCCESS &&
        RegCreateKeyA(HKEY_LOCAL_MACHINE, keyName.c_str(), &key) != ERROR_SUCCESS)
        return FALSE;
    written.key = true;
    const auto set = [&](LPCSTR name, const std::string &value) {
        return RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE *>(value.c_str()),
                              static_cast<DWORD>(value.size() + 1)) == ERROR_SUCCESS;
    };
    const bool done = set("DisplayName", g_plan.groupName) &&
                      set("UninstallString", UninstallCommandLine(g_plan.installPath)) &&
                      set("InstallLocation", g_plan.installPath);
    return RegCloseKey(key) == ERROR_SUCCESS && done;
}

// The group, its items and the uninstall entry; empty, or the message of what failed.
std::string MakeGroupAndEntry(DWORD instance, Written &written) {
    SendShellCommand(instance, DeleteGroupCommand(g_plan.groupName).c_str());
    if (!SendShellCommand(instance, CreateGroupCommand(g_plan.groupName).c_str()))
        return kCreateGroupFailed;
    written.group = true;
    for (const SetupItem &item : g_plan.items) {
        const std::string command = AddItemCommand(g_plan.installPath, item.command, item.name);
        if (!SendShellCommand(instance, command.c_str()))
            return std::string(kAddItemFailed) + "\n" + item.name;
    }
    if (!WriteUninstallKey(written))
        return kNoUninstallKey;
    if (!SendShellCommand(instance,
                          AddUninstallItemCommand(g_plan.installPath, g_plan.groupName).c_str()))
        return std::string(kAddItemFailed) + "\n移除" + g_plan.groupName;
    return {};
}

// Removes what this install wrote, newest first; what could not be removed, by name.
std::vector<std::string> RemoveThisInstall(DWORD instance, const Written &written) {
    std::vector<std::string> left;
    if (written.group && instance != 0)
        SendShellCommand(instance, DeleteGroupCommand(g_plan.groupName).c_str());
    const std::string key = UninstallKey(g_plan.installPath);
    if (written.key && RegDeleteKeyA(HKEY_LOCAL_MACHINE, key.c_str()) != ERROR_SUCCESS)
        left.push_back(key);
    for (const auto &[done, name] :
         {std::pair{written.script, UNINSTALL_SCRIPT}, std::pair{written.manifest, SETUP_MANIFEST}})
        if (done && !DeleteFileA(InstalledPath(name).c_str()))
            left.push_back(InstalledPath(name));
    for (const std::string &path : RemoveInstalledFiles())
        left.push_back(path);
    return left;
}

// One message for a failed install: what failed, then what was removed or is left.
void ReportFailure(HWND owner, const std::string &failure, const std::vector<std::string> &left) {
    std::string text = failure + "\n";
    if (left.empty()) {
        text += kAllRemoved;
    } else {
        text += kNotAllRemoved;
        for (size_t i = 0; i < left.size() && i < 10; ++i)
            text += "\n" + left[i];
        if (left.size() > 10)
            text += "\n… (" + std::to_string(left.size()) + ")";
    }
    MessageBoxA(owner, text.c_str(), g_plan.title, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

BOOL MakeProgramGroup(HWND owner) {
    Written written;
    const DWORD instance = StartDde();
    // The uninstaller comes first: once anything is in the menu, the install can be removed.
    std::string failure = instance == 0 ? std::string(kNoDde) : WriteUninstaller(written);
    if (failure.empty())
        failure = MakeGroupAndEntry(instance, written);
    if (!failure.empty()) {
        const std::vector<std::string> left = RemoveThisInstall(instance, written);
        if (instance != 0)
            DdeUninitialize(instance);
        ReportFailure(owner, failure, left);
        return FALSE;
    }
    g_plan.items.clear();
    g_plan.items.shrink_to_fit();
    DdeUninitialize(instance);
    MessageBoxA(owner, kInstalled, g_plan.title, MB_OK);
    return TRUE;
}
