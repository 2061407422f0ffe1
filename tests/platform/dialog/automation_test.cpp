// automation_test.cpp - a program's dialog driven from outside over its socket with qxdrive:
// finding the dialog, reading its controls, typing into a field, pressing a button and
// answering the message box that follows.

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

extern char **environ;

namespace {

std::pair<std::string, int> qxdrive(const std::string &args) {
    const std::string command = std::string(QXDRIVE) + " " + args + " 2>&1";
    FILE *p = popen(command.c_str(), "r");
    std::string out;
    char buffer[512];
    while (p != nullptr && std::fgets(buffer, sizeof buffer, p) != nullptr)
        out += buffer;
    const int status = p != nullptr ? pclose(p) : -1;
    return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(DialogAutomation, QxdriveFindsReadsTypesPressesAndAnswers) {
    char folder[] = "/tmp/qxwin-dialog-drive-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    setenv("XDG_RUNTIME_DIR", folder, 1);
    setenv("QX_BACKEND", "headless", 1);
    setenv("QX_AUTOMATION", "1", 1);
    unsetenv("QX_MSGBOX_LOG");
    int out[2];
    ASSERT_EQ(pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = 0;
    char *argv[] = {const_cast<char *>(DIALOG_PROBE), nullptr};
    ASSERT_EQ(posix_spawn(&pid, DIALOG_PROBE, &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    const std::string p = "--pid " + std::to_string(pid) + " ";

    std::string handle;
    for (int i = 0; i < 200 && handle.empty(); ++i) {
        const auto [text, status] = qxdrive(p + "dialog 練習設定");
        if (status == 0 && text.rfind("dialog ", 0) == 0)
            handle = text.substr(7, text.find('\n') - 7);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_FALSE(handle.empty());

    const auto [controls, controls_status] = qxdrive(p + "controls " + handle);
    EXPECT_EQ(controls_status, 0);
    EXPECT_NE(controls.find("control 1001\tEDIT\tW2000.TXT\tfocus"), std::string::npos) << controls;
    EXPECT_NE(controls.find("control 1003\tBUTTON\t循序出題\tchecked"), std::string::npos)
        << controls;
    EXPECT_NE(controls.find("control 1\tBUTTON\t開始(Enter)\tdefault"), std::string::npos)
        << controls;

    EXPECT_EQ(qxdrive(p + "type " + handle + " 1001 .BAK").second, 0);
    EXPECT_EQ(qxdrive(p + "press " + handle + " 4242").second, 1); // no such control
    EXPECT_EQ(qxdrive(p + "answer yes").second, 0);
    // The press ends the program, which may be gone before its answer reaches qxdrive.
    const auto [pressed, press_status] = qxdrive(p + "press " + handle + " 1");
    EXPECT_TRUE(press_status == 0 || pressed.find("closed the connection") != std::string::npos)
        << pressed;

    std::string printed;
    char buffer[256];
    ssize_t n;
    while ((n = read(out[0], buffer, sizeof buffer)) > 0)
        printed.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // The field's text was selected when the dialog gave it the focus: typing replaced it.
    EXPECT_EQ(printed, "IDOK .BAK\n");
    std::filesystem::remove_all(folder);
}

} // namespace
