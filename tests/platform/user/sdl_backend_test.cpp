// sdl_backend_test.cpp - the SDL backend on SDL's dummy video driver, which needs no display: a
// termination signal ends a program that has windows open, as it ends any program.

#include <windows.h>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

LRESULT CALLBACK plain_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefWindowProcA(h, m, w, l);
}

// In a child: a shown window on the SDL backend, then the signal, then a while of messages.
// Exit status 3: no window; 4: not the SDL backend (the dummy driver's screen is 1024 wide);
// 0: the signal did not end the program.
[[noreturn]] void child_under_signal(int signal_number, const std::string &runtime) {
    setenv("QX_BACKEND", "sdl", 1);
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    WNDCLASSA wc{};
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "Plain";
    RegisterClassA(&wc);
    HWND h = CreateWindowExA(0, "Plain", "plain", WS_CAPTION | WS_VISIBLE, 10, 10, 200, 100,
                             nullptr, nullptr, nullptr, nullptr);
    if (h == nullptr)
        _exit(3);
    if (GetSystemMetrics(SM_CXSCREEN) != 1024)
        _exit(4);
    raise(signal_number);
    const DWORD until = GetTickCount() + 300;
    MSG msg;
    while (GetTickCount() < until)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    _exit(0);
}

} // namespace

TEST(SdlBackend, TerminationSignalsEndTheProgram) {
    char pattern[] = "/tmp/qxwin-sdl-test-XXXXXX";
    const char *made = mkdtemp(pattern);
    ASSERT_NE(made, nullptr);
    const std::string runtime = made;
    for (const int signal_number : {SIGTERM, SIGINT}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            child_under_signal(signal_number, runtime);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "signal " << signal_number << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal_number);
    }
    std::filesystem::remove_all(runtime);
}
