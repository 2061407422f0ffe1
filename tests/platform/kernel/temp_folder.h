// temp_folder.h - a fresh folder made the current directory for one test, removed after it.
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

class TempFolder {
  public:
    TempFolder() : previous_(std::filesystem::current_path()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qxkernel-XXXXXX").string();
        path_ = ::mkdtemp(pattern.data());
        std::filesystem::current_path(path_);
    }
    ~TempFolder() {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

    // Writes a file (creating its folders) with exactly these bytes.
    static void write(const std::filesystem::path &name, std::string_view bytes) {
        if (name.has_parent_path())
            std::filesystem::create_directories(name.parent_path());
        std::ofstream out(name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    static std::string read(const std::filesystem::path &name) {
        std::ifstream in(name, std::ios::binary | std::ios::ate);
        if (!in)
            return {};
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

// UTF-8 text (a u8 literal) as a path, whatever the execution character set of the test.
inline std::filesystem::path utf8_path(std::u8string_view text) {
    return std::filesystem::path(text);
}
