// Loading a practice text of 64,001 characters into a text list (budget: under 1 ms).

#include "qxshare.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

void BM_LoadChinaWord64001(benchmark::State &state) {
    const auto path = std::filesystem::temp_directory_path() / "qxbench-text.txt";
    {
        std::ofstream out(path, std::ios::binary);
        for (unsigned i = 0; i < 64001; ++i) {
            const unsigned t = i % 157;
            out.put(static_cast<char>(0xA4 + (i / 157) % 30));
            out.put(static_cast<char>(t < 63 ? 0x40 + t : 0xA1 + t - 63));
            if (i % 40 == 39)
                out << "\r\n";
        }
    }
    const std::string name = path.string();
    for (auto _ : state) {
        const HGLOBAL list = LoadChinaWord(name.c_str());
        if (list == nullptr) {
            state.SkipWithError("the text did not load");
            break;
        }
        GlobalFree(list);
    }
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadChinaWord64001)->Unit(benchmark::kMicrosecond);

} // namespace
