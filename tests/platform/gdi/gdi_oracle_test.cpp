// gdi_oracle_test.cpp - every drawing case drawn by qxwin, compared pixel for pixel with its
// golden: the graphics cases with Windows' pixels (made under Wine by regenerate.sh), the text
// cases with qxwin's own, drawn with the pinned font set. A case listed in deviations.txt is a
// known difference with its reason; it must still differ, so that a fix is noticed.
#include "case_stream.h"
#include "gdi_cases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

std::map<std::string, std::string> deviations() {
    std::map<std::string, std::string> known;
    std::ifstream in(GDI_DEVIATIONS);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t tab = line.find('\t');
        known[line.substr(0, tab)] = tab == std::string::npos ? "" : line.substr(tab + 1);
    }
    return known;
}

class GdiOracle : public ::testing::TestWithParam<int> {};

TEST_P(GdiOracle, MatchesGolden) {
    setenv("QX_FONTS", "unifont", 1);
    const GdiCase *c = gdi_case(GetParam());
    ASSERT_NE(c, nullptr);
    gdi_cases::Image actual;
    actual.name = c->name;
    actual.width = c->width;
    actual.height = c->height;
    actual.pixels.resize(static_cast<size_t>(c->width) * c->height);
    ASSERT_TRUE(gdi_case_render(c, reinterpret_cast<DWORD *>(actual.pixels.data())));

    const std::string golden_path =
        std::string(GDI_GOLDEN_DIR) + (c->text ? "/qxwin/" : "/wine/") + c->name + ".png";
    const auto golden = gdi_cases::read_png(golden_path);
    ASSERT_TRUE(golden) << "no golden " << golden_path;
    ASSERT_EQ(golden->width, c->width);
    ASSERT_EQ(golden->height, c->height);
    int differing = 0, first = -1;
    for (size_t i = 0; i < actual.pixels.size(); ++i) {
        if (actual.pixels[i] != golden->pixels[i]) {
            if (first < 0)
                first = static_cast<int>(i);
            ++differing;
        }
    }
    const auto known = deviations();
    const auto deviation = known.find(c->name);
    if (differing != 0) {
        std::filesystem::create_directories(GDI_ACTUAL_DIR);
        gdi_cases::write_png(std::string(GDI_ACTUAL_DIR) + "/" + c->name + ".png", actual);
    }
    if (deviation != known.end()) {
        EXPECT_NE(differing, 0) << c->name << " now matches: remove it from deviations.txt";
        return;
    }
    EXPECT_EQ(differing, 0) << c->name << ": " << differing << " pixels differ, first at ("
                            << first % c->width << ", " << first / c->width << "): qxwin "
                            << std::hex << actual.pixels[static_cast<size_t>(std::max(first, 0))]
                            << ", golden "
                            << golden->pixels[static_cast<size_t>(std::max(first, 0))];
}

std::string case_name(const ::testing::TestParamInfo<int> &info) {
    return gdi_case(info.param)->name;
}

INSTANTIATE_TEST_SUITE_P(Cases, GdiOracle, ::testing::Range(0, gdi_case_count()), case_name);

} // namespace
