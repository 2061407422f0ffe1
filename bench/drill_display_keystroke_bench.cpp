// The drill at 640 x 442 on a real display: the SDL backend on an Xvfb server of the bench's
// own. A correct character typed through the input method, from its two WM_CHAR bytes to the
// moment the X server reports the window's pixels changed (XDamage on the screen, which the
// server sends once it has drawn what the program put there): what a learner waits for, beside
// the headless drill_keystroke_bench, which stops where the frame is handed to the backend.
// damaged_px is the area the server redrew for one keystroke.

#include "drill.h"
#include "drill_fixture.h"
#include "drill_grid.h"
#include "drill_run.h"

#include "qxshare.h"
#include "qxwin_testing.h"

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {

double NowMicroseconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// An Xvfb server of the bench's own, as DISPLAY for the rest of the process.
class Xvfb {
  public:
    Xvfb() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // It says on standard error which display numbers it passed over.
            const int quiet = open("/dev/null", O_WRONLY);
            dup2(quiet, 2);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-nolisten", "tcp", "-screen", "0",
                   "1024x768x24", static_cast<char *>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char digits[16] = {};
        const ssize_t got = pid_ > 0 ? read(fds[0], digits, sizeof digits - 1) : -1;
        close(fds[0]);
        if (got > 0)
            display_ = ":" + std::to_string(std::atoi(digits));
    }
    ~Xvfb() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Xvfb(const Xvfb &) = delete;
    Xvfb &operator=(const Xvfb &) = delete;
    const std::string &display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The screen's damage as another client sees it.
class ScreenDamage {
  public:
    explicit ScreenDamage(const std::string &display) : display_(XOpenDisplay(display.c_str())) {
        int error = 0;
        if (display_ == nullptr || !XDamageQueryExtension(display_, &event_base_, &error))
            return;
        damage_ = XDamageCreate(display_, DefaultRootWindow(display_), XDamageReportNonEmpty);
        region_ = XFixesCreateRegion(display_, nullptr, 0);
        XSync(display_, False);
    }
    ~ScreenDamage() {
        if (damage_ != 0)
            XDamageDestroy(display_, damage_);
        if (region_ != 0)
            XFixesDestroyRegion(display_, region_);
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    ScreenDamage(const ScreenDamage &) = delete;
    ScreenDamage &operator=(const ScreenDamage &) = delete;
    bool ready() const { return damage_ != 0; }

    // Forgets the damage so far, and the events that told of it.
    void clear() {
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
        while (XPending(display_) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
        }
    }

    // Waits for the next damage and returns its area in pixels; -1 when none came within two
    // seconds (the frame never reached the X server).
    long wait() {
        for (;;) {
            if (XPending(display_) == 0) {
                pollfd connection{ConnectionNumber(display_), POLLIN, 0};
                if (poll(&connection, 1, 2000) <= 0)
                    return -1;
            }
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type != event_base_ + XDamageNotify)
                continue;
            XDamageSubtract(display_, damage_, None, region_);
            int count = 0;
            XRectangle bounds{};
            XRectangle *rects = XFixesFetchRegionAndBounds(display_, region_, &count, &bounds);
            long area = 0;
            for (int i = 0; i < count; ++i)
                area += static_cast<long>(rects[i].width) * rects[i].height;
            if (rects != nullptr)
                XFree(rects);
            return area;
        }
    }

  private:
    Display *display_;
    Damage damage_ = 0;
    XserverRegion region_ = 0;
    int event_base_ = 0;
};

BOOL CALLBACK PressOk(HWND dialog, LPARAM) {
    QxTestPressButton(dialog, IDOK);
    return TRUE;
}

void BM_CorrectKeystrokeToPresentedFrame(benchmark::State &state) {
    static const Xvfb server;
    if (server.display().empty()) {
        state.SkipWithError("Xvfb did not start");
        return;
    }
    // Before the first window: the backend is chosen and opened once.
    setenv("DISPLAY", server.display().c_str(), 1);
    setenv("QX_BACKEND", "sdl", 1);
    setenv("QX_SCALE", "1", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ScreenDamage damage(server.display());
    if (!damage.ready()) {
        state.SkipWithError("the X server has no damage extension");
        return;
    }
    drilltest::PackFolder folder;
    drilltest::Keys keys = drilltest::DefaultKeys();
    folder.WriteIni(keys);
    // W2000.TXT in order, no time limit.
    folder.Write("QXDRL.REC", std::string("W2000.TXT") + std::string(71, '\0') +
                                  std::string("\x01\x00\x00\x00", 4));
    if (!DllMain(nullptr, DLL_PROCESS_ATTACH, nullptr)) {
        state.SkipWithError("the default pack did not load");
        return;
    }
    static const BOOL registered = RegisterDrillClass(nullptr);
    if (!registered) {
        state.SkipWithError("the window class was not registered");
        return;
    }
    QxTestSetDialogDriver(PressOk, 0);
    const HWND window = CreateDrillWindow(SW_SHOWNORMAL);
    QxTestRunUntilIdle(nullptr);
    QxTestSetDialogDriver(nullptr, 0);
    PostMessageA(window, WM_CHAR, ' ', 0); // starts the clock
    QxTestRunUntilIdle(nullptr);
    double waited = 0;
    long area = 0;
    for (auto _ : state) {
        state.PauseTiming();
        damage.clear();
        const WORD ch = DrillCurrentGrid().cells[static_cast<size_t>(DrillCurrentRun().cursor)];
        const char text[3] = {static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch)), 0};
        state.ResumeTiming();
        const double begun = NowMicroseconds();
        QxTestImeCommitBig5(text);
        QxTestRunUntilIdle(nullptr);
        UpdateWindow(window);
        const long damaged = damage.wait();
        waited += NowMicroseconds() - begun;
        if (damaged < 0) {
            state.SkipWithError("a keystroke's frame never reached the X server");
            break;
        }
        area += damaged;
    }
    if (state.iterations() > 0) {
        state.counters["presented_us"] = waited / static_cast<double>(state.iterations());
        state.counters["damaged_px"] =
            static_cast<double>(area) / static_cast<double>(state.iterations());
    }
    state.counters["count"] = DrillCurrentRun().count;
    if (DrillCurrentRun().count < state.iterations())
        state.SkipWithError("keystrokes were not all counted as correct");
    PostMessageA(window, WM_CLOSE, 0, 0);
    QxTestRunUntilIdle(nullptr);
    QxTestReset();
    DllMain(nullptr, DLL_PROCESS_DETACH, nullptr);
}
BENCHMARK(BM_CorrectKeystrokeToPresentedFrame)->Unit(benchmark::kMicrosecond);

} // namespace
