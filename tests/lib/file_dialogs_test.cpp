// The shared open and save dialogs: the starting path split into folder and name (never inside a
// Big5 character), the chosen full path, and a cancel leaving the bare name.

#include "lib_fixture.h"
#include "qxwin_testing.h"

#include <cstring>
#include <filesystem>
#include <string>

namespace {

using qxtest::DataFolder;

constexpr char kFilter[] = "文字檔 (*.TXT)\0*.txt\0所有檔案 (*.*)\0*.*\0";

class FileDialogs : public ::testing::Test {
  protected:
    void SetUp() override {
        qxtest::WriteResidentData(folder_);
        lib_ = std::make_unique<qxtest::Attached>();
        ASSERT_TRUE(lib_->ok());
    }
    void TearDown() override { QxTestReset(); }

    DataFolder folder_;
    std::unique_ptr<qxtest::Attached> lib_;
};

TEST_F(FileDialogs, CancelLeavesTheBareFileName) {
    std::filesystem::create_directories("LESSON");
    std::filesystem::create_directories("\xE8\xA8\xB1"); // 許, whose Big5 trail byte is 0x5C
    const struct {
        const char *start;
        const char *after;
    } cases[] = {
        {"LESSON/A.TXT", "A.TXT"},
        {"A.TXT", "A.TXT"},
        {"/A.TXT", "/A.TXT"}, // a separator in the first place is not looked at
        {"", ""},
        {"LESSON/許.TXT", "許.TXT"},
        {"許/B.TXT", "B.TXT"},
    };
    for (const auto &c : cases) {
        char path[260];
        std::strcpy(path, c.start);
        QxTestAnswerFileDialog(nullptr);
        EXPECT_FALSE(PopFileOpenDlg(nullptr, path, "請選擇出題資料來源", kFilter)) << c.start;
        EXPECT_STREQ(path, c.after) << c.start;
    }
}

TEST_F(FileDialogs, ChoiceGivesTheFullPathInTheStartingFolder) {
    std::filesystem::create_directories("LESSON");
    folder_.Write("LESSON/POEMS.TXT", {0xA4, 0x40});
    char path[260];
    const std::string start = (std::filesystem::current_path() / "LESSON" / "A.TXT").string();
    std::strcpy(path, start.c_str());
    QxTestAnswerFileDialog("POEMS.TXT");
    ASSERT_TRUE(PopFileOpenDlg(nullptr, path, "請選擇出題資料來源", kFilter));
    EXPECT_EQ(std::filesystem::path(path),
              std::filesystem::current_path() / "LESSON" / "POEMS.TXT");
}

TEST_F(FileDialogs, OpenNeedsAnExistingFileAndSaveAddsTheDefaultExtension) {
    char path[260] = "MISSING.TXT";
    QxTestAnswerMessageBox(IDOK); // the dialog's own "file not found" message
    QxTestAnswerFileDialog("MISSING.TXT");
    EXPECT_FALSE(PopFileOpenDlg(nullptr, path, "open", kFilter));

    std::strcpy(path, "NOTES");
    QxTestAnswerFileDialog("NOTES");
    ASSERT_TRUE(PopFileSaveDlg(nullptr, path, "save", kFilter));
    EXPECT_EQ(std::filesystem::path(path).filename(), "NOTES.txt");
}

} // namespace
