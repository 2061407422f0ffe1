// The pack's name in the learner's record: the last name of a folder, on either host's
// separator, with Big5 names whose trail byte is the byte of '\' (許 B3 5C, 功 A5 5C).

#include "pack_name.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PackName, TheLastNameOfAFolderWithDoubleByteCharactersSteppedOver) {
    const struct {
        const char *folder;
        char separator;
        const char *name;
    } cases[] = {
        {"/home/learner/許多", '/', "許多"},
        {"/home/learner/練功", '/', "練功"},
        {"/home/learner/練功/", '/', "練功"},
        {"/home/許多/練功//", '/', "練功"},
        {"/許多", '/', "許多"},
        {"C:\\qxtut\\許多", '\\', "許多"},
        {"C:\\qxtut\\練功", '\\', "練功"},
        {"C:\\qxtut\\練功\\", '\\', "練功"},
        {"C:\\許多\\功", '\\', "功"},
        {"C:\\練功\\pack\\", '\\', "pack"},
        {"C:\\", '\\', "C:"},
        {"/", '/', ""},
        {"", '/', ""},
        {"pack", '/', "pack"},
        {"a\\b", '/', "a\\b"}, // the other host's separator is part of a name
    };
    for (const auto &c : cases)
        EXPECT_EQ(LessonPackNameOf(c.folder, c.separator), c.name)
            << c.folder << " with " << c.separator;
}

} // namespace
