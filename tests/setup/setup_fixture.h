// setup_fixture.h - a test's own folders for the installer: a source tree, an install folder,
// fresh XDG folders for the menu and the registry, message boxes answered and logged; the
// installer's shared state reset before each test.
#pragma once

#include "setup_state.h"
#include "support/files.h"
#include "support/temp_folder.h"

#include <windows.h>

#include <qxwin_testing.h>

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

class SetupFixture : public ::testing::Test {
  protected:
    SetupFixture() {
        root_ = scratch_.path();
        source_ = root_ / "package";
        target_ = root_ / "target";
        std::filesystem::create_directories(source_);
        ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
        ::setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        ::setenv("QX_MSGBOX_LOG", (root_ / "msgbox.log").c_str(), 1);
        QxTestReset();
        QxTestClearLog();
        ResetInstallPlan(g_plan);
        std::strcpy(g_plan.installPath, target_.c_str());
        std::strcpy(g_sourcePath, source_.c_str());
        std::strcpy(g_plan.groupName, "Lessons");
        g_copyRunning = nullptr;
        g_copiedBytes = g_totalBytes = 0;
        g_installedFiles.clear();
        g_createdFolders.clear();
        g_pendingFiles.clear();
        g_previousFiles.clear();
        g_keptAside.clear();
        g_installFolderCreated = FALSE;
        g_createdParents.clear();
        g_copyError.clear();
    }
    ~SetupFixture() override {
        QxTestReset();
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        ::unsetenv("QX_MSGBOX_LOG");
    }

    static void write(const std::filesystem::path &file, const std::string &bytes) {
        qxsupport::WriteFile(file, bytes);
    }
    static std::string read(const std::filesystem::path &file) { return qxsupport::ReadFile(file); }
    // The message boxes shown so far, as QX_MSGBOX_LOG records them (UTF-8).
    std::string messageBoxes() const { return read(root_ / "msgbox.log"); }

    qxsupport::TempFolder scratch_{"qxsetup"}; // removed after everything else of the fixture
    std::filesystem::path root_, source_, target_;
};

// A UTF-8 literal as bytes, for comparing with the logs (the code's own literals are Big5).
inline std::string Utf8(const char8_t *text) {
    return reinterpret_cast<const char *>(text);
}
