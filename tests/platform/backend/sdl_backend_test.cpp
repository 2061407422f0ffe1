// sdl_backend_test.cpp - the SDL backend on SDL's dummy video driver, which needs no display,
// each case in a child process of its own: a termination signal ends a program that has windows
// open, as it ends any program; and a key that arrives while the input method composes waits
// for the text that the method commits with the same events, so it cannot overtake it; a move
// by the window manager is a window position change the program hears of; a window whose
// input context is detached gets plain keys, with no text asked of the host; and a QX_SCALE
// too large for the screen gives way to one that fits, saying so; the keyboard that the host
// gives to a window under a modal box goes on to the box.

#include "support/temp_folder.h"

#include <windows.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <string>
#include <vector>

namespace {

std::string &seen() {
    static std::string s;
    return s;
}

std::string &moves() {
    static std::string s;
    return s;
}

LRESULT CALLBACK recording_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    char item[16];
    if (m == WM_CHAR || m == WM_KEYDOWN) {
        std::snprintf(item, sizeof item, "%s%02x ", m == WM_CHAR ? "c" : "k",
                      static_cast<unsigned>(w & 0xFF));
        seen() += item;
        return 0;
    }
    if (m == WM_MOVE) {
        std::snprintf(item, sizeof item, "m%d,%d ", static_cast<int>(static_cast<short>(LOWORD(l))),
                      static_cast<int>(static_cast<short>(HIWORD(l))));
        moves() += item;
    }
    return DefWindowProcA(h, m, w, l);
}

// Runs body in a child process on the SDL backend with one shown window that has the focus.
// Exit status 3: no window; 4: not the SDL backend (the dummy driver's screen is 1024 wide);
// otherwise what body returns. Returns the child's wait status.
int in_child(const std::function<int(HWND)> &body) {
    const qxsupport::TempFolder folder("qxwin-sdl-test");
    if (folder.path().empty())
        return -1;
    const std::string runtime = folder.path();
    const pid_t child = fork();
    if (child == 0) {
        setenv("QX_BACKEND", "sdl", 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        WNDCLASSA wc{};
        wc.lpfnWndProc = recording_proc;
        wc.lpszClassName = "Recording";
        RegisterClassA(&wc);
        HWND h = CreateWindowExA(0, "Recording", "recording", WS_CAPTION | WS_VISIBLE, 10, 10, 200,
                                 100, nullptr, nullptr, nullptr, nullptr);
        if (h == nullptr || GetFocus() != h)
            _exit(3);
        if (GetSystemMetrics(SM_CXSCREEN) != 1024)
            _exit(4);
        _exit(body(h));
    }
    int status = -1;
    if (child > 0)
        waitpid(child, &status, 0);
    return status;
}

void pump_for(DWORD ms) {
    const DWORD until = GetTickCount() + ms;
    MSG msg;
    while (GetTickCount() < until)
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
}

SDL_Event key_event(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    return e;
}

SDL_Event text_event(Uint32 type, const char *utf8) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_TEXTINPUT)
        std::strcpy(e.text.text, utf8);
    else
        std::strcpy(e.edit.text, utf8);
    return e;
}

int status_tag; // the address of a context that does not exist

} // namespace

TEST(SdlBackend, TerminationSignalsEndTheProgram) {
    for (const int signal_number : {SIGTERM, SIGINT}) {
        const int status = in_child([signal_number](HWND) {
            raise(signal_number);
            pump_for(300);
            return 0;
        });
        ASSERT_TRUE(WIFSIGNALED(status))
            << "signal " << signal_number << ": exit status " << WEXITSTATUS(status);
        EXPECT_EQ(WTERMSIG(status), signal_number);
    }
}

TEST(SdlBackend, AKeyWhileComposingWaitsForTheCommittedText) {
    struct Case {
        const char *what;
        std::vector<SDL_Event> events; // as SDL hands them over in one go
        const char *expected;          // WM_KEYDOWN kXX and WM_CHAR cXX, in order
    };
    // 日 is A4 E9 in Big5; F5 is 0x74.
    const Case cases[] = {
        {"F5 pressed after the commit key, handed over before the text",
         {text_event(SDL_TEXTEDITING, "日"), key_event(SDL_KEYDOWN, SDLK_F5),
          key_event(SDL_KEYUP, SDLK_F5), text_event(SDL_TEXTINPUT, "日"),
          text_event(SDL_TEXTEDITING, "")},
         "ca4 ce9 k74 "},
        {"no composition: the key keeps its place",
         {key_event(SDL_KEYDOWN, SDLK_F5), key_event(SDL_KEYUP, SDLK_F5),
          text_event(SDL_TEXTINPUT, "日")},
         "k74 ca4 ce9 "},
    };
    for (const Case &c : cases) {
        const int status = in_child([&c](HWND) {
            for (SDL_Event e : c.events)
                SDL_PushEvent(&e);
            pump_for(200);
            if (seen() == c.expected)
                return 0;
            std::fprintf(stderr, "got '%s'\n", seen().c_str());
            return 1;
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }
}

TEST(SdlBackend, AMoveByTheWindowManagerIsHeardAsWmMove) {
    const int status = in_child([](HWND h) {
        moves().clear();
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_MOVED;
        e.window.windowID = 1; // the child's only window
        e.window.data1 = 300;  // where the client area now starts on the screen
        e.window.data2 = 200;
        SDL_PushEvent(&e);
        pump_for(200);
        POINT origin{0, 0};
        ClientToScreen(h, &origin);
        if (origin.x == 300 && origin.y == 200 && moves() == "m300,200 ")
            return 0;
        std::fprintf(stderr, "client origin %ld,%ld, got '%s'\n", static_cast<long>(origin.x),
                     static_cast<long>(origin.y), moves().c_str());
        return 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SdlBackend, AWindowWithoutInputContextGetsPlainKeys) {
    struct Case {
        const char *what;
        bool detach;
        const char *expected; // 'a' alone: its WM_KEYDOWN, and WM_CHAR where the key makes it
    };
    const Case cases[] = {
        {"input context attached: the letter's text is the host's", false, "k41 "},
        {"input context detached: the key makes its own character", true, "k41 c61 "},
    };
    for (const Case &c : cases) {
        const int status = in_child([&c](HWND h) {
            if (c.detach && ImmAssociateContext(h, nullptr) == nullptr)
                return 5; // the default context comes back
            pump_for(50);
            if ((SDL_IsTextInputActive() == SDL_TRUE) == c.detach)
                return 6;
            SDL_Event down = key_event(SDL_KEYDOWN, SDLK_a);
            SDL_Event up = key_event(SDL_KEYUP, SDLK_a);
            SDL_PushEvent(&down);
            SDL_PushEvent(&up);
            pump_for(200);
            if (seen() != c.expected) {
                std::fprintf(stderr, "got '%s'\n", seen().c_str());
                return 1;
            }
            return 0;
        });
        ASSERT_TRUE(WIFEXITED(status)) << c.what;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.what;
    }
}

TEST(SdlBackend, AnInputContextComesBackAsItWas) {
    const int status = in_child([](HWND h) {
        const HIMC context = ImmAssociateContext(h, nullptr);
        if (context == nullptr || ImmAssociateContext(h, nullptr) != nullptr)
            return 1; // detached once, the second call finds none
        if (ImmAssociateContext(h, reinterpret_cast<HIMC>(&status_tag)) != nullptr)
            return 2; // a context that is not the process's is refused
        if (ImmAssociateContext(h, context) != nullptr)
            return 3;
        pump_for(50);
        return SDL_IsTextInputActive() == SDL_TRUE ? 0 : 4;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

// The clipboard is the desktop's (SDL's, which the dummy driver keeps in the process): Big5 put
// there is UTF-8 to SDL, and UTF-8 another program put there reads back as Big5.
TEST(SdlBackend, TheClipboardIsTheDesktopsInUtf8) {
    const int status = in_child([](HWND h) {
        const char big5[] = "\xa9\xfa"; // 明
        HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof big5);
        std::memcpy(GlobalLock(block), big5, sizeof big5);
        GlobalUnlock(block);
        if (!OpenClipboard(h) || !EmptyClipboard() || SetClipboardData(CF_TEXT, block) != block ||
            !CloseClipboard())
            return 10;
        char *utf8 = SDL_GetClipboardText();
        const bool sent = utf8 != nullptr && std::strcmp(utf8, "\xe6\x98\x8e") == 0;
        SDL_free(utf8);
        if (!sent)
            return 11;
        if (SDL_SetClipboardText("\xe6\x9c\x88 ok") != 0) // 月 ok
            return 12;
        if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(h))
            return 13;
        const HANDLE got = GetClipboardData(CF_TEXT);
        const auto *text = static_cast<const char *>(GlobalLock(got));
        const bool read = text != nullptr && std::strcmp(text, "\xa4\xeb ok") == 0;
        GlobalUnlock(got);
        CloseClipboard();
        return read ? 0 : 14;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(SdlBackend, AScaleThatDoesNotFitTheScreenGivesWayToOneThatDoes) {
    struct Case {
        const char *scale;
        bool told; // whether standard error says the scale was not taken
    };
    // The windows need 640 x 480 window pixels: the dummy driver's 1024 x 768 screen holds
    // them at scale 1 only.
    const Case cases[] = {{"1", false}, {"2", true}, {"8", true}};
    for (const Case &c : cases) {
        const qxsupport::TempFolder folder("qxwin-sdl-scale");
        const std::string errors = (folder.path() / "stderr").string();
        std::fflush(stderr);
        const int saved = dup(2);
        const int file = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(file, 2);
        close(file);
        setenv("QX_SCALE", c.scale, 1);
        const int status = in_child([](HWND) { return 0; });
        unsetenv("QX_SCALE");
        dup2(saved, 2);
        close(saved);
        std::ifstream in(errors);
        const std::string said((std::istreambuf_iterator<char>(in)), {});
        ASSERT_TRUE(WIFEXITED(status)) << "QX_SCALE=" << c.scale;
        // Exit 4: the screen was not 1024 window pixels wide, the scale was taken as given.
        EXPECT_EQ(WEXITSTATUS(status), 0) << "QX_SCALE=" << c.scale << ": " << said;
        EXPECT_EQ(said.find(std::string("QX_SCALE=") + c.scale +
                            " does not fit the 1024 x 768 "
                            "screen") != std::string::npos,
                  c.told)
            << "QX_SCALE=" << c.scale << ": " << said;
        EXPECT_EQ(said.find("scale 1 instead") != std::string::npos, c.told) << said;
    }
}

namespace {

// The message box's handle, and the active window once the host gave the keyboard to its owner.
HWND box_shown;
HWND active_after_focus;

void CALLBACK hand_keyboard_to_owner(HWND h, UINT, UINT_PTR id, DWORD) {
    if (box_shown == nullptr) {
        box_shown = GetActiveWindow();
        // The window manager focuses the owner, which the box disables (as openbox does when
        // another box of the same program closes).
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
        e.window.windowID = 1; // the owner, the child's first window
        SDL_PushEvent(&e);
        return;
    }
    active_after_focus = GetActiveWindow();
    KillTimer(h, id);
    PostMessageA(box_shown, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST(SdlBackend, TheKeyboardGivenToAWindowUnderAModalBoxGoesToTheBox) {
    const int status = in_child([](HWND h) {
        box_shown = active_after_focus = nullptr;
        SetTimer(h, 1, 100, hand_keyboard_to_owner);
        MessageBoxA(h, "text", "box", MB_OK);
        if (box_shown != nullptr && box_shown != h && active_after_focus == box_shown)
            return 0;
        std::fprintf(stderr, "owner %p, box %p, active after the focus %p\n",
                     static_cast<void *>(h), static_cast<void *>(box_shown),
                     static_cast<void *>(active_after_focus));
        return 1;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
