// automation.cpp - the request lines of the socket. Tokens are separated by single blanks;
// text arguments are hexadecimal bytes, so any text travels unchanged.
//   show N CMD | setpos N AFTER X Y CX CY FLAGS | post N MSG WPARAM LPARAM | styles N
// and, with QX_AUTOMATION=1:
//   key VK [down|up] | text HEX-UTF8 | big5 HEX | move N X Y | click N X Y [right]
//   idle | windows | screenshot HEX-PATH [N] | log
//   dialog [HEX-CAPTION] | controls N | type N ID HEX-UTF8 | press N ID | answer RESULT
// N is a window number (low 16 bits of a handle; 0 for the active window in move and click).

#include "ipc/automation.h"
#include "user/user_private.h"

#include "qxwin_testing.h"

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace qx::ipc {
namespace {

bool automation_allowed() {
    const char *v = std::getenv("QX_AUTOMATION");
    return v != nullptr && std::strcmp(v, "1") == 0;
}

bool parse_long(const std::string &s, long long &out) {
    if (s.empty())
        return false;
    char *end = nullptr;
    out = std::strtoll(s.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

bool unhex(const std::string &hex, std::string &out) {
    if (hex.size() % 2 != 0)
        return false;
    out.clear();
    for (size_t i = 0; i < hex.size(); i += 2) {
        char *end = nullptr;
        const std::string byte = hex.substr(i, 2);
        const long v = std::strtol(byte.c_str(), &end, 16);
        if (end == nullptr || *end != '\0')
            return false;
        out += static_cast<char>(v);
    }
    return true;
}

HWND window_of(long long number) {
    if (number == 0)
        return nullptr;
    user::Window *w = user::window_get(reinterpret_cast<HWND>(static_cast<intptr_t>(number)));
    return w != nullptr ? w->handle : nullptr;
}

// A client point of any window as a client point of its top-level window.
void top_level_point(HWND &h, int &x, int &y) {
    user::Window *w = user::window_get(h);
    user::Window *top = user::window_top_level(w);
    if (w == nullptr || top == nullptr || w == top)
        return;
    POINT p{x, y};
    ClientToScreen(w->handle, &p);
    ScreenToClient(top->handle, &p);
    h = top->handle;
    x = static_cast<int>(p.x);
    y = static_cast<int>(p.y);
}

std::vector<std::string> list_windows() {
    std::vector<std::string> lines;
    for (HWND top : user::state().top_levels) {
        const user::Window *w = user::window_get(top);
        if (w == nullptr)
            continue;
        std::ostringstream line;
        line << "window " << reinterpret_cast<intptr_t>(w->handle)
             << " visible=" << ((w->style & WS_VISIBLE) != 0 ? 1 : 0)
             << " topmost=" << ((w->ex_style & WS_EX_TOPMOST) != 0 ? 1 : 0)
             << " iconic=" << (w->minimized ? 1 : 0)
             << " active=" << (user::state().active == w->handle ? 1 : 0)
             << " rect=" << w->rect.left << ',' << w->rect.top << ',' << w->rect.right << ','
             << w->rect.bottom << " title=" << user::window_title_utf8(*w);
        lines.push_back(line.str());
    }
    lines.push_back("ok");
    return lines;
}

std::vector<std::string> read_log() {
    std::vector<std::string> lines;
    const int n = QxTestReadLog(nullptr, 0);
    std::string all(static_cast<size_t>(n) + 1, '\0');
    QxTestReadLog(all.data(), n + 1);
    all.resize(static_cast<size_t>(n));
    std::istringstream in(all);
    std::string line;
    while (std::getline(in, line))
        lines.push_back("event " + line);
    lines.push_back("ok");
    return lines;
}

std::vector<std::string> error(const std::string &why) {
    return {"error " + why};
}
std::vector<std::string> ok(long long value) {
    return {"ok " + std::to_string(value)};
}

// The dialog requests: dialog [HEX-CAPTION] | controls N | type N ID HEX-UTF8 | press N ID |
// answer RESULT.
std::vector<std::string> dialog_request(const std::vector<std::string> &t,
                                        const std::vector<long long> &n) {
    const std::string &verb = t[0];
    if (verb == "dialog" && t.size() <= 2) {
        std::string caption;
        if (t.size() == 2 && !unhex(t[1], caption))
            return error("caption must be hexadecimal bytes");
        HWND d = QxTestFindDialog(t.size() == 2 ? caption.c_str() : nullptr);
        if (d == nullptr)
            return error("no such dialog");
        return {"dialog " + std::to_string(reinterpret_cast<intptr_t>(d)), "ok"};
    }
    if (verb == "answer" && t.size() == 2) {
        QxTestAnswerMessageBox(static_cast<int>(n[0]));
        return ok(1);
    }
    if (t.size() < 2)
        return error("bad request");
    HWND d = window_of(n[0]);
    if (d == nullptr)
        return error("no such window");
    if (verb == "controls" && t.size() == 2) {
        const int size = QxTestReadDialog(d, nullptr, 0);
        std::string all(static_cast<size_t>(size) + 1, '\0');
        QxTestReadDialog(d, all.data(), size + 1);
        all.resize(static_cast<size_t>(size));
        std::vector<std::string> lines;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);)
            lines.push_back("control " + line);
        lines.push_back("ok");
        return lines;
    }
    if (verb == "type" && t.size() == 4) {
        std::string text;
        if (!unhex(t[3], text))
            return error("text must be hexadecimal bytes");
        return QxTestTypeInto(d, static_cast<int>(n[1]), text.c_str()) ? ok(1)
                                                                       : error("no such control");
    }
    if (verb == "press" && t.size() == 3)
        return QxTestPressButton(d, static_cast<int>(n[1])) ? ok(1) : error("no such control");
    return error("bad request: " + verb);
}

} // namespace

void automation_handle(const std::string &line,
                       std::function<void(std::vector<std::string>)> reply) {
    std::vector<std::string> t;
    std::istringstream in(line);
    for (std::string word; in >> word;)
        t.push_back(word);
    if (t.empty())
        return reply(error("empty request"));
    const std::string &verb = t[0];
    std::vector<long long> n;
    for (size_t i = 1; i < t.size(); ++i) {
        long long v = 0;
        n.push_back(parse_long(t[i], v) ? v : 0);
    }

    if (verb == "show" && t.size() == 3) {
        user::Window *w = user::window_get(window_of(n[0]));
        if (w == nullptr)
            return reply(error("no such window"));
        return reply(ok(user::window_show_local(*w, static_cast<int>(n[1]))));
    }
    if (verb == "setpos" && t.size() == 8) {
        user::Window *w = user::window_get(window_of(n[0]));
        if (w == nullptr)
            return reply(error("no such window"));
        // The insert-after argument is a handle or one of the special values, as given.
        HWND after = reinterpret_cast<HWND>(static_cast<intptr_t>(n[1]));
        return reply(ok(user::window_set_pos_local(
            *w, after, static_cast<int>(n[2]), static_cast<int>(n[3]), static_cast<int>(n[4]),
            static_cast<int>(n[5]), static_cast<UINT>(n[6]))));
    }
    if (verb == "styles" && t.size() == 2) {
        user::Window *w = user::window_get(window_of(n[0]));
        if (w == nullptr)
            return reply(error("no such window"));
        const DWORD style = w->style | (w->minimized ? WS_MINIMIZE : 0);
        return reply({"ok " + std::to_string(style) + " " + std::to_string(w->ex_style)});
    }
    if (verb == "post" && t.size() == 5) {
        const HWND h = window_of(n[0]);
        if (h == nullptr)
            return reply(error("no such window"));
        return reply(ok(PostMessageA(h, static_cast<UINT>(n[1]), static_cast<WPARAM>(n[2]),
                                     static_cast<LPARAM>(n[3]))));
    }

    if (!automation_allowed())
        return reply(error("automation is off (QX_AUTOMATION=1 turns it on)"));

    if (verb == "key" && (t.size() == 2 || t.size() == 3)) {
        const UINT vk = static_cast<UINT>(n[0]);
        if (vk == 0 || vk > 0xFE)
            return reply(error("bad key code"));
        if (t.size() == 2)
            QxTestKeyPress(vk);
        else if (t[2] == "down" || t[2] == "up")
            QxTestKey(vk, t[2] == "down");
        else
            return reply(error("key takes down or up"));
        return reply(ok(1));
    }
    if ((verb == "text" || verb == "big5") && t.size() == 2) {
        std::string bytes;
        if (!unhex(t[1], bytes))
            return reply(error("text must be hexadecimal bytes"));
        if (verb == "text")
            QxTestImeCommitUtf8(bytes.c_str());
        else
            QxTestImeCommitBig5(bytes.c_str());
        return reply(ok(1));
    }
    if (verb == "move" && t.size() == 4) {
        HWND h = window_of(n[0]);
        int x = static_cast<int>(n[1]);
        int y = static_cast<int>(n[2]);
        top_level_point(h, x, y);
        QxTestMouseMove(h, x, y);
        return reply(ok(1));
    }
    if (verb == "click" && (t.size() == 4 || t.size() == 5)) {
        HWND h = window_of(n[0]);
        int x = static_cast<int>(n[1]);
        int y = static_cast<int>(n[2]);
        top_level_point(h, x, y);
        if (t.size() == 5 && t[4] == "right") {
            QxTestMouseMove(h, x, y);
            QxTestMouseButton(h, x, y, 1, TRUE);
            QxTestMouseButton(h, x, y, 1, FALSE);
        } else {
            QxTestClick(h, x, y);
        }
        return reply(ok(1));
    }
    if (verb == "idle" && t.size() == 1) {
        user::queue_when_idle([reply] { reply({"ok 1"}); });
        return;
    }
    if (verb == "windows" && t.size() == 1)
        return reply(list_windows());
    if (verb == "dialog" || verb == "controls" || verb == "type" || verb == "press" ||
        verb == "answer")
        return reply(dialog_request(t, n));
    if (verb == "log" && t.size() == 1)
        return reply(read_log());
    if (verb == "screenshot" && (t.size() == 2 || t.size() == 3)) {
        std::string path;
        if (!unhex(t[1], path))
            return reply(error("path must be hexadecimal bytes"));
        const HWND h = t.size() == 3 ? window_of(n[1]) : nullptr;
        if (t.size() == 3 && h == nullptr)
            return reply(error("no such window"));
        return QxTestScreenshot(h, path.c_str()) ? reply(ok(1))
                                                 : reply(error("screenshot not written"));
    }
    return reply(error("unknown request: " + verb));
}

} // namespace qx::ipc
