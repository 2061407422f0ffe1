// qxdrive - drives a qxwin program that runs with QX_AUTOMATION=1, over its socket in the
// user's runtime folder.
//
//   qxdrive list                           processes that can be driven: pid and program name
//   qxdrive [--pid PID] wait-window TEXT [SECONDS]
//                                          waits (10 s unless told) for a visible window whose
//                                          title holds TEXT
//   qxdrive [--pid PID] windows            top-level windows: handle, visibility, topmost, the
//                                          frame's rectangle, the client area's origin, title
//   qxdrive [--pid PID] key KEY [down|up]  a key press (or one edge): F1..F12, RETURN, ESCAPE,
//                                          TAB, SPACE, BACK, LEFT, RIGHT, UP, DOWN, SHIFT,
//                                          CONTROL, ALT, CAPITAL, a letter or digit, or a number
//   qxdrive [--pid PID] text TEXT          TEXT (UTF-8) committed by the input method
//   qxdrive [--pid PID] big5 HEX           Big5 bytes committed by the input method
//   qxdrive [--pid PID] click N X Y [right] / move N X Y
//                                          at client point X,Y of window N (0: the active one)
//   qxdrive [--pid PID] idle               waits until the program's message loop is idle
//   qxdrive [--pid PID] screenshot FILE [N]
//                                          the screen (headless) or window N as BMP or PNG
//   qxdrive [--pid PID] log                beeps, started programs and message boxes so far
//   qxdrive [--pid PID] show N CMD         ShowWindow on window N
//   qxdrive [--pid PID] dialog [CAPTION]   the handle of the innermost dialog (with CAPTION)
//   qxdrive [--pid PID] controls N         the controls of dialog N: id, class, text, state
//   qxdrive [--pid PID] type N ID TEXT     TEXT (UTF-8) typed into control ID of dialog N
//   qxdrive [--pid PID] press N ID         a click on control ID of dialog N
//   qxdrive [--pid PID] answer RESULT      answers the next message box: ok, cancel, yes, no,
//                                          retry, abort, ignore or a number
// Without --pid the one drivable process is used. Exit status: 0 done, 1 refused by the
// program, 2 usage or connection problem.

#include <dirent.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

bool private_folder(const std::string &path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() &&
           (st.st_mode & 0077) == 0;
}

// The same folder qxwin chooses: $XDG_RUNTIME_DIR/qxwin, else /tmp/qxwin-<uid>.
std::string runtime_folder() {
    const char *xdg = std::getenv("XDG_RUNTIME_DIR");
    if (xdg != nullptr && xdg[0] == '/' && private_folder(std::string(xdg) + "/qxwin"))
        return std::string(xdg) + "/qxwin";
    const std::string fallback = "/tmp/qxwin-" + std::to_string(getuid());
    return private_folder(fallback) ? fallback : std::string();
}

std::vector<long> live_processes(const std::string &folder) {
    std::vector<long> pids;
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
        return pids;
    while (const dirent *e = readdir(dir)) {
        const std::string name = e->d_name;
        if (name.size() > 6 && name[0] == 'p' && name.ends_with(".sock")) {
            const long pid = std::strtol(name.c_str() + 1, nullptr, 10);
            if (pid > 0 && (kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM))
                pids.push_back(pid);
        }
    }
    closedir(dir);
    return pids;
}

std::string hex(const std::string &bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

long key_code(const std::string &name) {
    static const std::map<std::string, long> names = {
        {"RETURN", 0x0D}, {"ENTER", 0x0D},   {"ESCAPE", 0x1B},  {"ESC", 0x1B},  {"TAB", 0x09},
        {"SPACE", 0x20},  {"BACK", 0x08},    {"LEFT", 0x25},    {"UP", 0x26},   {"RIGHT", 0x27},
        {"DOWN", 0x28},   {"SHIFT", 0x10},   {"CONTROL", 0x11}, {"CTRL", 0x11}, {"ALT", 0x12},
        {"MENU", 0x12},   {"CAPITAL", 0x14}, {"HOME", 0x24},    {"END", 0x23},  {"DELETE", 0x2E},
    };
    std::string upper;
    for (const char c : name)
        upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (const auto it = names.find(upper); it != names.end())
        return it->second;
    if (upper.size() >= 2 && upper[0] == 'F' &&
        std::isdigit(static_cast<unsigned char>(upper[1]))) {
        const long n = std::strtol(upper.c_str() + 1, nullptr, 10);
        if (n >= 1 && n <= 12)
            return 0x6F + n;
    }
    if (upper.size() == 1 &&
        ((upper[0] >= 'A' && upper[0] <= 'Z') || (upper[0] >= '0' && upper[0] <= '9')))
        return upper[0];
    char *end = nullptr;
    const long v = std::strtol(name.c_str(), &end, 0);
    return end != nullptr && *end == '\0' && v > 0 && v < 0xFF ? v : 0;
}

// Sends one request line to a process and collects the reply lines before its last one.
// Returns 0 for "ok", 1 for "error ..." (said on standard error), 2 when it cannot be asked.
int request(const std::string &folder, long pid, std::string line,
            std::vector<std::string> &lines) {
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const std::string path = folder + "/p" + std::to_string(pid) + ".sock";
    if (path.size() >= sizeof addr.sun_path)
        return 2;
    std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0) {
        std::fprintf(stderr, "qxdrive: process %ld cannot be reached: %s\n", pid,
                     std::strerror(errno));
        return 2;
    }
    line += "\n";
    if (send(fd, line.data(), line.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(line.size()))
        return 2;
    std::string pending;
    char buffer[4096];
    for (;;) {
        const size_t nl = pending.find('\n');
        if (nl != std::string::npos) {
            const std::string reply = pending.substr(0, nl);
            pending.erase(0, nl + 1);
            if (reply == "ok" || reply.rfind("ok ", 0) == 0)
                return 0;
            if (reply.rfind("error", 0) == 0) {
                std::fprintf(stderr, "qxdrive: %s\n", reply.c_str());
                return 1;
            }
            lines.push_back(reply);
            continue;
        }
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            std::fprintf(stderr, "qxdrive: the process closed the connection\n");
            return 2;
        }
        pending.append(buffer, static_cast<size_t>(n));
    }
}

int usage() {
    std::fprintf(stderr,
                 "usage: qxdrive list\n"
                 "       qxdrive [--pid PID] windows | idle | log | wait-window TEXT [SECONDS]\n"
                 "       qxdrive [--pid PID] key KEY [down|up] | text TEXT | big5 HEX\n"
                 "       qxdrive [--pid PID] click N X Y [right] | move N X Y\n"
                 "       qxdrive [--pid PID] screenshot FILE [N] | show N CMD\n"
                 "       qxdrive [--pid PID] dialog [CAPTION] | controls N\n"
                 "       qxdrive [--pid PID] type N ID TEXT | press N ID | answer RESULT\n");
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    const std::string folder = runtime_folder();
    if (folder.empty()) {
        std::fprintf(stderr, "qxdrive: no qxwin runtime folder of this user\n");
        return 2;
    }
    long pid = 0;
    if (args.size() >= 2 && args[0] == "--pid") {
        pid = std::strtol(args[1].c_str(), nullptr, 10);
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty())
        return usage();
    if (args[0] == "list") {
        for (const long p : live_processes(folder)) {
            char name[64] = {};
            const std::string comm = "/proc/" + std::to_string(p) + "/comm";
            if (FILE *f = std::fopen(comm.c_str(), "r")) {
                if (std::fgets(name, sizeof name, f) != nullptr)
                    name[std::strcspn(name, "\n")] = '\0';
                std::fclose(f);
            }
            std::printf("%ld %s\n", p, name);
        }
        return 0;
    }
    if (pid == 0) {
        const std::vector<long> pids = live_processes(folder);
        if (pids.size() != 1) {
            std::fprintf(stderr, "qxdrive: %zu qxwin processes are running; name one with --pid\n",
                         pids.size());
            return 2;
        }
        pid = pids[0];
    }

    std::string line;
    const std::string &verb = args[0];
    if (verb == "key" && (args.size() == 2 || args.size() == 3)) {
        const long vk = key_code(args[1]);
        if (vk == 0) {
            std::fprintf(stderr, "qxdrive: %s is not a key\n", args[1].c_str());
            return 2;
        }
        line = "key " + std::to_string(vk) + (args.size() == 3 ? " " + args[2] : "");
    } else if (verb == "text" && args.size() == 2) {
        line = "text " + hex(args[1]);
    } else if (verb == "dialog" && args.size() <= 2) {
        line = "dialog" + (args.size() == 2 ? " " + hex(args[1]) : std::string());
    } else if (verb == "type" && args.size() == 4) {
        line = "type " + args[1] + " " + args[2] + " " + hex(args[3]);
    } else if (verb == "answer" && args.size() == 2) {
        static const std::map<std::string, int> results{{"ok", 1},    {"cancel", 2}, {"abort", 3},
                                                        {"retry", 4}, {"ignore", 5}, {"yes", 6},
                                                        {"no", 7}};
        const auto it = results.find(args[1]);
        const long v = it != results.end() ? it->second : std::strtol(args[1].c_str(), nullptr, 10);
        if (v <= 0)
            return usage();
        line = "answer " + std::to_string(v);
    } else if (verb == "screenshot" && (args.size() == 2 || args.size() == 3)) {
        std::string path = args[1];
        if (!path.empty() && path[0] != '/') {
            char cwd[4096];
            if (getcwd(cwd, sizeof cwd) != nullptr)
                path = std::string(cwd) + "/" + path;
        }
        line = "screenshot " + hex(path) + (args.size() == 3 ? " " + args[2] : "");
    } else if (verb != "wait-window") {
        for (const std::string &a : args) {
            if (a.find_first_of(" \n") != std::string::npos)
                return usage();
            line += (line.empty() ? "" : " ") + a;
        }
    }

    if (verb == "wait-window" && (args.size() == 2 || args.size() == 3)) {
        // Polls the window list until a visible window's title holds the text.
        const double seconds = args.size() == 3 ? std::strtod(args[2].c_str(), nullptr) : 10.0;
        const int rounds = std::max(1, static_cast<int>(seconds * 10));
        for (int i = 0; i < rounds; ++i) {
            std::vector<std::string> lines;
            const int status = request(folder, pid, "windows", lines);
            if (status == 2)
                return 2;
            for (const std::string &l : lines)
                if (l.find(" visible=1 ") != std::string::npos) {
                    const size_t t = l.find(" title=");
                    if (t != std::string::npos && l.find(args[1], t + 7) != std::string::npos) {
                        std::printf("%s\n", l.c_str());
                        return 0;
                    }
                }
            usleep(100000);
        }
        std::fprintf(stderr, "qxdrive: no visible window titled %s\n", args[1].c_str());
        return 1;
    }
    std::vector<std::string> lines;
    const int status = request(folder, pid, line, lines);
    for (const std::string &l : lines)
        std::printf("%s\n", l.c_str());
    return status;
}
