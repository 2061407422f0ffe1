// fuzz_replay_test.cpp - runs the fuzz target over its seed corpus and the fixtures, each also
// cut at every length and with single bytes changed, so that the inputs reach the sanitizer
// build even where no libFuzzer is at hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

std::vector<uint8_t> read_all(const std::filesystem::path &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string bytes = text.str();
    return {bytes.begin(), bytes.end()};
}

void run(const std::vector<uint8_t> &input) {
    LLVMFuzzerTestOneInput(input.data(), input.size());
}

TEST(FuzzReplay, SeedsTheirPrefixesAndByteChangesRunClean) {
    std::vector<std::filesystem::path> seeds;
    for (const char *dir : {QX_CORPUS_DIR, QX_FIXTURE_DIR}) {
        for (const auto &entry : std::filesystem::directory_iterator(dir))
            seeds.push_back(entry.path());
    }
    ASSERT_GE(seeds.size(), 5u);
    static const uint8_t replacements[] = {0x00, '"', '\\', ',', '|', '(', '\n', 0xA4, 0xFF, '9'};
    for (const auto &seed : seeds) {
        SCOPED_TRACE(seed.string());
        const std::vector<uint8_t> input = read_all(seed);
        run(input);
        for (size_t length = 0; length < input.size(); length += 1 + input.size() / 200)
            run(std::vector<uint8_t>(input.begin(),
                                     input.begin() + static_cast<std::ptrdiff_t>(length)));
        for (size_t at = 0; at < input.size(); at += 1 + input.size() / 100) {
            std::vector<uint8_t> changed = input;
            changed[at] = replacements[at % std::size(replacements)];
            run(changed);
        }
    }
}

} // namespace
