// guide_fixture.h - the default pack's files in a temporary folder made the current directory,
// with the library attached there and the help program's class registered.
#pragma once

#include "support/temp_folder.h"

#include "guide.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace guidetest {

namespace fs = std::filesystem;

// A UTF-8 literal as the testing API and the event log take it (other literals here are Big5).
inline std::string U8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}

inline std::string Log() {
    std::string text(static_cast<size_t>(QxTestReadLog(nullptr, 0)) + 1, '\0');
    text.resize(static_cast<size_t>(QxTestReadLog(text.data(), static_cast<int>(text.size()))));
    return text;
}

class PackFolder {
  public:
    PackFolder() {
        path_ = qxsupport::MakeTempFolder("qxguide");
        previous_ = fs::current_path();
        for (const char *name :
             {"QXTUT.INI", "GUIDE.DRW", "GUIDE.HLP", "FRAME.DAT", "BANNER.BMP", "W2000.TXT",
              "Comment", "qx.tab", "qxglyf.dat", "KeyBoard.dat", "Hand.dat", "RULES.DAT",
              "COURSE.DAT"})
            fs::copy_file(fs::path(QX_PACKAGE_DIR) / name, path_ / name);
        fs::current_path(path_);
    }
    ~PackFolder() {
        fs::current_path(previous_);
        fs::remove_all(path_);
    }
    PackFolder(const PackFolder &) = delete;
    PackFolder &operator=(const PackFolder &) = delete;
    void Write(const std::string &name, const std::string &bytes) const {
        std::ofstream out(path_ / name, std::ios::binary);
        out << bytes;
    }
    std::string Read(const std::string &name) const {
        std::ifstream in(path_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

  private:
    fs::path path_;
    fs::path previous_;
};

class Guide : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { setenv("QX_FONTS", "unifont", 1); }
    static void TearDownTestSuite() { unsetenv("QX_FONTS"); }
    Guide() {
        QxTestReset();
        QxTestClearLog();
        EXPECT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
        static const BOOL registered = RegisterGuideClass(nullptr);
        EXPECT_TRUE(registered);
    }
    ~Guide() override {
        QxTestReset();
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    }

    HWND Open(const char *page) {
        window_ = CreateGuideWindow(page, SW_SHOWNORMAL);
        Idle();
        return window_;
    }
    void Idle() { quit_ = QxTestRunUntilIdle(nullptr); }
    void Key(UINT vk) {
        QxTestKeyPress(vk);
        Idle();
    }
    void Ime(const std::string &utf8) {
        QxTestImeCommitUtf8(utf8.c_str());
        Idle();
    }
    void Char(BYTE b) {
        PostMessageA(window_, WM_CHAR, b, 0);
        Idle();
    }
    std::string Title() const {
        char text[128] = {};
        GetWindowTextA(window_, text, sizeof text);
        return text;
    }

    PackFolder folder_;
    HWND window_ = nullptr;
    BOOL quit_ = FALSE;
};

} // namespace guidetest
