// Where the lessons find QXTUT.INI, and a section's help command and pictures as every lesson
// reads them.

#include "lesson_settings.h"

#include "support/lesson_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

TEST(LessonSettings, TheConfigurationIsInTheCurrentDirectoryAndTheRootIsNoPrefix) {
    const auto previous = std::filesystem::current_path();
    char path[MAX_PATH + 16];
    std::filesystem::current_path("/");
    ASSERT_TRUE(LessonConfigPath(path, sizeof path));
    EXPECT_STREQ(path, "/QXTUT.INI");
    std::filesystem::current_path("/tmp");
    ASSERT_TRUE(LessonConfigPath(path, sizeof path));
    EXPECT_STREQ(path, (std::filesystem::canonical("/tmp").string() + "/QXTUT.INI").c_str());
    EXPECT_FALSE(LessonConfigPath(path, 5));
    std::filesystem::current_path(previous);
}

TEST(LessonSettings, HelpCommandAndPicturesAreReadInTurnAndTheFirstFailureNamed) {
    const qxsupport::LessonPack pack("qxlesson", "KEYS", false);
    const struct {
        const char *what;
        qxsupport::SectionKeys keys;
        const char *failed; // the key Pictures names; null: all loaded
    } cases[] = {
        {"both", {{"MainFile", "KEYS.DRW"}, {"EndFile", "KEYS.DRW"}}, nullptr},
        {"the second missing", {{"MainFile", "KEYS.DRW"}}, "EndFile"},
        {"the first a file that is not there", {{"MainFile", "NONE.DRW"}}, "MainFile"},
    };
    for (const auto &c : cases) {
        qxsupport::SectionKeys keys = c.keys;
        keys.emplace_back("HLPfile", "guide keys");
        pack.WriteIni(keys);
        LessonSection reader{"KEYS", "./QXTUT.INI", {}};
        char help[16] = "unchanged";
        reader.HelpCommand(help, sizeof help);
        EXPECT_STREQ(help, "guide keys") << c.what;
        HGLOBAL main = nullptr, end = nullptr;
        const LPCSTR failed = reader.Pictures({{"MainFile", &main}, {"EndFile", &end}});
        if (c.failed == nullptr) {
            EXPECT_EQ(failed, nullptr) << c.what;
            EXPECT_NE(end, nullptr) << c.what;
        } else {
            EXPECT_STREQ(failed, c.failed) << c.what;
        }
        FreeLessonBlocks({&main, &end});
        EXPECT_EQ(main, nullptr);
        EXPECT_EQ(end, nullptr);
    }
}

} // namespace
