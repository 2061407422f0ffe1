// The folder an export is offered in: the configured XDG documents folder when it exists, else
// ~/Documents when it exists, else the home folder; never anything relative.

#include "learner.h"

#include "learner_fixture.h"

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// HOME and XDG_CONFIG_HOME for one case, restored after it.
class HomeEnvironment {
  public:
    HomeEnvironment(const char *home, const char *config) {
        Save("HOME", home);
        Save("XDG_CONFIG_HOME", config);
    }
    ~HomeEnvironment() {
        for (const auto &[name, value] : saved_)
            value.has_value() ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }

  private:
    void Save(const char *name, const char *value) {
        const char *old = ::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    std::vector<std::pair<const char *, std::optional<std::string>>> saved_;
};

using DocumentsFolder = LearnerFolder;

TEST_F(DocumentsFolder, FollowsUserDirsThenDocumentsThenHome) {
    const std::string home = Path("home");
    std::filesystem::create_directories(home + "/.config");
    std::filesystem::create_directories(home + "/Papers");
    std::filesystem::create_directories(Path("elsewhere/docs"));
    struct Case {
        const char *userDirs; // the user-dirs.dirs line, nullptr for no file
        bool documentsExists; // ~/Documents
        std::string expected;
    } cases[] = {
        {nullptr, false, home},
        {nullptr, true, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers\"", true, home + "/Papers"},
        {"XDG_MUSIC_DIR=\"$HOME/Papers\"", true, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Missing\"", true, home + "/Documents"}, // not made yet
        {"XDG_DOCUMENTS_DIR=\"$HOME/Missing\"", false, home},
        {"XDG_DOCUMENTS_DIR=\"relative/docs\"", true, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOMEPapers\"", true, home + "/Documents"},
        {"XDG_DOCUMENTS_DIR=\"$HOME/Papers", true, home + "/Documents"}, // unclosed quote
    };
    for (const Case &c : cases) {
        std::filesystem::remove(home + "/.config/user-dirs.dirs");
        if (c.userDirs != nullptr)
            Write(home + "/.config/user-dirs.dirs",
                  std::string("# written by a test\n") + c.userDirs + "\n");
        std::filesystem::remove(home + "/Documents");
        if (c.documentsExists)
            std::filesystem::create_directory(home + "/Documents");
        const HomeEnvironment environment(home.c_str(), nullptr);
        EXPECT_EQ(LearnerDocumentsFolder(), c.expected) << (c.userDirs ? c.userDirs : "(none)");
    }
}

TEST_F(DocumentsFolder, ReadsUserDirsFromXdgConfigHomeAndAnAbsoluteValue) {
    const std::string home = Path("home");
    const std::string config = Path("config");
    const std::string docs = Path("elsewhere/docs");
    std::filesystem::create_directories(home);
    std::filesystem::create_directories(config);
    std::filesystem::create_directories(docs);
    Write(config + "/user-dirs.dirs", "XDG_DOCUMENTS_DIR=\"" + docs + "\"\n");
    {
        const HomeEnvironment environment(home.c_str(), config.c_str());
        EXPECT_EQ(LearnerDocumentsFolder(), docs);
    }
    {
        const HomeEnvironment environment((home + "/").c_str(), "relative"); // ignored
        EXPECT_EQ(LearnerDocumentsFolder(), home);
    }
    {
        const HomeEnvironment environment("relative/home", nullptr);
        EXPECT_EQ(LearnerDocumentsFolder(), "");
    }
    {
        const HomeEnvironment environment(nullptr, nullptr);
        EXPECT_EQ(LearnerDocumentsFolder(), "");
    }
}

} // namespace
