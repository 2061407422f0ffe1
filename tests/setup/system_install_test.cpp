// setup on a system-wide install: known by the system package's marker or a folder under /usr,
// where it refuses every install path in the system's folders; elsewhere it refuses none.

#include "install_run.h"
#include "system_install.h"

#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(SystemInstall, IsKnownByTheMarkerOrAFolderUnderUsr) {
    const qxsupport::TempFolder scratch("qxsystem");
    const std::string plain = (scratch.path() / "plain").string();
    const std::string marked = (scratch.path() / "marked").string();
    std::filesystem::create_directories(plain);
    std::filesystem::create_directories(marked);
    std::ofstream(marked + "/SYSTEM.INS") << "installed by a package\n";
    const struct {
        std::string folder;
        bool system;
    } cases[] = {
        {plain, false},
        {marked, true},
        {"/usr/share/qxtut", true},
        {"/usr", true},
        {"/usrlocal/qxtut", false},
        {"/home/u/usr/qxtut", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSystemInstall(c.folder.c_str()) != FALSE, c.system) << c.folder;
}

TEST(SystemInstall, RefusesTheSystemsFoldersOnlyOnASystemInstall) {
    const struct {
        const char *install;
        bool refused;
    } cases[] = {
        {"/usr/share/qxtut", true}, {"/usr/local/qxtut", true}, {"/usr", true},
        {"/home/u/qxtut", false},   {"/usrfoo", false},
    };
    ASSERT_TRUE(IsSystemInstall("/usr/share/qxtut"));
    for (const auto &c : cases)
        EXPECT_EQ(RefuseSystemFolder(c.install) != nullptr, c.refused) << c.install;
    const qxsupport::TempFolder scratch("qxsystem");
    // The dialog's check says why, even where the user may write there (as root).
    ASSERT_NE(RefuseSystemFolder("/usr/lib"), nullptr);
    EXPECT_STREQ(CheckInstallPath("/usr/lib", scratch.path().c_str()),
                 RefuseSystemFolder("/usr/lib"));

    ASSERT_FALSE(IsSystemInstall(scratch.path().c_str()));
    for (const auto &c : cases)
        EXPECT_EQ(RefuseSystemFolder(c.install), nullptr) << c.install;
}

} // namespace
