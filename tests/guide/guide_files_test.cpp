// The page file as the help program reads it: every fault refused, nothing read outside the
// file.

#include "guide_fixture.h"

#include "guide_pages.h"

#include <string>

using namespace guidetest;

namespace {

// A page file of one page "p" titled "T" with a heading "H" and a key line "K" / "D".
std::string OnePage() {
    std::string bytes("QXHP\x01\x00\x01\x00\x0A\x00", 10);
    bytes += std::string("p\0T\0\x01H\0\x03K\0D\0\0", 13);
    return bytes;
}

TEST_F(Guide, PageFileIsReadWholeAndEveryFaultRefused) {
    folder_.Write("ONE.HLP", OnePage());
    GuidePages pages;
    ASSERT_TRUE(LoadGuidePages("ONE.HLP", &pages));
    ASSERT_EQ(pages.pages.size(), 1u);
    EXPECT_STREQ(pages.pages[0].name, "p");
    ASSERT_EQ(pages.pages[0].lines.size(), 2u);
    EXPECT_EQ(pages.pages[0].lines[1].kind, LineKind::key);
    EXPECT_STREQ(pages.pages[0].lines[1].second, "D");
    EXPECT_EQ(FindGuidePage(pages, "p"), 0);
    EXPECT_EQ(FindGuidePage(pages, "q"), -1);

    struct Case {
        const char *what;
        size_t at;         // where the bytes are changed
        std::string bytes; // the new bytes there; empty: the file is cut at `at`
    } cases[] = {
        {"no magic", 0, "QXHQ"},
        {"another version", 4, std::string("\x02", 1)},
        {"no pages", 6, std::string("\x00", 1)},
        {"an offset into the header", 8, std::string("\x02", 1)},
        {"an offset past the end", 8, std::string("\xFF", 1)},
        {"a name that is not ASCII", 10, "\xA4"},
        {"an unknown line kind", 14, "\x07"},
        {"a lead byte without trail", 15, std::string("\xA4\x00", 2)},
        {"cut inside a string", 20, ""},
        {"cut before the end mark", 22, ""},
    };
    for (const Case &c : cases) {
        std::string bytes = OnePage();
        if (c.bytes.empty())
            bytes.resize(c.at);
        else
            bytes.replace(c.at, c.bytes.size(), c.bytes);
        folder_.Write("BAD.HLP", bytes);
        EXPECT_FALSE(LoadGuidePages("BAD.HLP", &pages)) << c.what;
        EXPECT_TRUE(pages.pages.empty()) << c.what;
    }
    EXPECT_FALSE(LoadGuidePages("MISSING.HLP", &pages));
}

} // namespace
