// The program group, the uninstall entry and the removal: the commands sent to the built-in
// program manager (seen as the launchers it writes under a temporary XDG_DATA_HOME), their
// failure messages, the registry values, the uninstall script and the run with "/u".

#include "setup_fixture.h"

#include "program_group.h"
#include "setup_script.h"
#include "uninstall.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(ShellArgument, QuotesOnlyWhatTheCommandSyntaxWouldMisread) {
    const struct {
        const char *in, *out;
    } cases[] = {{"Lessons", "Lessons"}, {"穹鍵輸入法", "穹鍵輸入法"},
                 {"功", "功"}, // trail byte 0x5C is part of the character
                 {"A, B", "\"A, B\""},   {"Tools (old)", "\"Tools (old)\""},
                 {"[x]", "\"[x]\""},     {"say \"hi\"", "\"say \"\"hi\"\"\""},
                 {" lead", "\" lead\""}, {"", ""}};
    for (const auto &c : cases)
        EXPECT_EQ(ShellArgument(c.in), c.out) << c.in;
}

TEST(ShellCommands, HaveTheProgramManagersForm) {
    EXPECT_EQ(DeleteGroupCommand("Lessons"), "[DeleteGroup(Lessons)]");
    EXPECT_EQ(CreateGroupCommand("A,B"), "[CreateGroup(\"A,B\")]");
    // The program inside the install path is quoted whole, its arguments follow; the program
    // is the icon, the install folder the working directory.
    EXPECT_EQ(AddItemCommand("/opt/qx", "bin/reader /x", "Reader"),
              "[AddItem(\"\"\"/opt/qx/bin/reader\"\" /x\",Reader,/opt/qx/bin/reader,0,,,/opt/qx)]");
    EXPECT_EQ(
        AddItemCommand("/opt/q x", "\"my reader\" /x", "Reader"),
        "[AddItem(\"\"\"/opt/q x/my reader\"\" /x\",Reader,/opt/q x/my reader,0,,,/opt/q x)]");
    // The removal item shows setup's icon and starts minimized.
    EXPECT_EQ(
        AddUninstallItemCommand("/opt/qx", "Lessons"),
        "[AddItem(\"\"\"/opt/qx/uninstall.sh\"\"\",移除Lessons,/opt/qx/setup,0,,,/opt/qx,,1,)]");
}

// Only an exit code of 1 from setup means the package was removed: the script then deletes
// itself and the empty folders; setup missing or failing leaves everything and says so.
TEST(UninstallScript, RemovesItselfOnlyAfterSetupRemovedThePackage) {
    EXPECT_EQ(
        UninstallScriptText("/home/o'neil/qx tut", {"sub", "sub/deep"}),
        "#!/bin/sh\n"
        "'/home/o'\\''neil/qx tut/setup' /u\n"
        "status=$?\n"
        "if [ $status -eq 1 ]; then rm -f -- '/home/o'\\''neil/qx tut/uninstall.sh'; rmdir -- "
        "'/home/o'\\''neil/qx tut/sub/deep' '/home/o'\\''neil/qx tut/sub' "
        "'/home/o'\\''neil/qx tut' 2>/dev/null || :\n"
        "elif [ $status -ge 2 ]; then echo '" +
            Utf8(u8"無法執行移除程式 setup，所有檔案和移除資訊都沒有變動。") +
            "' >&2; exit $status; fi\n");
    qxsupport::TempFolder scratch{"qxscript"};
    const fs::path folder = scratch.path() / "qx tut";
    const struct {
        const char *setup; // the installed setup's text; null: none
        int status;        // the script's
        bool removed;      // whether the script and folder are gone
    } cases[] = {
        {nullptr, 127, false},                          // setup is not there
        {"#!/bin/sh\nkill -9 $$\n", 137, false},        // setup killed
        {"#!/bin/sh\nexit 0\n", 0, false},              // the question answered No
        {"#!/bin/sh\nrm -f \"$0\"; exit 1\n", 0, true}, // removed
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        fs::remove_all(folder);
        fs::create_directories(folder / "sub");
        qxsupport::WriteFile(folder / "uninstall.sh",
                             UninstallScriptText(folder.string(), {"sub"}));
        if (c.setup != nullptr) {
            qxsupport::WriteFile(folder / "setup", c.setup);
            fs::permissions(folder / "setup", fs::perms::owner_all);
        }
        const std::string command = "sh '" + (folder / "uninstall.sh").string() + "' 2>'" +
                                    (scratch.path() / "said").string() + "'";
        const int status = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.status);
        EXPECT_EQ(!fs::exists(folder), c.removed);
        if (!c.removed) {
            EXPECT_TRUE(fs::exists(folder / "uninstall.sh"));
        }
        const std::string said = qxsupport::ReadFile(scratch.path() / "said");
        EXPECT_EQ(said.find(Utf8(u8"無法執行移除程式")) != std::string::npos, c.status >= 2)
            << said;
    }
}

class ProgramGroupTest : public SetupFixture {
  protected:
    void SetUp() override {
        fs::create_directories(target_);
        for (const char *name : {"tutor", "drill", "help"})
            write(target_ / name, "#!/bin/sh\n");
        // The item list holds the script's last ITEM line first.
        g_plan.items = {{"Help", "help"}, {"Drill (fast)", "drill"}, {"Tutor", "tutor"}};
        g_installedFiles = {"tutor", "drill", "help"};
    }

    // Shown names of the launchers in the menu.
    std::vector<std::string> Launchers() const {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(root_ / "data" / "applications", error)) {
            const std::string text = read(entry.path());
            const size_t start = text.find("\nName=") + 6;
            names.push_back(text.substr(start, text.find('\n', start) - start));
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    static std::string Value(const char *name) {
        HKEY key = nullptr;
        if (RegOpenKeyA(HKEY_LOCAL_MACHINE, UninstallKey(g_plan.installPath).c_str(), &key) !=
            ERROR_SUCCESS)
            return "(no key)";
        char value[512] = {};
        DWORD type = 0, size = sizeof value;
        const LONG result =
            RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE *>(value), &size);
        RegCloseKey(key);
        if (result != ERROR_SUCCESS || type != REG_SZ)
            return "(no value)";
        return std::string(value, size);
    }
};

TEST_F(ProgramGroupTest, MakesTheGroupItsItemsAndTheUninstallEntry) {
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    EXPECT_EQ(Launchers(),
              (std::vector<std::string>{"Drill (fast)", "Help", "Tutor", Utf8(u8"移除Lessons")}));
    EXPECT_TRUE(g_plan.items.empty());
    EXPECT_NE(messageBoxes().find(Utf8(u8"安裝完畢!")), std::string::npos);

    const std::string script = (target_ / "uninstall.sh").string();
    EXPECT_EQ(Value("DisplayName"), std::string("Lessons") + '\0');
    EXPECT_EQ(Value("UninstallString"), "\"" + script + "\"" + '\0');
    EXPECT_EQ(Value("InstallLocation"), target_.string() + '\0');
    EXPECT_EQ(read(script), UninstallScriptText(target_.string(), {}));
    const std::string digest = FileDigest((target_ / "tutor").string());
    EXPECT_EQ(digest.size(), 16u);
    EXPECT_EQ(read(target_ / SETUP_MANIFEST),
              "tutor\t" + digest + "\ndrill\t" + digest + "\nhelp\t" + digest + "\n");
    EXPECT_FALSE(fs::exists(script + ".new"));

    // The launcher starts the installed program in the install folder.
    std::string tutor;
    for (const auto &entry : fs::directory_iterator(root_ / "data" / "applications"))
        if (read(entry.path()).find("Name=Tutor\n") != std::string::npos)
            tutor = read(entry.path());
    EXPECT_NE(tutor.find("Exec=\"" + (target_ / "tutor").string() + "\""), std::string::npos)
        << tutor;
    EXPECT_NE(tutor.find("Path=" + target_.string() + "\n"), std::string::npos) << tutor;
}

// Install paths with characters that mean something to a command line or a desktop entry:
// each launcher passes desktop-file-validate and, started as the desktop starts it, runs the
// installed program, never one planted at the part of the path before a blank.
TEST_F(ProgramGroupTest, LaunchersStartTheInstalledProgramWhateverThePathHolds) {
    const fs::path planted = root_ / "x" / "a";
    // Each script writes its answer beside the file and renames it in, so that the file the
    // test waits for is whole the moment it exists.
    write(planted, "#!/bin/sh\necho planted > \"$QX_RAN.new\" && mv \"$QX_RAN.new\" \"$QX_RAN\"\n");
    fs::permissions(planted, fs::perms::owner_all);
    for (const char *folder : {"a b", "d$HOME", "p%ct", "semi;colon", "it's `x`"}) {
        SCOPED_TRACE(folder);
        const fs::path install = root_ / "x" / folder;
        write(install / "tutor",
              "#!/bin/sh\necho \"$0\" > \"$QX_RAN.new\" && mv \"$QX_RAN.new\" \"$QX_RAN\"\n");
        fs::permissions(install / "tutor", fs::perms::owner_all);
        std::strcpy(g_plan.installPath, install.c_str());
        g_plan.items = {{"Tutor", "tutor"}};
        fs::remove_all(root_ / "data");
        ASSERT_TRUE(MakeProgramGroup(nullptr));
        std::string launcher;
        for (const auto &entry : fs::directory_iterator(root_ / "data" / "applications"))
            if (read(entry.path()).find("Name=Tutor\n") != std::string::npos)
                launcher = entry.path().string();
        ASSERT_FALSE(launcher.empty());
        const std::string quoted = "'" + launcher + "'";
        EXPECT_EQ(std::system(("desktop-file-validate " + quoted + " >&2").c_str()), 0)
            << read(launcher);
        const std::string ran = (root_ / "ran").string();
        fs::remove(ran);
        ::setenv("QX_RAN", ran.c_str(), 1);
        EXPECT_EQ(std::system(("gio launch " + quoted + " >&2").c_str()), 0);
        for (int i = 0; i < 250 && !fs::exists(ran); ++i)
            ::usleep(20000);
        EXPECT_EQ(read(ran), (install / "tutor").string() + "\n") << read(launcher);
    }
}

TEST_F(ProgramGroupTest, ItemsAreSentInTheReverseOfTheScriptsOrder) {
    write(root_ / "setup.dat", "GROUPNAME=Lessons\r\nITEM=A,tutor\r\nITEM=B,drill\r\n"
                               "ITEM=C,help\r\n");
    g_plan.items.clear();
    ASSERT_EQ(ReadSetupScriptFile((root_ / "setup.dat").c_str(), g_plan), 1);
    QxTestClearLog();
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    std::string log(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    log.resize(static_cast<size_t>(QxTestReadLog(log.data(), static_cast<int>(log.size()))));
    std::vector<std::string> sent;
    for (size_t at = 0; at < log.size();) {
        const size_t end = std::min(log.find('\n', at), log.size());
        if (log.compare(at, 4, "dde\t") == 0)
            sent.push_back(log.substr(at + 4, end - at - 4));
        at = end + 1;
    }
    const std::string in = target_.string();
    EXPECT_EQ(
        sent,
        (std::vector<std::string>{
            "[DeleteGroup(Lessons)]\trefused",
            "[CreateGroup(Lessons)]\taccepted",
            "[AddItem(\"\"\"" + in + "/help\"\"\",C," + in + "/help,0,,," + in + ")]\taccepted",
            "[AddItem(\"\"\"" + in + "/drill\"\"\",B," + in + "/drill,0,,," + in + ")]\taccepted",
            "[AddItem(\"\"\"" + in + "/tutor\"\"\",A," + in + "/tutor,0,,," + in + ")]\taccepted",
            "[AddItem(\"\"\"" + in + "/uninstall.sh\"\"\"," + Utf8(u8"移除") + "Lessons," + in +
                "/setup,0,,," + in + ",,1,)]\taccepted",
        }));
}

TEST_F(ProgramGroupTest, InstallingAgainReplacesTheGroup) {
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    g_plan.items = {{"Tutor", "tutor"}};
    std::strcpy(g_plan.groupName, "Lessons"); // same group
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    EXPECT_EQ(Launchers(), (std::vector<std::string>{"Tutor", Utf8(u8"移除Lessons")}));
}

// A second install in another folder has an entry of its own; removing it leaves the first's.
TEST_F(ProgramGroupTest, EachInstallFolderHasItsOwnUninstallEntry) {
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    const fs::path second = root_ / "second";
    fs::create_directories(second);
    write(second / "tutor", "#!/bin/sh\n");
    std::strcpy(g_plan.installPath, second.c_str());
    std::strcpy(g_plan.groupName, "Lessons 2");
    g_plan.items = {{"Tutor", "tutor"}};
    g_installedFiles = {"tutor"};
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    EXPECT_NE(UninstallKey(target_.string()), UninstallKey(second.string()));
    EXPECT_EQ(Value("UninstallString"), "\"" + (second / "uninstall.sh").string() + "\"" + '\0');
    QxTestAnswerMessageBox(IDYES);
    EXPECT_EQ(RunUninstall(second.string()), 1);
    EXPECT_EQ(Value("DisplayName"), "(no key)");
    std::strcpy(g_plan.installPath, target_.c_str());
    EXPECT_EQ(Value("DisplayName"), std::string("Lessons") + '\0');
    EXPECT_EQ(Value("UninstallString"), "\"" + (target_ / "uninstall.sh").string() + "\"" + '\0');
    EXPECT_EQ(Launchers(),
              (std::vector<std::string>{"Drill (fast)", "Help", "Tutor", Utf8(u8"移除Lessons")}));
}

TEST_F(ProgramGroupTest, GroupNamesWithCommandCharactersMeanWhatWasTyped) {
    std::strcpy(g_plan.groupName, "My (lessons), [1]");
    g_plan.items = {{"A, \"B\"", "tutor"}};
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    EXPECT_EQ(Launchers(), (std::vector<std::string>{"A, \"B\"", Utf8(u8"移除My (lessons), [1]")}));
    EXPECT_EQ(Value("DisplayName"), std::string("My (lessons), [1]") + '\0');
}

// Whatever fails after the copy, the install is not reported done: the message says what
// failed, and everything this install wrote is gone again (files, folder, group, key, script,
// manifest), the user's file it had kept aside back under its name; what was there before stays.
TEST_F(ProgramGroupTest, AFailureAfterTheCopyRemovesWhatTheInstallWrote) {
    const struct {
        const char *what;
        const char *group;
        std::vector<SetupItem> items;
        const char *planted; // a folder in the way of a file step 1002 writes
        std::string message; // as logged (UTF-8)
    } cases[] = {
        {"group refused",
         "",
         {{"Tutor", "tutor"}},
         nullptr,
         Utf8(u8"SendShellCommand(CreateGroup) failed!")},
        // A tab has no place in a command line: the item before it was in the menu.
        {"item refused",
         "Lessons",
         {{"Tutor", "tutor"}, {"Bad", "tu\ttor"}, {"Drill", "drill"}},
         nullptr,
         Utf8(u8"SendShellCommand(AddItem) failed!\\nBad")},
        {"no manifest",
         "Lessons",
         {{"Tutor", "tutor"}},
         SETUP_MANIFEST,
         Utf8(u8"無法寫入 ") + (target_ / SETUP_MANIFEST).string()},
        {"no uninstall script",
         "Lessons",
         {{"Tutor", "tutor"}},
         "uninstall.sh",
         Utf8(u8"無法寫入 ") + (target_ / "uninstall.sh").string()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target_);
        fs::remove_all(root_ / "data");
        fs::remove(root_ / "msgbox.log");
        // An earlier folder with a file of the user's that the install kept aside, and a
        // folder the install made.
        fs::create_directories(target_ / "sub");
        for (const char *name : {"tutor", "drill", "help", "notes.txt", "sub/x"})
            write(target_ / name, "installed");
        write(target_ / "notes.txt.user", "the user's own");
        g_installedFiles = {"tutor", "drill", "help", "notes.txt", "sub/x"};
        g_keptAside = {(target_ / "notes.txt.user").string()};
        g_createdFolders = {"sub"};
        std::vector<std::string> before = {"notes.txt"};
        if (c.planted != nullptr) {
            write(target_ / c.planted / "x", "in the way");
            before.push_back(c.planted);
        }
        std::strcpy(g_plan.groupName, c.group);
        g_plan.items = c.items;

        EXPECT_FALSE(MakeProgramGroup(nullptr));
        const std::string log = messageBoxes();
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        EXPECT_NE(log.find(Utf8(u8"這次安裝寫入的檔案、程式群組和移除資訊已全部移除。")),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find(Utf8(u8"安裝完畢!")), std::string::npos) << log;
        EXPECT_EQ(Launchers(), std::vector<std::string>{});
        EXPECT_EQ(Value("DisplayName"), "(no key)");
        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(target_))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, before);
        EXPECT_EQ(read(target_ / "notes.txt"), "the user's own");
    }
}

TEST_F(ProgramGroupTest, UninstallAnsweredNoRemovesNothing) {
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    QxTestAnswerMessageBox(IDNO);
    EXPECT_EQ(RunUninstall(target_.string()), 0);
    EXPECT_EQ(Launchers().size(), 4u);
    EXPECT_EQ(Value("DisplayName"), std::string("Lessons") + '\0');
    EXPECT_TRUE(fs::exists(target_ / "tutor"));
    std::string log(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    QxTestReadLog(log.data(), static_cast<int>(log.size()));
    EXPECT_NE(log.find(Utf8(u8"確定要移除嗎?")), std::string::npos) << log;
    EXPECT_NE(log.find("Lessons"), std::string::npos) << log;
}

TEST_F(ProgramGroupTest, UninstallAnsweredYesRemovesGroupKeyAndInstalledFilesOnly) {
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    write(target_ / "notes.txt", "the user's own");
    write(target_ / "help", "help the user changed"); // an installed file, edited since
    write(root_ / "outside", "not setup's");
    write(target_ / SETUP_MANIFEST, read(target_ / SETUP_MANIFEST) + "../outside\n/etc/x\n");
    QxTestAnswerMessageBox(IDYES);
    EXPECT_EQ(RunUninstall(target_.string()), 1);
    EXPECT_TRUE(Launchers().empty());
    EXPECT_FALSE(fs::exists(root_ / "data" / "desktop-directories") &&
                 !fs::is_empty(root_ / "data" / "desktop-directories"));
    EXPECT_EQ(Value("DisplayName"), "(no key)");
    for (const char *gone : {"tutor", "drill", SETUP_MANIFEST})
        EXPECT_FALSE(fs::exists(target_ / gone)) << gone;
    EXPECT_EQ(read(target_ / "notes.txt"), "the user's own");
    EXPECT_EQ(read(target_ / "help"), "help the user changed");
    EXPECT_TRUE(fs::exists(root_ / "outside"));
    // Started without the script (from the menu), setup removes the script too; the folder
    // stays while the user's files are in it.
    EXPECT_FALSE(fs::exists(target_ / "uninstall.sh"));
    std::string asked(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    asked.resize(static_cast<size_t>(QxTestReadLog(asked.data(), static_cast<int>(asked.size()))));
    EXPECT_NE(asked.find(Utf8(u8"確定要移除嗎?\\n\\n將移除安裝在 ") + target_.string()),
              std::string::npos)
        << asked;
    EXPECT_NE(asked.find(Utf8(u8"您的學習記錄和設定會保留")), std::string::npos) << asked;
    const std::string log = messageBoxes();
    EXPECT_NE(log.find(Utf8(u8"移除完畢!\\n下列檔案在安裝後曾被修改，已保留：\\n") +
                       (target_ / "help").string()),
              std::string::npos)
        << log;
}

// The group renamed in the setup dialog is the one made, and the one the removal takes away,
// although the installed script still names the script's group.
TEST_F(ProgramGroupTest, UninstallRemovesTheGroupTheInstallMade) {
    std::strcpy(g_plan.groupName, "Renamed");
    ASSERT_TRUE(MakeProgramGroup(nullptr));
    EXPECT_EQ(Launchers().size(), 4u);
    std::strcpy(g_plan.groupName, "Lessons"); // as setup.dat in the install folder says
    QxTestAnswerMessageBox(IDYES);
    EXPECT_EQ(RunUninstall(target_.string()), 1);
    EXPECT_TRUE(Launchers().empty());
    EXPECT_FALSE(fs::exists(root_ / "config" / "menus" / "applications-merged") &&
                 !fs::is_empty(root_ / "config" / "menus" / "applications-merged"));
}

} // namespace
