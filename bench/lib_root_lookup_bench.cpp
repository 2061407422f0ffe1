// Root lookups: Ch2No and GetRootInfo over every character number of a full-size table.

#include "qxshare.h"
#include "keyboard_image.h"
#include "picture_scene.h"
#include "le_bytes.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

constexpr unsigned kCharacters = 13094;
constexpr unsigned kRoots = 30;
constexpr unsigned kSlots = 5;

// A qx.tab with every character number covered, 1 to 5 roots each.
std::vector<uint8_t> FullTable() {
    std::vector<uint8_t> out;
    auto u16 = [&](unsigned v) { AppendU16(out, v); };
    u16(kSlots);
    u16(kRoots);
    u16(kCharacters);
    u16(9 + kRoots + 2 * (kRoots + 1));
    out.push_back(0);
    for (unsigned r = 1; r <= kRoots; ++r)
        out.push_back(static_cast<uint8_t>('a' + r % 26));
    for (unsigned r = 0; r <= kRoots; ++r)
        u16(('0' + r % 10) | '-' << 8);
    for (unsigned n = 1; n <= kCharacters; ++n) {
        const unsigned count = 1 + n % kSlots;
        for (unsigned i = 0; i < kSlots; ++i)
            out.push_back(static_cast<uint8_t>(i < count ? 1 + (n * 7 + i) % kRoots : 0));
    }
    return out;
}

template <typename Bytes> void WriteBytes(const std::filesystem::path &path, const Bytes &bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char *>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// The other resident files the attach needs, small and valid, beside the full-size table.
class RootTableFolder {
  public:
    RootTableFolder()
        : folder_(std::filesystem::temp_directory_path() / "qxbench-roots"),
          previous_(std::filesystem::current_path()) {
        std::filesystem::create_directories(folder_);
        const auto bytes = FullTable();
        std::ofstream(folder_ / "qx.tab", std::ios::binary)
            .write(reinterpret_cast<const char *>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::ofstream(folder_ / "Comment", std::ios::binary) << "remark\r\n";
        WriteBytes(folder_ / "KeyBoard.dat", qxtest::KeyboardImage{}.Bytes());
        WriteBytes(folder_ / "qxglyf.dat", qxtest::SceneGlyphSheet().Bytes());
        std::filesystem::current_path(folder_);
        attached_ = DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr) != FALSE;
    }
    ~RootTableFolder() {
        DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    RootTableFolder(const RootTableFolder &) = delete;
    RootTableFolder &operator=(const RootTableFolder &) = delete;
    bool attached() const { return attached_; }

  private:
    std::filesystem::path folder_;
    std::filesystem::path previous_;
    bool attached_ = false;
};

void BM_Ch2NoAndGetRootInfo(benchmark::State &state) {
    RootTableFolder folder;
    if (!folder.attached()) {
        state.SkipWithError("attach failed");
        return;
    }
    std::vector<DWORD> codes;
    for (DWORD n = 1; n <= kCharacters; ++n)
        codes.push_back(No2Ch(n));
    RootInfo info{};
    for (auto _ : state) {
        unsigned found = 0;
        for (DWORD ch : codes) {
            benchmark::DoNotOptimize(Ch2No(ch));
            found += static_cast<unsigned>(GetRootInfo(ch, &info));
        }
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(info);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(codes.size()));
}
BENCHMARK(BM_Ch2NoAndGetRootInfo);

} // namespace
