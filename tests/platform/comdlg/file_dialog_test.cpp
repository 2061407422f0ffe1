// file_dialog_test.cpp - GetOpenFileNameA and GetSaveFileNameA: the file list filtered by the
// chosen type, the folder list, the initial folder and name, the default extension, a cancel
// that leaves the buffer alone, OFN_FILEMUSTEXIST and OFN_PATHMUSTEXIST with a message, the
// overwrite prompt of the save dialog, and a buffer too small that is never overrun.

#include "dialog_fixture.h"
#include "support/temp_folder.h"

#include <commdlg.h>

#include <cstring>
#include <filesystem>
#include <fstream>

namespace qxtest {
namespace {

constexpr int id_name = 1152, id_files = 1120, id_folders = 1121, id_types = 1136;
const char filter[] = "Text (*.TXT)\0*.txt\0All files (*.*)\0*.*\0";

struct Folder {
    qxsupport::TempFolder scratch{"qxwin-filedlg"};
    const std::filesystem::path &path = scratch.path();
    Folder() {
        for (const char *f : {"a.txt", "B.TXT", "c.dat"})
            std::ofstream(path / f) << "x";
        std::filesystem::create_directory(path / "sub");
        std::ofstream(path / "sub" / "inner.txt") << "x";
    }
    std::string operator/(const char *name) const { return (path / name).string(); }
};

std::vector<std::string> list_items(HWND d, int id) {
    std::vector<std::string> out;
    const auto n = static_cast<int>(SendDlgItemMessageA(d, id, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[512] = {};
        SendDlgItemMessageA(d, id, LB_GETTEXT, static_cast<WPARAM>(i),
                            reinterpret_cast<LPARAM>(text));
        out.emplace_back(text);
    }
    return out;
}

struct Dialog {
    char buffer[260] = {};
    OPENFILENAMEA ofn{};
    explicit Dialog(const Folder &f, const char *start = "", DWORD flags = 0) {
        std::strcpy(buffer, start);
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFilter = filter;
        ofn.nFilterIndex = 1;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = sizeof buffer;
        ofn.lpstrInitialDir = f.path.c_str();
        ofn.lpstrTitle = "Choose";
        ofn.lpstrDefExt = "txt";
        ofn.Flags = flags;
    }
};

using FileDialogTest = DialogTest;

TEST_F(FileDialogTest, ListsFollowTheChosenTypeAndTheFolder) {
    Folder f;
    Dialog dlg(f, "", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    std::vector<std::string> text_files, all_files, folders, sub_files, name_field;
    drive_steps({
        [&](HWND d) {
            text_files = list_items(d, id_files);
            folders = list_items(d, id_folders);
            name_field.push_back(item_text(d, id_name));
            SetFocus(GetDlgItem(d, id_types));
            QxTestKeyPress(VK_DOWN); // the second type
        },
        [&](HWND d) {
            all_files = list_items(d, id_files);
            name_field.push_back(item_text(d, id_name));
            SetDlgItemTextA(d, id_name, "");
            QxTestTypeInto(d, id_name, "sub");
            QxTestKeyPress(VK_RETURN); // a folder's name enters it
        },
        [&](HWND d) {
            sub_files = list_items(d, id_files);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_EQ(text_files, (std::vector<std::string>{"a.txt", "B.TXT"}));
    EXPECT_EQ(folders, (std::vector<std::string>{"[..]", "[sub]"}));
    EXPECT_EQ(all_files, (std::vector<std::string>{"a.txt", "B.TXT", "c.dat"}));
    EXPECT_EQ(name_field, (std::vector<std::string>{"*.txt", "*.*"}));
    EXPECT_EQ(sub_files, (std::vector<std::string>{"inner.txt"}));
}

// A folder too deep for its label is shortened before it would be cut: the folders after the
// root give way to "...", the folder the dialog is in stays whole.
TEST_F(FileDialogTest, ADeepFolderIsShortenedToFitItsLabelKeepingItsLastFolder) {
    Folder f;
    std::filesystem::path deep = f.path;
    for (const char *part : {"a-folder-with-a-long-name", "and-another-one", "and-yet-more"})
        deep /= part;
    deep /= "lessons";
    std::filesystem::create_directories(deep);
    Dialog dlg(f);
    dlg.ofn.lpstrInitialDir = deep.c_str();
    std::string folder, cut;
    drive_steps({[&](HWND d) {
        folder = item_text(d, 1088);
        cut.resize(4096);
        cut.resize(static_cast<size_t>(QxTestStaticTextsCut(d, cut.data(), 4096)));
        QxTestKeyPress(VK_ESCAPE);
    }});
    EXPECT_FALSE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_TRUE(cut.empty()) << cut;
    EXPECT_NE(folder.find("..."), std::string::npos) << folder;
    EXPECT_EQ(folder.substr(folder.size() - 8), "/lessons") << folder;
}

TEST_F(FileDialogTest, ChoosingAFileGivesItsFullPathWithTheDefaultExtension) {
    Folder f;
    Dialog dlg(f, "", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    drive_steps({
        [](HWND d) {
            SetDlgItemTextA(d, id_name, "");
            QxTestTypeInto(d, id_name, "a");
            QxTestKeyPress(VK_RETURN);
        },
    });
    ASSERT_TRUE(GetOpenFileNameA(&dlg.ofn));
    const std::string expected = f / "a.txt";
    EXPECT_EQ(std::string(dlg.buffer), expected);
    EXPECT_EQ(dlg.ofn.nFileOffset, expected.size() - 5);
    EXPECT_EQ(dlg.ofn.nFileExtension, expected.size() - 3);
}

TEST_F(FileDialogTest, ClickingAFileFillsTheNameAndADoubleClickChoosesIt) {
    Folder f;
    Dialog dlg(f, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    std::string after_select;
    drive_steps({
        [](HWND d) {
            SetFocus(GetDlgItem(d, id_files));
            QxTestKeyPress(VK_DOWN);
        },
        [&](HWND d) {
            after_select = item_text(d, id_name);
            SendDlgItemMessageA(d, id_files, LB_SETCURSEL, 1, 0);
            SendMessageA(d, WM_COMMAND, MAKEWPARAM(id_files, LBN_DBLCLK),
                         reinterpret_cast<LPARAM>(GetDlgItem(d, id_files)));
        },
    });
    ASSERT_TRUE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_EQ(after_select, "a.txt");
    EXPECT_EQ(std::string(dlg.buffer), f / "B.TXT");
}

TEST_F(FileDialogTest, CancelLeavesTheBufferAsItWas) {
    Folder f;
    Dialog dlg(f, "A.TXT", 6148);
    std::string shown;
    drive([&](HWND d) {
        shown = item_text(d, id_name);
        QxTestPressButton(d, IDCANCEL);
        return false;
    });
    EXPECT_FALSE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(dlg.buffer, "A.TXT");
    EXPECT_EQ(shown, "A.TXT");
}

TEST_F(FileDialogTest, APathInTheBufferGivesTheStartingFolderAndName) {
    Folder f;
    const std::string start = f / "sub/inner.txt";
    Dialog dlg(f, start.c_str(), OFN_HIDEREADONLY);
    dlg.ofn.lpstrInitialDir = nullptr;
    std::vector<std::string> files;
    drive([&](HWND d) {
        files = list_items(d, id_files);
        QxTestKeyPress(VK_RETURN);
        return false;
    });
    ASSERT_TRUE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_EQ(files, (std::vector<std::string>{"inner.txt"}));
    EXPECT_EQ(std::string(dlg.buffer), start);
}

TEST_F(FileDialogTest, AMissingFileOrFolderIsToldAndTheDialogStays) {
    Folder f;
    Dialog dlg(f, "", OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST);
    QxTestClearLog();
    QxTestAnswerMessageBox(IDOK);
    QxTestAnswerMessageBox(IDOK);
    bool stayed = false;
    drive_steps({
        [](HWND d) {
            SetDlgItemTextA(d, id_name, "missing.txt");
            QxTestKeyPress(VK_RETURN);
        },
        [](HWND d) {
            SetDlgItemTextA(d, id_name, "nowhere/x.txt");
            QxTestKeyPress(VK_RETURN);
        },
        [&](HWND d) {
            stayed = QxTestModalDialog() == d;
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    EXPECT_FALSE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_TRUE(stayed);
    const std::string log = read_log();
    EXPECT_NE(log.find("msgbox\tChoose\t" + (f / "missing.txt") + "\\n找不到這個檔案。"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("msgbox\tChoose\t" + (f / "nowhere/x.txt") + "\\n路徑不存在。"),
              std::string::npos)
        << log;
}

TEST_F(FileDialogTest, SaveAsksBeforeReplacingAnExistingFile) {
    Folder f;
    Dialog dlg(f, "", OFN_OVERWRITEPROMPT);
    QxTestClearLog();
    QxTestAnswerMessageBox(IDNO);  // keep it: the dialog stays
    QxTestAnswerMessageBox(IDYES); // replace it
    int asked_before_yes = 0;
    drive_steps({
        [](HWND d) {
            SetDlgItemTextA(d, id_name, "a.txt");
            QxTestKeyPress(VK_RETURN);
        },
        [&](HWND) {
            asked_before_yes = static_cast<int>(read_log().size());
            QxTestKeyPress(VK_RETURN);
        },
    });
    ASSERT_TRUE(GetSaveFileNameA(&dlg.ofn));
    EXPECT_GT(asked_before_yes, 0);
    EXPECT_EQ(std::string(dlg.buffer), f / "a.txt");
    const std::string log = read_log();
    EXPECT_NE(log.find(" 已經存在。\\n要取代它嗎？\t是(Y)/否(N)"), std::string::npos) << log;
    // A new name is taken without asking.
    QxTestClearLog();
    Dialog fresh(f, "", OFN_OVERWRITEPROMPT);
    drive([](HWND d) {
        SetDlgItemTextA(d, id_name, "new");
        QxTestKeyPress(VK_RETURN);
        return false;
    });
    ASSERT_TRUE(GetSaveFileNameA(&fresh.ofn));
    EXPECT_EQ(std::string(fresh.buffer), f / "new.txt");
    EXPECT_EQ(read_log().find("msgbox"), std::string::npos);
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsNeverWrittenPastIt) {
    Folder f;
    struct Guarded {
        char buffer[8];
        char canary[8];
    } g{};
    std::memset(g.canary, 'Z', sizeof g.canary);
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFilter = filter;
    ofn.lpstrFile = g.buffer;
    ofn.nMaxFile = sizeof g.buffer;
    ofn.lpstrInitialDir = f.path.c_str();
    ofn.Flags = OFN_HIDEREADONLY;
    drive([](HWND d) {
        SetDlgItemTextA(d, id_name, "a.txt");
        QxTestKeyPress(VK_RETURN);
        return false;
    });
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(FNERR_BUFFERTOOSMALL));
    const size_t needed = (f / "a.txt").size() + 1;
    EXPECT_EQ(static_cast<unsigned char>(g.buffer[0]) |
                  (static_cast<unsigned char>(g.buffer[1]) << 8),
              static_cast<int>(needed));
    EXPECT_EQ(std::string(g.canary, sizeof g.canary), std::string(8, 'Z'));
}

TEST_F(FileDialogTest, AQueuedAnswerIsTakenAsTypedWithoutShowingTheDialog) {
    Folder f;
    Dialog open(f, "", OFN_HIDEREADONLY | OFN_FILEMUSTEXIST);
    QxTestClearLog();
    QxTestAnswerFileDialog("sub/inner");
    ASSERT_TRUE(GetOpenFileNameA(&open.ofn));
    EXPECT_EQ(std::string(open.buffer), f / "sub/inner.txt");
    QxTestAnswerFileDialog(nullptr);
    EXPECT_FALSE(GetOpenFileNameA(&open.ofn));
    QxTestAnswerMessageBox(IDOK);
    QxTestAnswerFileDialog("gone.txt"); // refused with its message: a cancel
    EXPECT_FALSE(GetOpenFileNameA(&open.ofn));
    const std::string log = read_log();
    EXPECT_NE(log.find("filedialog\tChoose\tsub/inner\n"), std::string::npos) << log;
    EXPECT_NE(log.find("filedialog\tChoose\tcancel\n"), std::string::npos) << log;
    EXPECT_NE(log.find("找不到這個檔案"), std::string::npos) << log;
}

TEST_F(FileDialogTest, AWrongStructureSizeIsRefused) {
    Folder f;
    Dialog dlg(f);
    dlg.ofn.lStructSize = 12;
    EXPECT_FALSE(GetOpenFileNameA(&dlg.ofn));
    EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
}

} // namespace
} // namespace qxtest
