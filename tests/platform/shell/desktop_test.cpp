// The program manager's commands as files of the application menu: the menu and directory of a
// group, each item's launcher with its Exec quoting, names in UTF-8, and DeleteGroup's cleanup.

#include "shell_fixture.h"

#include <windows.h>
#include <ddeml.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace {

namespace fs = std::filesystem;

HDDEDATA CALLBACK no_data(UINT, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR) {
    return nullptr;
}

class DesktopTest : public ShellFixture {
  protected:
    DesktopTest() {
        EXPECT_EQ(DdeInitializeA(&instance_, no_data, APPCMD_CLIENTONLY, 0), 0u);
        const HSZ progman = DdeCreateStringHandleA(instance_, "PROGMAN", CP_WINANSI);
        conversation_ = DdeConnect(instance_, progman, progman, nullptr);
        DdeFreeStringHandle(instance_, progman);
        EXPECT_NE(conversation_, nullptr);
        programs_ = root_ / "programs";
        fs::create_directories(programs_);
    }
    ~DesktopTest() override {
        DdeDisconnect(conversation_);
        DdeUninitialize(instance_);
    }

    bool send(const std::string &command) {
        return DdeClientTransaction(reinterpret_cast<LPBYTE>(const_cast<char *>(command.c_str())),
                                    static_cast<DWORD>(command.size() + 1), conversation_, nullptr,
                                    CF_TEXT, XTYP_EXECUTE, 1000, nullptr) != nullptr;
    }

    // A program file (UTF-8 path under the test's programs folder).
    fs::path program(const std::string &utf8_name, bool executable = true) {
        const fs::path path =
            programs_ / fs::path(std::u8string(utf8_name.begin(), utf8_name.end()));
        write(path, "#!/bin/sh\n");
        fs::permissions(path, executable ? fs::perms(0755) : fs::perms(0644));
        return path;
    }

    static std::vector<fs::path> files(const fs::path &folder) {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto &entry : fs::directory_iterator(folder, error))
            found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path menus() const { return config_ / "menus" / "applications-merged"; }
    fs::path applications() const { return data_ / "applications"; }
    fs::path directories() const { return data_ / "desktop-directories"; }

    // The group id, from the single menu file there is.
    std::string only_group_id() const {
        const auto menu_files = files(menus());
        EXPECT_EQ(menu_files.size(), 1u);
        return menu_files.empty() ? std::string() : menu_files[0].stem().string();
    }

    static std::string launcher(const std::string &group_id, const std::string &name,
                                const std::string &exec, const std::string &path) {
        return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec +
               "\nPath=" + path + "\nTerminal=false\nCategories=Education;X-" + group_id + ";\n";
    }

    // What desktop-file-validate, when installed, finds wrong with a file.
    static std::string validate(const fs::path &file) {
#ifdef QX_DESKTOP_FILE_VALIDATE
        return run({QX_DESKTOP_FILE_VALIDATE, "--no-hints", file.string()});
#else
        (void)file;
        return "";
#endif
    }

    DWORD instance_ = 0;
    HCONV conversation_ = nullptr;
    fs::path programs_;
};

TEST_F(DesktopTest, CreateGroupWritesAMenuFolder) {
    ASSERT_TRUE(send("[CreateGroup(QXTUT 穹鍵教學)]"));
    const std::string id = only_group_id();
    // "qxwin-", the name's ASCII letters and digits, and a hash of 16 hexadecimal digits.
    ASSERT_EQ(id.size(), 28u) << id;
    EXPECT_TRUE(id.starts_with("qxwin-qxtut-")) << id;
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef", 12), std::string::npos) << id;
    EXPECT_EQ(read(menus() / (id + ".menu")),
              "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
              " \"http://www.freedesktop.org/standards/menu-spec/1.0/menu.dtd\">\n"
              "<Menu>\n"
              "  <Name>Applications</Name>\n"
              "  <Menu>\n"
              "    <Name>" +
                  id +
                  "</Name>\n"
                  "    <Directory>" +
                  id +
                  ".directory</Directory>\n"
                  "    <Include>\n"
                  "      <Category>X-" +
                  id +
                  "</Category>\n"
                  "    </Include>\n"
                  "  </Menu>\n"
                  "</Menu>\n");
    EXPECT_EQ(read(directories() / (id + ".directory")),
              utf8(u8"[Desktop Entry]\nType=Directory\nName=QXTUT 穹鍵教學\n"));
    EXPECT_EQ(validate(directories() / (id + ".directory")), "");

    // Group names ignore case: the same group again, and no temporary files left over.
    ASSERT_TRUE(send("[CreateGroup(qxtut 穹鍵教學)]"));
    EXPECT_EQ(files(menus()).size(), 1u);
    EXPECT_EQ(files(directories()).size(), 1u);
}

TEST_F(DesktopTest, AddItemWritesOneQuotedLauncher) {
    const fs::path tutor = program("tutor");
    program("My \"Apps\"; $HOME `x` end");
    const fs::path percent = program("100% sure");
    const fs::path spaced = program("with space");
    const fs::path chinese = program(utf8(u8"穹鍵"));
    const fs::path script = program("uninstall.sh", false);
    const std::string dir = programs_.string();
    const std::string chinese_big5 = dir + "/穹鍵";

    struct Case {
        const char *what;
        std::string command;
        std::string name; // shown name expected, UTF-8
        std::string exec; // Exec value expected
        std::string path; // Path value expected
    } cases[] = {
        {"a plain item", "[AddItem(" + tutor.string() + ",穹鍵教學)]", utf8(u8"穹鍵教學"),
         "\"" + tutor.string() + "\"", dir},
        {"a name with blanks, quotes, % and ;",
         "[AddItem(" + tutor.string() + ",\"  a \"\"b\"\", 100%; c\")]", "\\s a \"b\", 100%; c",
         "\"" + tutor.string() + "\"", dir},
        {"a program path with quotes, $, ` and ;",
         "[AddItem(\"" + dir + "/My \"\"Apps\"\"; $HOME `x` end\",Odd)]", "Odd",
         "\"" + dir + "/My \\\\\"Apps\\\\\"; \\\\$HOME \\\\`x\\\\` end\"", dir},
        {"a program path with %", "[AddItem(" + percent.string() + ",Percent)]", "Percent",
         "\"/bin/sh\" \"-c\" \"exec \\\\\"\\\\$0\\\\\" \\\\\"\\\\$@\\\\\"\" \"" + dir +
             "/100%% sure\"",
         dir},
        {"a Windows path with .exe and arguments",
         "[AddItem(\"" + dir + "\\tutor.exe /M:12 \"\"two words\"\" back\\slash\",Args)]", "Args",
         "\"" + tutor.string() + "\" \"/M:12\" \"two words\" \"back\\\\\\\\slash\"", dir},
        {"an unquoted path with a blank", "[AddItem(" + spaced.string() + " -x,Spaced)]", "Spaced",
         "\"" + spaced.string() + "\" \"-x\"", dir},
        {"a Big5 path and no name", "[AddItem(" + chinese_big5 + ")]", utf8(u8"穹鍵"),
         "\"" + chinese.string() + "\"", dir},
        {"a shell script that is not executable",
         "[AddItem(" + script.string() + ",移除穹鍵,,,,,,,1,)]", utf8(u8"移除穹鍵"),
         "\"/bin/sh\" \"" + script.string() + "\"", dir},
        {"a working folder given", "[AddItem(" + tutor.string() + ",Elsewhere,,,,,/tmp)]",
         "Elsewhere", "\"" + tutor.string() + "\"", "/tmp"},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(send("[CreateGroup(Items)]")) << c.what;
        const std::string id = only_group_id();
        ASSERT_TRUE(send(c.command)) << c.what;
        const auto launchers = files(applications());
        ASSERT_EQ(launchers.size(), 1u) << c.what;
        EXPECT_TRUE(launchers[0].filename().string().starts_with(id + "-")) << c.what;
        EXPECT_EQ(read(launchers[0]), launcher(id, c.name, c.exec, c.path)) << c.what;
        EXPECT_EQ(validate(launchers[0]), "") << c.what;
        ASSERT_TRUE(send("[DeleteGroup(Items)]")) << c.what;
    }
}

TEST_F(DesktopTest, ItemsGoToTheSelectedGroup) {
    const fs::path tutor = program("tutor");
    const std::string add = "[AddItem(" + tutor.string() + ",Tutor)]";
    EXPECT_FALSE(send(add)) << "no group selected yet";
    EXPECT_FALSE(send("[ShowGroup(Nothing,1)]"));
    ASSERT_TRUE(send("[CreateGroup(First)][CreateGroup(Second)]"));
    ASSERT_TRUE(send(add));
    ASSERT_TRUE(send("[ShowGroup(first,7)]" + add)) << "show command 7 leaves Second selected";
    EXPECT_FALSE(send("[ShowGroup(First,9)]"));
    ASSERT_TRUE(send("[ShowGroup(First,1)]" + add));
    const auto launchers = files(applications());
    ASSERT_EQ(launchers.size(), 2u) << "the same name in one group is one launcher";
    EXPECT_NE(read(launchers[0]), read(launchers[1]));

    // A failing command stops the string: the item after it is not added.
    ASSERT_TRUE(send("[ShowGroup(Second,1)][DeleteItem(Tutor)]"));
    EXPECT_EQ(files(applications()).size(), 1u);
    EXPECT_FALSE(send("[DeleteItem(Tutor)]" + add));
    EXPECT_EQ(files(applications()).size(), 1u);
    EXPECT_FALSE(send("[AddItem(" + tutor.string() + ",\"bad\nname\",,,,,\"/tmp\x01\")]"));
    EXPECT_FALSE(send("[CreateGroup()]"));
}

TEST_F(DesktopTest, DeleteGroupRemovesItsFilesOnly) {
    const fs::path tutor = program("tutor");
    write(applications() / "someone-else.desktop", "[Desktop Entry]\n");
    ASSERT_TRUE(send("[CreateGroup(Keep)][AddItem(" + tutor.string() + ",Kept)]"));
    ASSERT_TRUE(send("[CreateGroup(穹鍵)][AddItem(" + tutor.string() + ",A)][AddItem(" +
                     tutor.string() + ",B)]"));
    EXPECT_EQ(files(applications()).size(), 4u);
    EXPECT_EQ(files(menus()).size(), 2u);

    ASSERT_TRUE(send("[DeleteGroup(穹鍵)]"));
    const std::string id = only_group_id();
    const auto launchers = files(applications());
    ASSERT_EQ(launchers.size(), 2u);
    EXPECT_TRUE(launchers[0].filename().string().starts_with(id + "-"));
    EXPECT_EQ(launchers[1], applications() / "someone-else.desktop");
    EXPECT_EQ(files(directories()), (std::vector<fs::path>{directories() / (id + ".directory")}));
    EXPECT_FALSE(send("[DeleteGroup(穹鍵)]")) << "nothing left to delete";
    EXPECT_FALSE(send("[AddItem(" + tutor.string() + ",Late)]"))
        << "the deleted group was selected";
}

// Width, height and colour type of a PNG file, from its header.
std::tuple<int, int, int> png_header(const std::string &bytes) {
    if (bytes.size() < 26 || bytes.compare(1, 3, "PNG") != 0)
        return {0, 0, -1};
    const auto u32 = [&](size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) << 24 |
                                static_cast<unsigned char>(bytes[at + 1]) << 16 |
                                static_cast<unsigned char>(bytes[at + 2]) << 8 |
                                static_cast<unsigned char>(bytes[at + 3]));
    };
    return {u32(16), u32(20), bytes[25]};
}

TEST_F(DesktopTest, ALauncherTakesIconCommentAndWindowClassFromTheProgram) {
    // The user's own applications and theme folders were there before; the rest is new.
    write(applications() / "mine.desktop", "[Desktop Entry]\n");
    const fs::path own_icon = data_ / "icons" / "hicolor" / "48x48" / "apps" / "mine.png";
    write(own_icon, "mine");
    const fs::path probe = QX_LAUNCHER_PROBE;
    const fs::path script = program("remove.sh", false);
    ASSERT_TRUE(send("[CreateGroup(穹鍵)][AddItem(" + probe.string() + ",Probe)][AddItem(" +
                     script.string() + ",Icon," + probe.string() + ")][AddItem(" + script.string() +
                     ",Plain)]"));
    const std::string id = only_group_id();
    std::map<std::string, std::string> launchers; // by name
    for (const auto &file : files(applications())) {
        if (file.filename() == "mine.desktop")
            continue;
        const std::string text = read(file);
        const size_t name = text.find("\nName=") + 6;
        launchers[text.substr(name, text.find('\n', name) - name)] = text;
        EXPECT_EQ(validate(file), "") << text;
    }
    ASSERT_EQ(launchers.size(), 3u);
    const std::string &probe_text = launchers["Probe"];
    const size_t icon_at = probe_text.find("\nIcon=") + 6;
    const std::string icon = probe_text.substr(icon_at, probe_text.find('\n', icon_at) - icon_at);
    EXPECT_TRUE(icon.starts_with(id + "-probe-")) << icon;
    EXPECT_EQ(launchers["Probe"], utf8(u8"[Desktop Entry]\nType=Application\nName=Probe\n"
                                       u8"Comment=探針程式：給選單用的說明\nExec=\"") +
                                      probe.string() + "\"\nPath=" + probe.parent_path().string() +
                                      "\nIcon=" + icon +
                                      "\nTerminal=false\nStartupWMClass=qxprobe-launcher\n"
                                      "Categories=Education;X-" +
                                      id + ";\n");
    EXPECT_NE(launchers["Icon"].find("\nIcon=" + id + "-icon-"), std::string::npos)
        << "an icon file named takes the icon from it";
    EXPECT_EQ(launchers["Icon"].find("StartupWMClass"), std::string::npos)
        << "the window class is the program's";
    EXPECT_NE(launchers["Icon"].find(utf8(u8"\nComment=探針程式：給選單用的說明\n")),
              std::string::npos)
        << "a script is described by the icon file it shows";
    EXPECT_EQ(launchers["Plain"].find("\nIcon="), std::string::npos)
        << "a script has no icon of its own";

    const fs::path hicolor = data_ / "icons" / "hicolor";
    for (const int size : {16, 22, 24, 32, 48, 64}) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const auto [width, height, type] =
            png_header(read(hicolor / folder / "apps" / (icon + ".png")));
        EXPECT_EQ(width, size) << folder;
        EXPECT_EQ(height, size) << folder;
        EXPECT_EQ(type, 6) << folder << ": RGBA";
    }

    // Removing the group removes the icons and the folders it made, once they are empty.
    ASSERT_TRUE(send("[DeleteGroup(穹鍵)]"));
    EXPECT_EQ(files(applications()), std::vector<fs::path>{applications() / "mine.desktop"});
    EXPECT_EQ(read(own_icon), "mine");
    EXPECT_EQ(files(hicolor), std::vector<fs::path>{hicolor / "48x48"});
    EXPECT_EQ(files(hicolor / "48x48" / "apps"), std::vector<fs::path>{own_icon});
    EXPECT_FALSE(fs::exists(config_ / "menus"));
    EXPECT_FALSE(fs::exists(directories()));
}

#ifdef QX_GIO
// The desktop's own launcher (GLib's, through gio launch) runs the item's program in its folder
// with exactly the arguments of the command line, whatever characters they hold.
TEST_F(DesktopTest, TheDesktopRunsTheProgramWithExactArguments) {
    const fs::path report = root_ / "report";
    const fs::path folder = programs_ / fs::path(u8"穹鍵 folder; $x");
    const fs::path probe = folder / "My \"Apps\" 100% `x` 'q'";
    write(probe, "#!/bin/sh\npwd > '" + report.string() +
                     "'\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" + report.string() +
                     "'\n");
    fs::permissions(probe, fs::perms(0755));
    const std::string probe_big5 =
        programs_.string() + "/穹鍵 folder; $x/My \"\"Apps\"\" 100% `x` 'q'";

    ASSERT_TRUE(send("[CreateGroup(Run)][AddItem(\"" + probe_big5 +
                     " /M:12 \"\"two words\"\" back\\slash %f $HOME a\\\"\"b 穹鍵\",Probe)]"));
    const auto launchers = files(applications());
    ASSERT_EQ(launchers.size(), 1u);
    run({QX_GIO, "launch", launchers[0].string()});
    for (int i = 0; i < 500 && read(report).find(utf8(u8"穹鍵\n")) == std::string::npos; ++i)
        ::usleep(10000);
    EXPECT_EQ(read(report), folder.string() + utf8(u8"\n/M:12\ntwo words\nback\\slash\n%f\n"
                                                   u8"$HOME\na\"b\n穹鍵\n"));
}
#endif

} // namespace
