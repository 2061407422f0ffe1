// display_start_bench.cpp - every program of the package as a whole process on a real display
// (SDL on a 1024 x 768 Xvfb server of the benchmark's own), side by side in one run with another
// typing tutor started the same way (klavaro, when installed), first without a window manager,
// then under openbox (when installed), as a learner's desktop has one. For each start:
//   - painted: from just before the exec to the first moment every window the program opens on
//     shows a pixel of its own (the server's root is black and so is a client area nothing has
//     drawn yet; the window manager's frames around them do not count). The drill opens on its
//     settings dialog, so its start is painted when that second window is;
//   - VmHWM one second after that, of the program itself and of its whole process group.
// They all share one session bus, as on a desktop (without one, each program that asks for it has
// one started). The programs take turns, round after round, after one start each that is not
// counted (the font caches are warm for all of them). Before every klavaro start the visuals GTK
// caches on the root window (GDK_VISUALS) are removed, so that it starts as on a display it has not
// seen.
//
//   display_start_bench [--rounds N] [--program PATH]... [--env NAME=VALUE]...
//                       [--window-manager none|openbox|both]
// (default: the package's six programs, both ways; --env adds to the environment all programs
// get, klavaro included)

#include "support/temp_folder.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

extern char **environ;

namespace {

constexpr int screen_width = 1024;
constexpr int screen_height = 768;

double now_ms() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

void sleep_ms(double ms) {
    const timespec t{
        static_cast<time_t>(ms / 1000),
        static_cast<long>((ms - static_cast<double>(static_cast<long>(ms / 1000)) * 1000) * 1e6)};
    nanosleep(&t, nullptr);
}

pid_t spawn(const std::vector<std::string> &arguments, const std::vector<std::string> &env,
            bool own_group, int out_fd = -1) {
    std::vector<char *> argv;
    for (const std::string &a : arguments)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<char *> envp;
    for (const std::string &e : env)
        envp.push_back(const_cast<char *>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (out_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, out_fd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (own_group) {
        posix_spawnattr_setpgroup(&attributes, 0);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    }
    pid_t pid = -1;
    if (posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data()) != 0)
        pid = -1;
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// An Xvfb server of our own, with a black root, on the display number it picks itself.
class Server {
  public:
    Server() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        const std::string size =
            std::to_string(screen_width) + "x" + std::to_string(screen_height) + "x24";
        pid_ = spawn({"Xvfb", "-displayfd", std::to_string(fds[1]), "-br", "-nolisten", "tcp",
                      "-screen", "0", size},
                     {environ, environ + count_env()}, true);
        close(fds[1]);
        char digits[16] = {};
        const ssize_t got = pid_ > 0 ? read(fds[0], digits, sizeof digits - 1) : -1;
        close(fds[0]);
        if (got > 0)
            display_ = ":" + std::to_string(std::atoi(digits));
    }
    ~Server() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    Server(const Server &) = delete;
    Server &operator=(const Server &) = delete;
    const std::string &display() const { return display_; }

  private:
    static size_t count_env() {
        size_t n = 0;
        while (environ[n] != nullptr)
            ++n;
        return n;
    }
    pid_t pid_ = -1;
    std::string display_;
};

// A session bus of our own, its address read from the daemon.
class SessionBus {
  public:
    SessionBus() {
        int fds[2];
        if (pipe(fds) != 0)
            return;
        pid_ = spawn({"dbus-daemon", "--session", "--nofork", "--print-address=1"},
                     {"PATH=/usr/bin:/bin"}, true, fds[1]);
        close(fds[1]);
        char text[512] = {};
        size_t have = 0;
        while (pid_ > 0 && have + 1 < sizeof text && std::memchr(text, '\n', have) == nullptr) {
            const ssize_t got = read(fds[0], text + have, sizeof text - 1 - have);
            if (got <= 0)
                break;
            have += static_cast<size_t>(got);
        }
        close(fds[0]);
        address_.assign(text, strcspn(text, "\n"));
    }
    ~SessionBus() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    SessionBus(const SessionBus &) = delete;
    SessionBus &operator=(const SessionBus &) = delete;
    const std::string &address() const { return address_; }

  private:
    pid_t pid_ = -1;
    std::string address_;
};

// A window can go between the question that found it and the next one about it.
int ignore_x_errors(Display *, XErrorEvent *) {
    return 0;
}

// The root window's pixels through shared memory: one grab costs a copy in the server.
class ScreenView {
  public:
    explicit ScreenView(const std::string &display) {
        XSetErrorHandler(ignore_x_errors);
        display_ = XOpenDisplay(display.c_str());
        if (display_ == nullptr || !XShmQueryExtension(display_))
            return;
        const int screen = DefaultScreen(display_);
        image_ = XShmCreateImage(display_, DefaultVisual(display_, screen),
                                 DefaultDepth(display_, screen), ZPixmap, nullptr, &shm_,
                                 screen_width, screen_height);
        shm_.shmid = shmget(IPC_PRIVATE,
                            static_cast<size_t>(image_->bytes_per_line) *
                                static_cast<size_t>(image_->height),
                            IPC_CREAT | 0600);
        shm_.shmaddr = image_->data = static_cast<char *>(shmat(shm_.shmid, nullptr, 0));
        shm_.readOnly = False;
        XShmAttach(display_, &shm_);
        XSync(display_, False);
        shmctl(shm_.shmid, IPC_RMID, nullptr);
        ready_ = true;
    }
    ~ScreenView() {
        if (ready_) {
            XShmDetach(display_, &shm_);
            XDestroyImage(image_);
            shmdt(shm_.shmaddr);
        }
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    ScreenView(const ScreenView &) = delete;
    ScreenView &operator=(const ScreenView &) = delete;
    bool ready() const { return ready_; }

    // How many of the clients' windows show a pixel of their own: a window that carries a
    // WM_CLASS, on the root or inside a window manager's frame, mapped, with a pixel inside it
    // that is not black.
    int painted_windows() {
        XShmGetImage(display_, DefaultRootWindow(display_), image_, 0, 0, AllPlanes);
        int painted = 0;
        for (const Window client : clients())
            if (shows_a_pixel(client))
                ++painted;
        return painted;
    }

    void forget_gtk_visuals() {
        const Atom visuals = XInternAtom(display_, "GDK_VISUALS", True);
        if (visuals != None)
            XDeleteProperty(display_, DefaultRootWindow(display_), visuals);
        XSync(display_, False);
    }

  private:
    bool is_client(Window w) {
        XWindowAttributes a{};
        if (XGetWindowAttributes(display_, w, &a) == 0 || a.map_state != IsViewable)
            return false;
        XClassHint hint{};
        if (XGetClassHint(display_, w, &hint) == 0)
            return false;
        XFree(hint.res_name);
        XFree(hint.res_class);
        return true;
    }

    std::vector<Window> children(Window w) {
        Window root = 0, parent = 0, *list = nullptr;
        unsigned count = 0;
        std::vector<Window> found;
        if (XQueryTree(display_, w, &root, &parent, &list, &count) != 0 && list != nullptr) {
            found.assign(list, list + count);
            XFree(list);
        }
        return found;
    }

    // A client window is a child of the root without a window manager, a child of its frame
    // (or of a window inside the frame) with one.
    std::vector<Window> clients() {
        std::vector<Window> found;
        for (const Window top : children(DefaultRootWindow(display_))) {
            if (is_client(top)) {
                found.push_back(top);
                continue;
            }
            for (const Window inner : children(top)) {
                if (is_client(inner))
                    found.push_back(inner);
                else
                    for (const Window innermost : children(inner))
                        if (is_client(innermost))
                            found.push_back(innermost);
            }
        }
        return found;
    }

    bool shows_a_pixel(Window w) {
        XWindowAttributes a{};
        Window child = 0;
        int x = 0, y = 0;
        if (XGetWindowAttributes(display_, w, &a) == 0 ||
            XTranslateCoordinates(display_, w, DefaultRootWindow(display_), 0, 0, &x, &y, &child) ==
                0)
            return false;
        const int left = std::max(0, x), top = std::max(0, y);
        const int right = std::min(image_->width, x + a.width);
        const int bottom = std::min(image_->height, y + a.height);
        for (int row = top; row < bottom; ++row) {
            const auto *pixels =
                reinterpret_cast<const uint32_t *>(image_->data + row * image_->bytes_per_line);
            for (int column = left; column < right; ++column)
                if ((pixels[column] & 0xffffff) != 0)
                    return true;
        }
        return false;
    }

    Display *display_ = nullptr;
    XImage *image_ = nullptr;
    XShmSegmentInfo shm_{};
    bool ready_ = false;
};

// openbox on the server, ready once it has named itself on the root window.
class WindowManager {
  public:
    WindowManager(const std::string &display, const std::vector<std::string> &env) {
        pid_ = spawn({"openbox", "--sm-disable"}, env, true);
        Display *d = XOpenDisplay(display.c_str());
        if (d == nullptr)
            return;
        const Atom check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
        for (const double begun = now_ms(); pid_ > 0 && now_ms() - begun < 5000; sleep_ms(10)) {
            Atom type = None;
            int format = 0;
            unsigned long items = 0, left = 0;
            unsigned char *data = nullptr;
            if (XGetWindowProperty(d, DefaultRootWindow(d), check, 0, 1, False, AnyPropertyType,
                                   &type, &format, &items, &left, &data) == Success &&
                data != nullptr) {
                XFree(data);
                ready_ = items == 1;
                if (ready_)
                    break;
            }
        }
        XCloseDisplay(d);
    }
    ~WindowManager() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;
    bool ready() const { return ready_; }

  private:
    pid_t pid_ = -1;
    bool ready_ = false;
};

long status_kb(pid_t pid, const char *field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const size_t length = std::strlen(field);
    for (std::string line; std::getline(status, line);)
        if (line.compare(0, length, field) == 0)
            return std::strtol(line.c_str() + length, nullptr, 10);
    return 0;
}

// The processes of a group, the leader first.
std::vector<pid_t> group_members(pid_t leader) {
    std::vector<pid_t> members{leader};
    DIR *proc = opendir("/proc");
    if (proc == nullptr)
        return members;
    while (const dirent *entry = readdir(proc)) {
        const pid_t pid = std::atoi(entry->d_name);
        if (pid <= 0 || pid == leader)
            continue;
        std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
        std::string line;
        std::getline(stat, line);
        const size_t close_paren = line.rfind(')');
        if (close_paren == std::string::npos)
            continue;
        std::istringstream rest(line.substr(close_paren + 2));
        std::string state;
        pid_t parent = 0, group = 0;
        rest >> state >> parent >> group;
        if (group == leader)
            members.push_back(pid);
    }
    closedir(proc);
    return members;
}

struct Start {
    double painted_ms = -1;
    long hwm_kb = 0;
    long group_hwm_kb = 0;
};

struct Program {
    std::string name;
    std::vector<std::string> command;
    bool gtk = false;
    int windows = 1; // the windows it opens on
    std::vector<Start> starts;
};

Start start_once(const Program &program, ScreenView &screen, const std::vector<std::string> &env) {
    Start start;
    if (program.gtk)
        screen.forget_gtk_visuals();
    const double begun = now_ms();
    const pid_t leader = spawn(program.command, env, true);
    if (leader <= 0)
        return start;
    while (now_ms() - begun < 10000) {
        if (screen.painted_windows() >= program.windows) {
            start.painted_ms = now_ms() - begun;
            break;
        }
        sleep_ms(0.5);
    }
    if (start.painted_ms >= 0) {
        sleep_ms(1000);
        start.hwm_kb = status_kb(leader, "VmHWM:");
        for (const pid_t member : group_members(leader))
            start.group_hwm_kb += status_kb(member, "VmHWM:");
    }
    kill(-leader, SIGTERM);
    waitpid(leader, nullptr, 0);
    // The next start begins on a black screen again.
    for (const double ended = now_ms(); screen.painted_windows() > 0 && now_ms() - ended < 3000;)
        sleep_ms(5);
    return start;
}

std::string range(std::vector<double> values, int decimals) {
    if (values.empty())
        return "-";
    std::sort(values.begin(), values.end());
    char text[96];
    std::snprintf(text, sizeof text, "%.*f (%.*f–%.*f)", decimals, values[values.size() / 2],
                  decimals, values.front(), decimals, values.back());
    return text;
}

bool installed(const std::string &program) {
    const char *path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin");
    for (std::string folder; std::getline(folders, folder, ':');)
        if (access((folder + "/" + program).c_str(), X_OK) == 0)
            return true;
    return false;
}

double median(std::vector<double> values) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One pass: every program started once uncounted (the font caches are warm for all of them),
// then round after round in turn; the table, and each program's medians against klavaro's.
// Returns the number of starts that painted nothing.
int measure(const char *desktop, std::vector<Program> programs, int rounds, ScreenView &screen,
            const std::vector<std::string> &env) {
    for (Program &p : programs)
        start_once(p, screen, env);
    for (int round = 0; round < rounds; ++round)
        for (Program &p : programs)
            p.starts.push_back(start_once(p, screen, env));

    double load[3] = {};
    getloadavg(load, 3);
    std::printf("\n%s, %d x %d: %d rounds, %ld processors, load average %.2f %.2f %.2f\n", desktop,
                screen_width, screen_height, rounds, sysconf(_SC_NPROCESSORS_ONLN), load[0],
                load[1], load[2]);
    std::printf("%-10s %-28s %-28s %-28s %s\n", "program", "painted ms: median (range)", "VmHWM MB",
                "VmHWM MB, with children", "× klavaro (painted, VmHWM)");
    const Program *yardstick = nullptr;
    for (const Program &p : programs)
        if (p.gtk)
            yardstick = &p;
    auto medians = [](const Program &p) {
        std::vector<double> painted, hwm;
        for (const Start &s : p.starts)
            if (s.painted_ms >= 0) {
                painted.push_back(s.painted_ms);
                hwm.push_back(static_cast<double>(s.hwm_kb) / 1024.0);
            }
        return std::pair{median(painted), median(hwm)};
    };
    int failures = 0;
    for (const Program &p : programs) {
        std::vector<double> painted, hwm, group;
        for (const Start &s : p.starts) {
            if (s.painted_ms < 0) {
                ++failures;
                continue;
            }
            painted.push_back(s.painted_ms);
            hwm.push_back(static_cast<double>(s.hwm_kb) / 1024.0);
            group.push_back(static_cast<double>(s.group_hwm_kb) / 1024.0);
        }
        char ratio[64] = "";
        if (yardstick != nullptr && yardstick != &p) {
            const auto [ours_ms, ours_mb] = medians(p);
            const auto [its_ms, its_mb] = medians(*yardstick);
            if (its_ms > 0 && its_mb > 0)
                std::snprintf(ratio, sizeof ratio, "%.2f  %.2f", ours_ms / its_ms,
                              ours_mb / its_mb);
        }
        std::printf("%-10s %-28s %-28s %-28s %s\n", p.name.c_str(), range(painted, 0).c_str(),
                    range(hwm, 1).c_str(), range(group, 1).c_str(), ratio);
    }
    return failures;
}

} // namespace

int main(int argc, char **argv) {
    int rounds = 5;
    std::vector<std::string> ours;
    std::vector<std::string> extra_env;
    std::string desktops = "both";
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--rounds") == 0)
            rounds = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--program") == 0)
            ours.emplace_back(argv[i + 1]);
        else if (std::strcmp(argv[i], "--env") == 0)
            extra_env.emplace_back(argv[i + 1]);
        else if (std::strcmp(argv[i], "--window-manager") == 0)
            desktops = argv[i + 1];
    }
    if (ours.empty())
        for (const char *name : {"tutor", "keys", "split", "drill", "record", "guide"})
            ours.push_back(std::string(QX_PACKAGE_DIR "/") + name);

    const std::filesystem::path folder = qxsupport::MakeTempFolder("qx_display_bench");
    const std::string package = (folder / "package").string();
    const std::string copy = "cp -r '" QX_PACKAGE_DIR "/.' '" + package + "'";
    if (folder.empty() || std::system(("mkdir -p '" + package + "'").c_str()) != 0 ||
        std::system(copy.c_str()) != 0 || chdir(package.c_str()) != 0) {
        std::fprintf(stderr, "display_start_bench: no copy of the package\n");
        return 1;
    }
    const Server server;
    if (server.display().empty()) {
        std::fprintf(stderr, "display_start_bench: Xvfb did not start\n");
        return 1;
    }
    ScreenView screen(server.display());
    if (!screen.ready()) {
        std::fprintf(stderr, "display_start_bench: no shared-memory view of the screen\n");
        return 1;
    }
    const SessionBus bus;
    if (bus.address().empty()) {
        std::fprintf(stderr, "display_start_bench: dbus-daemon did not start\n");
        return 1;
    }
    for (const char *sub : {"run", "data", "config", "cache", "home"})
        std::filesystem::create_directory(folder / sub);
    std::filesystem::permissions(folder / "run", std::filesystem::perms::owner_all);
    std::vector<std::string> env = {
        "DISPLAY=" + server.display(),
        "PATH=/usr/bin:/bin",
        "HOME=" + (folder / "home").string(),
        "XDG_RUNTIME_DIR=" + (folder / "run").string(),
        "XDG_DATA_HOME=" + (folder / "data").string(),
        "XDG_CONFIG_HOME=" + (folder / "config").string(),
        "XDG_CACHE_HOME=" + (folder / "cache").string(),
        "LANG=C.UTF-8",
        "DBUS_SESSION_BUS_ADDRESS=" + bus.address(),
    };
    // An --env NAME=VALUE replaces the default of that name.
    for (const std::string &given : extra_env) {
        const std::string name = given.substr(0, given.find('=') + 1);
        std::erase_if(env,
                      [&](const std::string &e) { return e.compare(0, name.size(), name) == 0; });
        env.push_back(given);
    }

    std::vector<Program> programs;
    for (const std::string &path : ours) {
        const std::string name = path.substr(path.rfind('/') + 1);
        // The drill opens on its settings dialog, over its own window.
        programs.push_back({name, {path}, false, name == "drill" ? 2 : 1, {}});
    }
    if (installed("klavaro"))
        programs.push_back({"klavaro", {"klavaro"}, true, 1, {}});
    else
        std::printf("klavaro is not installed: our programs alone\n");

    int failures = 0;
    if (desktops == "none" || desktops == "both")
        failures += measure("no window manager", programs, rounds, screen, env);
    if (desktops == "openbox" || desktops == "both") {
        if (!installed("openbox")) {
            std::printf("openbox is not installed: no window manager only\n");
        } else {
            const WindowManager openbox(server.display(), env);
            if (!openbox.ready()) {
                std::fprintf(stderr, "display_start_bench: openbox did not start\n");
                return 1;
            }
            failures += measure("openbox", programs, rounds, screen, env);
        }
    }
    std::filesystem::remove_all(folder);
    if (failures > 0)
        std::printf("%d starts painted nothing within 10 s\n", failures);
    return failures > 0 ? 1 : 0;
}
