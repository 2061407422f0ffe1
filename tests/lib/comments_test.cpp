// The remarks file: loading, the line index and the choice of a remark by speed.

#include "lib_fixture.h"

#include <set>
#include <string>

namespace {

using qxtest::Attached;
using qxtest::DataFolder;

// Remarks drawn for a speed over several calls; each must come from the expected lines.
std::set<std::string> Remarks(LONG speed, int calls = 40) {
    std::set<std::string> seen;
    for (int i = 0; i < calls; ++i) {
        char text[80];
        Comment(text, speed);
        seen.insert(text);
    }
    return seen;
}

std::set<std::string> Lines(unsigned first, unsigned last) {
    std::set<std::string> lines;
    for (unsigned k = first; k <= last; ++k)
        lines.insert("L" + std::to_string(k));
    return lines;
}

bool Within(const std::set<std::string> &seen, const std::set<std::string> &allowed) {
    for (const auto &s : seen)
        if (!allowed.count(s))
            return false;
    return true;
}

class Comments : public ::testing::Test {
  protected:
    void Load(const std::vector<uint8_t> &comment) {
        qxtest::WriteResidentData(folder_);
        folder_.Write("Comment", comment);
        lib_ = std::make_unique<Attached>();
        ASSERT_TRUE(lib_->ok());
    }
    DataFolder folder_;
    std::unique_ptr<Attached> lib_;
};

TEST_F(Comments, SpeedGroupsAtTheirBoundaries) {
    Load(qxtest::NumberedComments(202));
    struct Case {
        LONG speed;
        unsigned first;
    };
    const Case cases[] = {{1, 1},    {80, 1},   {81, 21},  {180, 21},  {181, 41},  {280, 41},
                          {281, 61}, {380, 61}, {381, 81}, {5000, 81}, {65535, 81}};
    for (const auto &c : cases)
        EXPECT_TRUE(Within(Remarks(c.speed), Lines(c.first, c.first + 19))) << c.speed;
    EXPECT_EQ(Remarks(0), std::set<std::string>{"L0"});
}

TEST_F(Comments, MissingLinesLeadToLineZero) {
    Load(qxtest::NumberedComments(5)); // lines 0-4, and an empty line 5 after the last CR LF
    EXPECT_TRUE(Within(Remarks(100), {"L0"}));
    auto allowed = Lines(0, 4);
    allowed.insert("");
    EXPECT_TRUE(Within(Remarks(50), allowed));
}

TEST_F(Comments, EmptyFileGivesEmptyRemarks) {
    Load({});
    EXPECT_EQ(Remarks(0), std::set<std::string>{""});
    EXPECT_EQ(Remarks(300), std::set<std::string>{""});
}

TEST_F(Comments, LinesPastTheIndexKeepTheirCarriageReturns) {
    Load(qxtest::NumberedComments(300));
    EXPECT_TRUE(Within(Remarks(400), Lines(81, 100)));
    // The store's line 201 runs on through the unindexed lines; nothing reaches it by speed,
    // but the lines before it stay intact.
    EXPECT_TRUE(Within(Remarks(10), Lines(1, 20)));
}

TEST_F(Comments, LineStartingPastTheDataIsEmpty) {
    const std::string text = "L0\r\nX\r"; // ends in CR without its LF
    Load({text.begin(), text.end()});
    EXPECT_TRUE(Within(Remarks(10, 60), {"X", "", "L0"}));
}

TEST_F(Comments, LongLineIsCutOnACharacterBoundary) {
    std::string even;
    for (int i = 0; i < 50; ++i)
        even += "練";
    std::string odd = "A" + even;
    Load({even.begin(), even.end()});
    char text[80];
    Comment(text, 0);
    EXPECT_EQ(std::string(text), even.substr(0, 78));

    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
    folder_.Write("Comment", {odd.begin(), odd.end()});
    ASSERT_TRUE(DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr));
    Comment(text, 0);
    EXPECT_EQ(std::string(text), odd.substr(0, 79));
}

TEST_F(Comments, LoadedStoreIsNeverReplaced) {
    Load(qxtest::NumberedComments(202));
    EXPECT_EQ(LoadData("no such file"), 1);
    EXPECT_EQ(Remarks(0), std::set<std::string>{"L0"});
}

TEST(CommentsUnloaded, LoadDataFailsForAMissingFile) {
    DataFolder folder;
    EXPECT_EQ(LoadData("Comment"), 0);
}

} // namespace
