// shell_fixture.h - a test's own desktop: fresh XDG_CONFIG_HOME and XDG_DATA_HOME folders,
// removed after the test, and small helpers to read what qxwin wrote there.
#pragma once

#include <gtest/gtest.h>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

extern char **environ;

class ShellFixture : public ::testing::Test {
  protected:
    ShellFixture() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qxshell-XXXXXX").string();
        root_ = ::mkdtemp(pattern.data());
        config_ = root_ / "config";
        data_ = root_ / "data";
        ::setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", data_.c_str(), 1);
    }
    ~ShellFixture() override {
        ::unsetenv("XDG_CONFIG_HOME");
        ::unsetenv("XDG_DATA_HOME");
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

    static std::string read(const std::filesystem::path &file) {
        std::ifstream in(file, std::ios::binary | std::ios::ate);
        if (!in)
            return {};
        std::string bytes(static_cast<size_t>(in.tellg()), '\0');
        in.seekg(0);
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return bytes;
    }

    static void write(const std::filesystem::path &file, std::string_view bytes) {
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    // Runs a program to its end and returns its standard output.
    static std::string run(const std::vector<std::string> &arguments) {
        int pipe_ends[2];
        if (::pipe(pipe_ends) != 0)
            return {};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
        posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        std::vector<char *> argv;
        for (const auto &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        pid_t child = 0;
        const int error = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_ends[1]);
        std::string output;
        char buffer[4096];
        ssize_t got = 0;
        while (error == 0 && (got = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0)
            output.append(buffer, static_cast<size_t>(got));
        ::close(pipe_ends[0]);
        int status = 0;
        if (error == 0)
            ::waitpid(child, &status, 0);
        return output;
    }

    // UTF-8 text of a u8 literal, whatever the execution character set of the test.
    static std::string utf8(std::u8string_view text) { return {text.begin(), text.end()}; }

    std::filesystem::path registry_file() const { return config_ / "qxwin" / "registry"; }

    std::filesystem::path root_;
    std::filesystem::path config_;
    std::filesystem::path data_;
};
