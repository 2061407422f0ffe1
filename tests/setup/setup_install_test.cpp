// The install run: path rules, the setup dialog, the copy dialog's walk (order, dot folders,
// Cancel, Enter and Escape, a file without a length, the install folder itself) and the
// progress bar's pixels.

#include "setup_fixture.h"

#include "copy_walk.h"
#include "manifest.h"
#include "install_run.h"
#include "setup_window.h"
#include "progress_bar.h"

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

TEST(SetupPaths, TrimSeparatorRemovesOneTrailingSeparator) {
    const struct {
        const char *in, *out;
    } cases[] = {{"/home/u/target/", "/home/u/target"},
                 {"/home/u/target", "/home/u/target"},
                 {"/home/u/target//", "/home/u/target/"},
                 {"/", ""},
                 {"", ""}};
    for (const auto &c : cases) {
        char path[256];
        std::strcpy(path, c.in);
        TrimSeparator(path);
        EXPECT_STREQ(path, c.out) << c.in;
    }
}

TEST(SetupPaths, HomeExpandsOnlyAsALeadingFolder) {
    ::setenv("HOME", "/home/user", 1);
    const struct {
        const char *in, *out;
    } cases[] = {{"~/qxtut", "/home/user/qxtut"},
                 {"~", "/home/user"},
                 {"~other/qxtut", "~other/qxtut"},
                 {"/opt/~/qxtut", "/opt/~/qxtut"}};
    for (const auto &c : cases) {
        char path[256];
        std::strcpy(path, c.in);
        ExpandHome(path, sizeof path);
        EXPECT_STREQ(path, c.out) << c.in;
    }
}

TEST(SetupPaths, InstallPathIsCheckedAgainstTheSource) {
    const struct {
        const char *install;
        bool accepted;
    } cases[] = {{"/home/u/qxtut", true},
                 {"/home/u/pkg", true},      // the source itself: nothing is copied
                 {"/home/u/pkgs", true},     // a sibling that shares the start of the name
                 {"/home/u/PKG/sub", true},  // case counts on this host
                 {"/home/u/pkg/sub", false}, // would copy into itself
                 {"qxtut", false},           // relative: inside the current directory
                 {"", false}};
    for (const auto &c : cases)
        EXPECT_EQ(CheckInstallPath(c.install, "/home/u/pkg") == nullptr, c.accepted) << c.install;
    EXPECT_FALSE(SamePath("/home/u/PKG", "/home/u/pkg"));
    EXPECT_TRUE(SamePath("/home/u/pkg", "/home/u/pkg"));
}

// Paths are compared in their normal forms, and an install goes only into a folder of the
// user's own that no one else can write, under folders only the user or the system controls.
TEST_F(SetupFixture, InstallPathsAreNormalisedAndMustBeTheUsersOwn) {
    const fs::path base = root_;
    fs::create_directories(base / "src" / "sub");
    fs::create_directories(base / "other");
    fs::create_directories(base / "theirs");
    ASSERT_EQ(::chown((base / "theirs").c_str(), 4242, 4242), 0);
    fs::create_directories(base / "open");
    fs::permissions(base / "open", fs::perms::all);
    fs::create_directories(base / "mine");
    fs::create_directory_symlink(base / "mine", base / "link");
    fs::create_directory_symlink(base / "src", base / "srclink");
    const struct {
        std::string install;
        const char *problem; // null: accepted
    } cases[] = {
        {(base / "other/../src/sub").string(), "安裝目錄不可位於安裝來源目錄之內!"},
        {(base / "srclink/sub/x").string(), "安裝目錄不可位於安裝來源目錄之內!"},
        {(base / "src/./sub//x").string(), "安裝目錄不可位於安裝來源目錄之內!"},
        {(base / "other/../new").string(), nullptr},
        {"/dev/null", "安裝目錄不是資料夾，請另選一個目錄!"},
        {(base / "theirs").string(), "安裝目錄不屬於您，或他人可以寫入，請另選一個目錄!"},
        {(base / "theirs/qxtut").string(), "安裝目錄不屬於您，或他人可以寫入，請另選一個目錄!"},
        {(base / "open").string(), "安裝目錄不屬於您，或他人可以寫入，請另選一個目錄!"},
        {(base / "open/qxtut").string(), "安裝目錄不屬於您，或他人可以寫入，請另選一個目錄!"},
        {(base / "mine").string(), nullptr},
        {(base / "link").string(), nullptr}, // the folder it leads to counts
        // What the programs' command lines cannot carry; a trail byte 0x5C is not a backslash.
        {(base / "q\"uote").string(), "安裝目錄的名稱含有無法使用的字元（雙引號或反斜線）!"},
        {(base / "back\\slash").string(), "安裝目錄的名稱含有無法使用的字元（雙引號或反斜線）!"},
        {(base / "功課").string(), nullptr},
    };
    for (const auto &c : cases) {
        LPCSTR problem = CheckInstallPath(c.install.c_str(), (base / "src").c_str());
        EXPECT_STREQ(problem, c.problem) << c.install;
    }
}

// ---- the setup dialog ----

class SetupDialogTest : public SetupFixture {
  protected:
    struct Step {
        const char *installPath; // typed into field 1000, null to leave it
        const char *groupName;   // typed into field 1001, null to leave it
        int button;
    };
    static INT_PTR Run(std::vector<Step> steps) {
        static std::vector<Step> queue;
        queue = std::move(steps);
        QxTestSetDialogDriver(
            [](HWND dialog, LPARAM) -> BOOL {
                if (queue.empty() || QxTestModalDialog() != dialog ||
                    GetDlgItem(dialog, IDC_INSTALL_PATH) == nullptr)
                    return TRUE;
                const Step step = queue.front();
                queue.erase(queue.begin());
                if (step.installPath != nullptr)
                    SetDlgItemTextA(dialog, IDC_INSTALL_PATH, step.installPath);
                if (step.groupName != nullptr)
                    SetDlgItemTextA(dialog, IDC_GROUP_NAME, step.groupName);
                QxTestPressButton(dialog, step.button);
                return !queue.empty();
            },
            0);
        const INT_PTR result = DialogBoxParamA(nullptr, "SETUP", nullptr, SetupDlgProc, 0);
        QxTestSetDialogDriver(nullptr, 0);
        return result;
    }
};

// Both dialogs' labels read whole on their one line, and every text is in the package's
// language.
TEST_F(SetupDialogTest, EveryTextReadsWholeOnItsLine) {
    const struct {
        const char *name;
        std::vector<std::string> texts; // of the controls that show one, in template order
    } dialogs[] = {
        {"SETUP", {Utf8(u8"確定"), Utf8(u8"取消"), Utf8(u8"安裝至:"), Utf8(u8"群組名稱:")}},
        {"INSTALL", {Utf8(u8"取消"), Utf8(u8"複製:"), Utf8(u8"到:")}},
    };
    for (const auto &[name, texts] : dialogs) {
        static std::string cut, controls;
        cut = "not read";
        QxTestSetDialogDriver(
            [](HWND dialog, LPARAM) -> BOOL {
                cut.assign(4096, '\0');
                cut.resize(static_cast<size_t>(QxTestStaticTextsCut(dialog, cut.data(), 4096)));
                controls.assign(8192, '\0');
                controls.resize(
                    static_cast<size_t>(QxTestReadDialog(dialog, controls.data(), 8192)));
                EndDialog(dialog, 0);
                return FALSE;
            },
            0);
        DialogBoxParamA(
            nullptr, name, nullptr,
            [](HWND, UINT message, WPARAM, LPARAM) -> INT_PTR { return message == WM_INITDIALOG; },
            0);
        QxTestSetDialogDriver(nullptr, 0);
        EXPECT_EQ(cut, "") << name;
        std::vector<std::string> shown; // "id<TAB>class<TAB>text<TAB>flags" lines
        std::istringstream lines(controls);
        for (std::string line; std::getline(lines, line);) {
            const size_t a = line.find('\t'), b = line.find('\t', a + 1),
                         c = line.find('\t', b + 1);
            const std::string text = line.substr(b + 1, c - b - 1);
            const std::string cls = line.substr(a + 1, b - a - 1);
            if (!text.empty() && cls != "Edit" && cls != "ListBox")
                shown.push_back(text);
        }
        EXPECT_EQ(shown, texts) << name << "\n" << controls;
    }
}

TEST_F(SetupDialogTest, OkTakesThePathsWithoutTrailingSeparator) {
    ASSERT_TRUE(SetCurrentDirectoryA((source_.string() + "/").c_str()));
    const std::string typed = target_.string() + "/";
    EXPECT_EQ(Run({{typed.c_str(), "My (lessons)", IDOK}}), 1);
    EXPECT_EQ(std::string(g_plan.installPath), target_.string());
    EXPECT_EQ(std::string(g_sourcePath), fs::canonical(source_).string());
    EXPECT_STREQ(g_plan.groupName, "My (lessons)");
}

TEST_F(SetupDialogTest, ShowsTheProposedPathWithHomeExpanded) {
    ::setenv("HOME", root_.c_str(), 1);
    std::strcpy(g_plan.installPath, "~/qxtut");
    ASSERT_TRUE(SetCurrentDirectoryA(source_.c_str()));
    EXPECT_EQ(Run({{nullptr, nullptr, IDOK}}), 1);
    EXPECT_EQ(std::string(g_plan.installPath), (root_ / "qxtut").string());
}

TEST_F(SetupDialogTest, RefusedPathsKeepTheDialogOpen) {
    ASSERT_TRUE(SetCurrentDirectoryA(source_.c_str()));
    const std::string inside = (source_ / "sub").string();
    EXPECT_EQ(
        Run({{"", nullptr, IDOK}, {inside.c_str(), nullptr, IDOK}, {nullptr, nullptr, IDCANCEL}}),
        0);
    const std::string log = messageBoxes();
    EXPECT_NE(log.find(Utf8(u8"請輸入安裝目錄!")), std::string::npos) << log;
    EXPECT_NE(log.find(Utf8(u8"安裝目錄不可位於安裝來源目錄之內!")), std::string::npos) << log;
    EXPECT_EQ(std::string(g_plan.installPath), target_.string()); // unchanged
}

// ---- the copy dialog and its walk ----

class CopyDialogTest : public SetupFixture {
  protected:
    // What the test does inside the walk, after the nth file (1 = after the first).
    static inline int s_afterFile = 0;
    static inline std::vector<UINT> s_keys;
    static inline bool s_postCancel = false;
    static inline int s_filesSeen = 0;

    static INT_PTR CALLBACK Wrapper(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_SHOWPROGRESS && ++s_filesSeen == s_afterFile) {
            if (s_postCancel)
                PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            for (UINT key : s_keys)
                QxTestKey(key, TRUE);
        }
        return CopyDlgProc(dialog, message, wParam, lParam);
    }

    INT_PTR RunCopy() {
        s_filesSeen = 0;
        return DialogBoxParamA(nullptr, "INSTALL", nullptr, Wrapper, 0);
    }

    void SetUp() override {
        s_afterFile = 0;
        s_keys.clear();
        s_postCancel = false;
    }

    void MakeOrderTree() {
        for (const char *name : {"b", "A", "c"}) {
            write(source_ / name, std::string("file ") + name);
            write(source_ / (std::string("d") + name) / "x", "in " + std::string(name));
        }
        write(source_ / ".git" / "config", "not copied");
        write(source_ / "dA" / ".cache" / "y", "not copied");
    }
};

TEST_F(CopyDialogTest, CopiesFilesInNameOrderThenFoldersAndSkipsDotFolders) {
    MakeOrderTree();
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(g_installedFiles, (std::vector<std::string>{"A", "b", "c", "dA/x", "db/x", "dc/x"}));
    EXPECT_EQ(g_createdFolders, (std::vector<std::string>{"dA", "db", "dc"}));
    EXPECT_EQ(read(target_ / "dc" / "x"), "in c");
    EXPECT_FALSE(fs::exists(target_ / ".git"));
    EXPECT_FALSE(fs::exists(target_ / "dA" / ".cache"));
    EXPECT_EQ(g_copiedBytes, 3 * 6 + 3 * 4);
    EXPECT_EQ(g_copyRunning, nullptr);
    EXPECT_EQ(std::string(g_plan.installPath), target_.string()); // cut back, case kept
    EXPECT_EQ(std::string(g_sourcePath), source_.string());
}

TEST_F(CopyDialogTest, WithoutTotalSizeTheTreeIsMeasuredFirst) {
    MakeOrderTree();
    g_plan.totalSize = 0;
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(g_totalBytes, 30);
    g_plan.totalSize = 1000;
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(g_totalBytes, 1000);
}

TEST_F(CopyDialogTest, CancelEnterAndEscapeStopBeforeTheNextFile) {
    const struct {
        bool post;
        std::vector<UINT> keys;
    } ways[] = {{true, {}}, {false, {VK_RETURN}}, {false, {VK_ESCAPE}}};
    for (const auto &way : ways) {
        std::filesystem::remove_all(target_);
        MakeOrderTree();
        g_installedFiles.clear();
        s_afterFile = 1;
        s_postCancel = way.post;
        s_keys = way.keys;
        EXPECT_EQ(RunCopy(), 0);
        EXPECT_TRUE(g_installedFiles.empty());
        EXPECT_FALSE(fs::exists(target_)); // what this run copied and made is removed
        EXPECT_FALSE(fs::exists(target_.string() + STAGING_SUFFIX));
        EXPECT_TRUE(g_copyError.empty()); // cancelled, not failed
        QxTestReset();
    }
}

// The whole install run of the setup window, Escape pressed while the copy runs: the message says
// it was cancelled, and nothing says it failed.
TEST_F(CopyDialogTest, ACancelledInstallSaysCancelledOnly) {
    MakeOrderTree();
    WNDCLASSA wc{};
    wc.lpfnWndProc = SetupWndProc;
    wc.lpszClassName = "QXINSTA";
    RegisterClassA(&wc);
    // A helper that presses the copy dialog's Cancel once that dialog is up: it waits in the
    // queue behind the dialog's start, so the press comes between the copy's files.
    WNDCLASSA helperClass{};
    helperClass.lpfnWndProc = [](HWND self, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message != WM_USER)
            return DefWindowProcA(self, message, wParam, lParam);
        const HWND copy = QxTestModalDialog();
        if (copy != nullptr && GetDlgItem(copy, IDC_PROGRESS) != nullptr)
            PostMessageA(copy, WM_COMMAND, IDCANCEL, 0);
        else if (wParam < 1000) // a while, not for ever: the test then fails
            PostMessageA(self, WM_USER, wParam + 1, 0);
        return LRESULT{0};
    };
    helperClass.lpszClassName = "CancelHelper";
    RegisterClassA(&helperClass);
    static HWND helper;
    helper =
        CreateWindowExA(0, "CancelHelper", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    fs::current_path(source_); // where setup takes its source from
    QxTestSetDialogDriver(
        [](HWND dialog, LPARAM) -> BOOL {
            if (GetDlgItem(dialog, IDC_INSTALL_PATH) == nullptr)
                return TRUE;
            // OK at once (a press would come as input, after the helper's messages).
            SendMessageA(dialog, WM_COMMAND, IDOK, 0);
            PostMessageA(helper, WM_USER, 0, 0);
            return FALSE;
        },
        0);
    const HWND window = CreateWindowExA(0, "QXINSTA", "setup", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100,
                                        nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    int code = -1;
    EXPECT_TRUE(QxTestRunUntilIdle(&code));
    fs::current_path(root_);
    DestroyWindow(helper);
    const std::string log = messageBoxes();
    EXPECT_NE(log.find(Utf8(u8"安裝已取消")), std::string::npos) << log;
    EXPECT_EQ(log.find(Utf8(u8"安裝失敗")), std::string::npos) << log;
    EXPECT_FALSE(fs::exists(target_));
}

TEST_F(CopyDialogTest, AFileWithoutALengthStopsTheWalk) {
    write(source_ / "a", "first");
    write(source_ / "z", "last");
    // A length past the 32-bit range cannot be told (a sparse file, no disk space used).
    write(source_ / "m", "");
    fs::resize_file(source_ / "m", (1ULL << 31) + 10);
    EXPECT_EQ(CopyOneFile((source_ / "m").c_str(), (target_ / "m").c_str()), -1);
    EXPECT_EQ(CopyOneFile((source_ / "none").c_str(), (target_ / "none").c_str()), 0);
    EXPECT_EQ(RunCopy(), 0);
    EXPECT_FALSE(fs::exists(target_));
}

// A copy that fails stops the install with the file and the reason, removes what this run
// copied, and leaves what was there before as it was.
TEST_F(CopyDialogTest, AFailedCopyIsReportedAndUndone) {
    struct Case {
        const char *what;
        std::function<void(const fs::path &, const fs::path &)> arrange; // before the copy
        std::function<void(const fs::path &, const fs::path &)> during;  // after the first file
        const char *reason;            // in the message, as the code's Big5
        std::vector<std::string> left; // in the install folder afterwards
    };
    static std::function<void(const fs::path &, const fs::path &)> s_during;
    static fs::path s_source, s_target;
    const Case cases[] = {
        {"a source file vanishes",
         nullptr,
         [](const fs::path &source, const fs::path &) { fs::remove(source / "c"); },
         "來源檔案已不存在",
         {"old"}},
        {"a path too long",
         [](const fs::path &source, const fs::path &) {
             write(source / std::string(250, 'n'), "x");
         },
         nullptr,
         "路徑過長",
         {"old"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(source_);
        fs::remove_all(target_);
        fs::create_directories(target_);
        write(target_ / "old", "there before");
        write(source_ / "A", "new A");
        write(source_ / "b", "new b");
        write(source_ / "c", "new c");
        if (c.arrange)
            c.arrange(source_, target_);
        s_source = source_;
        s_target = target_;
        s_during = c.during;
        struct Probe {
            static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
                if (message == WM_SHOWPROGRESS && s_during) {
                    s_during(s_source, s_target);
                    s_during = nullptr;
                }
                return CopyDlgProc(dialog, message, wParam, lParam);
            }
        };
        EXPECT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 0);
        const std::string error = g_copyError;
        EXPECT_NE(error.find(c.reason), std::string::npos);
        std::vector<std::string> left;
        for (const auto &entry : fs::directory_iterator(target_))
            left.push_back(entry.path().filename().string());
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << "nothing of this run is left";
        EXPECT_EQ(read(target_ / "old"), "there before");
        QxTestReset();
    }
}

// Installing again replaces what setup wrote before (its manifest lists it); a file of the
// user's under a package file's name is kept aside under a new name, never overwritten, and
// the copy never writes through a link planted in the install folder.
TEST_F(CopyDialogTest, OnlySetupsOwnFilesAreReplaced) {
    write(source_ / "W2000.TXT", "package text");
    write(source_ / "tutor", "new tutor");
    write(source_ / "secret", "package secret");
    write(target_ / "W2000.TXT", "the user's own text");
    write(target_ / "tutor", "old tutor");
    // The earlier install's settings as it wrote them, then edited by the user; and one left as
    // written. An entry without a digest comes from an install that kept none.
    write(source_ / "QXTUT.INI", "package settings");
    write(source_ / "guide", "new guide");
    write(target_ / "QXTUT.INI", "settings as installed");
    const std::string installedDigest = FileDigest((target_ / "QXTUT.INI").string());
    write(target_ / "QXTUT.INI", "settings the user edited");
    write(target_ / "guide", "old guide");
    write(target_ / "setup.lst", "tutor\nsecret\nQXTUT.INI\t" + installedDigest + "\nguide\t" +
                                     FileDigest((target_ / "guide").string()) + "\n");
    write(root_ / "outside", "not to be touched");
    fs::create_symlink(root_ / "outside", target_ / "secret");
    fs::create_symlink(root_ / "outside", target_ / "secret.qxnew");
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(read(target_ / "W2000.TXT"), "package text");
    EXPECT_EQ(read(target_ / ("W2000.TXT" KEPT_ASIDE_SUFFIX)), "the user's own text");
    EXPECT_EQ(read(target_ / "QXTUT.INI"), "package settings");
    EXPECT_EQ(read(target_ / ("QXTUT.INI" KEPT_ASIDE_SUFFIX)), "settings the user edited");
    EXPECT_EQ(read(target_ / "guide"), "new guide");
    EXPECT_FALSE(fs::exists(target_ / "guide" KEPT_ASIDE_SUFFIX));
    EXPECT_EQ(g_keptAside, (std::vector<std::string>{(target_ / "QXTUT.INI.user").string(),
                                                     (target_ / "W2000.TXT.user").string()}));
    EXPECT_EQ(read(target_ / "tutor"), "new tutor");
    EXPECT_FALSE(fs::exists(target_ / "tutor" KEPT_ASIDE_SUFFIX));
    EXPECT_EQ(read(root_ / "outside"), "not to be touched");
    EXPECT_FALSE(fs::is_symlink(target_ / "secret"));
    EXPECT_EQ(read(target_ / "secret"), "package secret");
    EXPECT_EQ(g_installedFiles,
              (std::vector<std::string>{"guide", "QXTUT.INI", "secret", "tutor", "W2000.TXT"}));
}

// A run stopped between moving a file to its old name and putting its copy in place leaves the
// earlier file under the old name only: the next install deals with it as with any earlier
// file, setup's own going, the user's kept aside, and no old name left behind.
TEST_F(CopyDialogTest, AnEarlierFileLeftUnderItsOldNameIsDealtWith) {
    write(source_ / "tutor", "new tutor");
    write(source_ / "W2000.TXT", "package text");
    write(target_ / "tutor.qxold", "old tutor");
    write(target_ / "W2000.TXT.qxold", "the user's own text");
    write(target_ / "setup.lst", "tutor\t" + FileDigest((target_ / "tutor.qxold").string()) + "\n");
    write(target_ / "W2000.TXT.qxnew", "half a copy");
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(read(target_ / "tutor"), "new tutor");
    EXPECT_EQ(read(target_ / "W2000.TXT"), "package text");
    EXPECT_EQ(read(target_ / ("W2000.TXT" KEPT_ASIDE_SUFFIX)), "the user's own text");
    EXPECT_EQ(g_keptAside, (std::vector<std::string>{(target_ / "W2000.TXT.user").string()}));
    for (const char *left : {"tutor.qxold", "W2000.TXT.qxold", "W2000.TXT.qxnew", "tutor.user"})
        EXPECT_FALSE(fs::exists(target_ / left)) << left;
}

// Folders above the install folder that do not exist yet are made, and go again with an install
// that does not complete; one that cannot be made (a file is in the way) stops the copy.
TEST_F(CopyDialogTest, MissingParentFoldersAreMade) {
    write(source_ / "a", "first");
    const fs::path deep = root_ / "new" / "deeper" / "target";
    std::strcpy(g_plan.installPath, deep.c_str());
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(read(deep / "a"), "first");
    EXPECT_EQ(g_createdParents, (std::vector<std::string>{(root_ / "new").string(),
                                                          (root_ / "new" / "deeper").string()}));
    EXPECT_TRUE(RemoveInstalledFiles().empty());
    EXPECT_FALSE(fs::exists(root_ / "new"));

    s_afterFile = 1;
    s_postCancel = true;
    write(source_ / "b", "second");
    EXPECT_EQ(RunCopy(), 0);
    EXPECT_FALSE(fs::exists(root_ / "new"));
    s_postCancel = false;

    write(root_ / "file", "in the way");
    std::strcpy(g_plan.installPath, (root_ / "file" / "target").c_str());
    EXPECT_EQ(RunCopy(), 0);
    EXPECT_NE(g_copyError.find((root_ / "file").string()), std::string::npos) << g_copyError;
    EXPECT_TRUE(g_installedFiles.empty());
}

// Only the package's files go: what the lessons wrote beside themselves for the learner, and
// what setup writes into an install, are left where they are.
TEST_F(CopyDialogTest, LearnerFilesInTheSourceAreNotInstalled) {
    for (const char *name :
         {"QXDRL.REC", "學習記錄.csv", "export.CSV", "錯字練習.TXT", "setup.lst", "uninstall.sh",
          "tutor.qxnew", "tutor.qxold", "QXTUT.INI.new", "QXTUT.INI.user", "W2000.TXT.user2"})
        write(source_ / name, "not the package's");
    write(source_ / "QXTUT.INI", "settings");
    write(source_ / "W2000.TXT", "text");
    write(source_ / "user.txt", "a file named like no learner file");
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_EQ(g_installedFiles, (std::vector<std::string>{"QXTUT.INI", "user.txt", "W2000.TXT"}));
    std::vector<std::string> installed;
    for (const auto &entry : fs::directory_iterator(target_))
        installed.push_back(entry.path().filename().string());
    std::sort(installed.begin(), installed.end());
    EXPECT_EQ(installed, (std::vector<std::string>{"QXTUT.INI", "W2000.TXT", "user.txt"}));
}

// Where no install is yet, the copy goes under final names into a staging folder beside the
// install's, which takes the install's name only once all of it is on disk: while the walk runs
// the install folder does not exist. Whatever a stopped run left under the staging name is
// removed first, never followed through a link; a staging name taken by something that is no
// folder of setup's sends the install file by file and leaves that thing alone. The install is
// removed as any other.
TEST_F(CopyDialogTest, AFreshInstallIsStagedBesideItsFolderAndTakesItsNameWhole) {
    const fs::path staging = target_.string() + STAGING_SUFFIX;
    struct Case {
        const char *what;
        std::function<void(const fs::path &folder, const fs::path &outside)> arrange;
        bool staged;       // the walk writes into the staging folder
        const char *after; // what has the staging name afterwards: "" for nothing
    };
    const Case cases[] = {
        {"nothing there", nullptr, true, ""},
        {"a stopped run's staging folder",
         [](const fs::path &folder, const fs::path &outside) {
             write(folder / "a", "half");
             write(folder / "stale", "of an older package");
             write(folder / "d" / ".hidden", "x");
             fs::create_directory_symlink(outside, folder / "d" / "link");
         },
         true, ""},
        {"a file under the staging name",
         [](const fs::path &folder, const fs::path &) { write(folder, "the user's"); }, false,
         "the user's"},
    };
    static fs::path s_target, s_staging;
    static bool s_targetDuringWalk, s_stagedDuringWalk;
    s_target = target_;
    s_staging = staging;
    struct Probe {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_SHOWPROGRESS) {
                s_targetDuringWalk = s_targetDuringWalk || fs::exists(s_target);
                s_stagedDuringWalk = s_stagedDuringWalk || fs::exists(s_staging / "a");
            }
            return CopyDlgProc(dialog, message, wParam, lParam);
        }
    };
    const fs::path outside = root_ / "outside";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(target_);
        fs::remove_all(staging);
        fs::remove_all(outside);
        write(outside / "kept", "not the install's");
        write(source_ / "a", "package a");
        write(source_ / "sub" / "b", "package b");
        if (c.arrange)
            c.arrange(staging, outside);
        s_targetDuringWalk = s_stagedDuringWalk = false;
        ASSERT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 1) << g_copyError;
        EXPECT_EQ(s_stagedDuringWalk, c.staged);
        EXPECT_EQ(s_targetDuringWalk, !c.staged);
        EXPECT_EQ(read(target_ / "a"), "package a");
        EXPECT_EQ(read(target_ / "sub" / "b"), "package b");
        EXPECT_FALSE(fs::exists(target_ / "stale"));
        EXPECT_FALSE(fs::exists(target_ / "a.qxnew"));
        EXPECT_EQ(g_installedFiles, (std::vector<std::string>{"a", "sub/b"}));
        EXPECT_TRUE(g_stagingPath.empty());
        if (c.after[0] == '\0')
            EXPECT_FALSE(fs::exists(fs::symlink_status(staging)));
        else
            EXPECT_EQ(read(staging), c.after);
        EXPECT_EQ(read(outside / "kept"), "not the install's");
        EXPECT_TRUE(RemoveInstalledFiles().empty());
        EXPECT_FALSE(fs::exists(target_));
        QxTestReset();
    }
}

// A fresh install stopped between its files, or failing to take its name (a folder appeared
// there meanwhile), leaves neither a staging folder nor anything in what appeared.
TEST_F(CopyDialogTest, AStagedInstallThatStopsLeavesNoStagingFolder) {
    const fs::path staging = target_.string() + STAGING_SUFFIX;
    write(source_ / "a", "package a");
    write(source_ / "sub" / "b", "package b");
    s_afterFile = 1;
    s_postCancel = true;
    EXPECT_EQ(RunCopy(), 0);
    EXPECT_TRUE(g_copyError.empty());
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_FALSE(fs::exists(target_));
    s_postCancel = false;

    static fs::path s_target;
    s_target = target_;
    struct Probe {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_SHOWPROGRESS && !fs::exists(s_target))
                write(s_target / "theirs", "made while setup copied");
            return CopyDlgProc(dialog, message, wParam, lParam);
        }
    };
    EXPECT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 0);
    EXPECT_NE(g_copyError.find(target_.string()), std::string::npos) << g_copyError;
    EXPECT_FALSE(fs::exists(staging));
    EXPECT_EQ(read(target_ / "theirs"), "made while setup copied");
    EXPECT_FALSE(fs::exists(target_ / "a"));
    EXPECT_TRUE(g_installedFiles.empty());
}

TEST_F(CopyDialogTest, InstallingFromTheInstallFolderCopiesNothing) {
    write(source_ / "a", "first");
    std::strcpy(g_plan.installPath, source_.c_str());
    EXPECT_EQ(RunCopy(), 1);
    EXPECT_TRUE(g_installedFiles.empty());
    EXPECT_EQ(read(source_ / "a"), "first");
}

TEST_F(CopyDialogTest, DialogIsCentredAndShowsTheFileBeingCopied) {
    write(source_ / "only", "x");
    static RECT box;
    static std::string shown;
    s_afterFile = 1;
    QxTestSetDialogDriver(nullptr, 0);
    struct Probe {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            const INT_PTR result = CopyDlgProc(dialog, message, wParam, lParam);
            if (message == WM_SHOWPROGRESS) {
                char text[256];
                GetDlgItemTextA(dialog, IDC_TARGET_TEXT, text, sizeof text);
                shown = text;
                GetWindowRect(dialog, &box);
            }
            return result;
        }
    };
    EXPECT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 1);
    EXPECT_EQ(shown, (target_ / "only").string());
    EXPECT_NEAR((box.left + box.right) / 2, GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((box.top + box.bottom) / 2, GetSystemMetrics(SM_CYSCREEN) / 2, 1);
}

TEST_F(CopyDialogTest, DialogsShowTheProgramIconWhileTheCopyRuns) {
    static HICON during;
    struct Probe {
        static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message == WM_SHOWPROGRESS)
                during = reinterpret_cast<HICON>(GetClassLongPtrA(dialog, GCLP_HICON));
            return CopyDlgProc(dialog, message, wParam, lParam);
        }
    };
    const auto classIcon = [] {
        WNDCLASSA dialogs{};
        EXPECT_TRUE(GetClassInfoA(nullptr, "#32770", &dialogs));
        return dialogs.hIcon;
    };
    const HICON before = classIcon();
    const HICON program = LoadIconA(GetModuleHandleA(nullptr), "ICON");
    ASSERT_NE(program, nullptr);
    ASSERT_NE(program, before);
    write(source_ / "only", "x");
    EXPECT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 1);
    EXPECT_EQ(during, program);
    EXPECT_EQ(classIcon(), before);
    // With nothing to copy the class gets its icon back too.
    std::strcpy(g_plan.installPath, source_.c_str());
    EXPECT_EQ(DialogBoxParamA(nullptr, "INSTALL", nullptr, Probe::Proc, 0), 1);
    EXPECT_EQ(classIcon(), before);
}

// ---- the progress bar ----

TEST(ProgressPercent, IsCappedAndDefinedForEveryTotal) {
    const struct {
        long long copied, total;
        int percent;
    } cases[] = {{0, 1000, 0},
                 {370, 1000, 37},
                 {1000, 1000, 100},
                 {5000, 1000, 100},
                 {0, 0, 100},
                 {10, -5, 100},
                 {2147483646LL, 2147483647LL, 99},
                 {1LL << 30, 2147483647LL, 50}};
    for (const auto &c : cases)
        EXPECT_EQ(ProgressPercent(c.copied, c.total), c.percent) << c.copied << "/" << c.total;
}

class ProgressBarTest : public SetupFixture {
  protected:
    void SetUp() override {
        frame_ = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 10, 10, 300, 60, nullptr,
                                 nullptr, nullptr, nullptr);
        bar_ = CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 26, frame_,
                               nullptr, nullptr, nullptr);
        ASSERT_NE(bar_, nullptr);
        QxTestRunUntilIdle(nullptr);
    }
    DWORD Pixel(int x, int y) const {
        DWORD rgb = 0xDEADBEEF;
        QxTestGetPixel(bar_, x, y, &rgb);
        return rgb;
    }
    // Pixels of the inner rectangle's interior, row by row.
    std::vector<DWORD> Inner() const {
        std::vector<DWORD> pixels;
        for (int y = 3; y < 26 - 2; ++y)
            for (int x = 3; x < 200 - 2; ++x)
                pixels.push_back(Pixel(x, y));
        return pixels;
    }
    HWND frame_ = nullptr, bar_ = nullptr;
};

constexpr DWORD kWhite = 0xFFFFFF, kBlue = 0x0000FF, kBlack = 0x000000;

TEST_F(ProgressBarTest, FrameIsSunken) {
    PaintProgress(bar_, 0);
    EXPECT_EQ(Pixel(0, 0), 0x808080u); // dark grey outside, top left
    EXPECT_EQ(Pixel(0, 20), 0x808080u);
    EXPECT_EQ(Pixel(1, 1), kBlack); // black inside, top left
    EXPECT_EQ(Pixel(1, 20), kBlack);
    EXPECT_EQ(Pixel(199, 25), 0xC0C0C0u); // light grey inside, bottom right
    EXPECT_EQ(Pixel(100, 25), 0xC0C0C0u);
    EXPECT_EQ(Pixel(2, 2), kWhite);
}

TEST_F(ProgressBarTest, NoneDoneShowsBlueDigitsOnWhite) {
    PaintProgress(bar_, 0);
    const auto pixels = Inner();
    const auto blue = std::count(pixels.begin(), pixels.end(), kBlue);
    EXPECT_GT(blue, 10);
    EXPECT_EQ(blue + std::count(pixels.begin(), pixels.end(), kWhite),
              static_cast<long>(pixels.size()));
    EXPECT_EQ(Pixel(5, 5), kWhite);
}

TEST_F(ProgressBarTest, XorFillTurnsTheDoneShareBlueAndItsDigitsWhite) {
    PaintProgress(bar_, 37);
    // Inner rectangle x 2..198: the fill ends at 2 + 197 * 37 / 100 = 74 (excluded).
    EXPECT_EQ(Pixel(5, 5), kBlue);
    EXPECT_EQ(Pixel(72, 12), kBlue);
    EXPECT_EQ(Pixel(76, 12), kWhite);
    EXPECT_EQ(Pixel(2, 12), kWhite); // the black pen's edge XORs to nothing

    PaintProgress(bar_, 100);
    const auto full = Inner();
    const auto white = std::count(full.begin(), full.end(), kWhite);
    EXPECT_GT(white, 10); // the digits, inverted
    EXPECT_EQ(white + std::count(full.begin(), full.end(), kBlue), static_cast<long>(full.size()));
    PaintProgress(bar_, 250); // shown as 100
    EXPECT_EQ(Inner(), full);
}

} // namespace
