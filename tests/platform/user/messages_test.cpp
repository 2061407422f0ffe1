// messages_test.cpp - creation and destruction order, refused creation, the default procedure,
// and the order in which the queue hands out posted, quit, paint and timer messages.

#include "user_fixture.h"

#include <algorithm>
#include <chrono>
#include <thread>

using namespace qxtest;
using Messages = std::vector<UINT>;

TEST_F(UserTest, CreationSendsMessagesInWindowsOrder) {
    HWND hidden = main_window();
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(messages_of(hidden), (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));

    records().clear();
    HWND shown = main_window(WS_VISIBLE);
    EXPECT_EQ(messages_of(shown), (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW,
                                            WM_ACTIVATE, WM_SETFOCUS}));
    EXPECT_EQ(GetFocus(), shown);
    EXPECT_EQ(GetActiveWindow(), shown);

    records().clear();
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 10, 20, 100, 50, shown,
                                 reinterpret_cast<HMENU>(100), nullptr, nullptr);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(messages_of(child),
              (Messages{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE, WM_SHOWWINDOW}));
    EXPECT_EQ(messages_of(shown), (Messages{WM_PARENTNOTIFY}));
    EXPECT_EQ(GetWindowLongA(child, GWL_ID), 100);
    EXPECT_EQ(GetParent(child), shown);
    EXPECT_EQ(GetFocus(), shown) << "a child does not take the focus by being created";
}

TEST_F(UserTest, CreateSizeCarriesTheClientSize) {
    HWND h = CreateWindowExA(0, "Recorder", "", WS_CAPTION | WS_SYSMENU, 0, 0, 646, 467, nullptr,
                             nullptr, nullptr, nullptr);
    for (const Record &r : records())
        if (r.hwnd == h && r.message == WM_SIZE) {
            EXPECT_EQ(r.wParam, static_cast<WPARAM>(SIZE_RESTORED));
            EXPECT_EQ(LOWORD(r.lParam), 640);
            EXPECT_EQ(HIWORD(r.lParam), 442);
        }
}

TEST_F(UserTest, RefusedCreationDestroysTheWindowAndEndsTheLoop) {
    hook() = [](HWND, UINT m, WPARAM, LPARAM, LRESULT &result) {
        if (m == WM_CREATE) {
            result = -1;
            return true;
        }
        if (m == WM_DESTROY) {
            PostQuitMessage(0);
            result = 0;
            return true;
        }
        return false;
    };
    HWND h = main_window(WS_VISIBLE);
    EXPECT_EQ(h, nullptr);
    const Messages got = messages_of(nullptr);
    EXPECT_EQ(got, (Messages{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
    MSG msg{};
    EXPECT_EQ(GetMessageA(&msg, nullptr, 0, 0), FALSE) << "the quit message ends the loop";
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 0u);
}

TEST_F(UserTest, DestroyGoesToTheParentFirstAndFreesChildrenFirst) {
    HWND parent = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent,
                                 nullptr, nullptr, nullptr);
    records().clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> order;
    for (const Record &r : records())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.hwnd, r.message);
    const std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(UserTest, CloseRequestsEndInDestructionByDefault) {
    struct Case {
        const char *name;
        std::function<void(HWND)> ask;
    };
    const std::vector<Case> cases{
        {"WM_CLOSE", [](HWND h) { PostMessageA(h, WM_CLOSE, 0, 0); }},
        {"SC_CLOSE", [](HWND h) { PostMessageA(h, WM_SYSCOMMAND, SC_CLOSE, 0); }},
        {"Alt+F4",
         [](HWND) {
             QxTestKey(VK_MENU, TRUE);
             QxTestKeyPress(VK_F4);
             QxTestKey(VK_MENU, FALSE);
         }},
    };
    for (const Case &c : cases) {
        HWND h = main_window(WS_VISIBLE);
        records().clear();
        c.ask(h);
        pump();
        EXPECT_FALSE(IsWindow(h)) << c.name;
        const Messages got = messages_of(h);
        EXPECT_NE(std::find(got.begin(), got.end(), static_cast<UINT>(WM_CLOSE)), got.end())
            << c.name;
    }
}

TEST_F(UserTest, QueueOrderIsPostedThenQuitThenPaintThenTimer) {
    HWND h = main_window(WS_VISIBLE);
    pump(); // the first paint
    SetTimer(h, 1, 10, nullptr);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    InvalidateRect(h, nullptr, FALSE);
    PostMessageA(h, WM_USER, 1, 0);
    PostMessageA(h, WM_USER, 2, 0);
    PostQuitMessage(7);
    PostMessageA(h, WM_USER + 1, 0, 0);
    std::vector<UINT> order;
    MSG msg{};
    while (order.size() < 6 && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        order.push_back(msg.message);
        if (msg.message == WM_QUIT) {
            EXPECT_EQ(msg.wParam, 7u);
        }
        if (msg.message == WM_USER) {
            EXPECT_EQ(msg.wParam, static_cast<WPARAM>(order.size()));
        }
        if (msg.message != WM_QUIT)
            DispatchMessageA(&msg);
    }
    EXPECT_EQ(order, (Messages{WM_USER, WM_USER, WM_USER + 1, WM_QUIT, WM_PAINT, WM_TIMER}));
}

TEST_F(UserTest, PeekWithoutRemoveLeavesTheMessageAndFiltersApply) {
    HWND a = main_window();
    HWND b = main_window();
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 1, 0, 0);
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, b, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, a);
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, SendIsImmediateAndPostingToNoWindowFails) {
    HWND h = main_window();
    records().clear();
    hook() = [](HWND, UINT m, WPARAM w, LPARAM, LRESULT &result) {
        if (m != WM_USER)
            return false;
        result = static_cast<LRESULT>(w * 2);
        return true;
    };
    EXPECT_EQ(SendMessageA(h, WM_USER, 21, 0), 42);
    EXPECT_EQ(messages_of(h), (Messages{WM_USER}));
    // A system message with a pointer can only be sent.
    EXPECT_FALSE(PostMessageA(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
    DestroyWindow(h);
    EXPECT_FALSE(PostMessageA(h, WM_USER, 0, 0));
    EXPECT_EQ(SendMessageA(h, WM_USER, 1, 0), 0);
}

TEST_F(UserTest, MessagesForADestroyedWindowAreDropped) {
    HWND h = main_window();
    PostMessageA(h, WM_USER, 0, 0);
    DestroyWindow(h);
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(UserTest, WindowTextAndDataRoundTrip) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = recording_proc;
    wc.cbWndExtra = 8;
    wc.lpszClassName = "WithExtra";
    RegisterClassA(&wc);
    EXPECT_EQ(RegisterClassA(&wc), 0) << "a class name is registered once";
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(0x400000);
    HWND h = CreateWindowExA(0, "withextra", "\xa7\xd6 \xa4\xe2", WS_OVERLAPPED, 0, 0, 100, 100,
                             nullptr, nullptr, instance, nullptr);
    ASSERT_NE(h, nullptr) << "class names compare without case";
    char text[16] = {};
    EXPECT_EQ(GetWindowTextA(h, text, sizeof text), 5);
    EXPECT_STREQ(text, "\xa7\xd6 \xa4\xe2");
    EXPECT_EQ(GetWindowTextA(h, text, 3), 2) << "cut to the buffer, terminated";
    EXPECT_TRUE(SetWindowTextA(h, "abc"));
    EXPECT_EQ(GetWindowTextLengthA(h), 3);
    EXPECT_EQ(GetWindowLongA(h, GWL_HINSTANCE), 0x400000);
    EXPECT_EQ(SetWindowLongA(h, 4, 1234), 0);
    EXPECT_EQ(GetWindowLongA(h, 4), 1234);
    EXPECT_EQ(GetWindowLongA(h, 6), 0) << "past the extra bytes";
    EXPECT_EQ(
        CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    EXPECT_EQ(GetWindowLongA(h, 400), 0);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
}
