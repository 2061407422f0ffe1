// input_test.cpp - keys to the focus window with their characters, the key state as of the
// message being handled, input-method text as Big5 WM_CHAR pairs, focus changes, and mouse
// messages with double clicks only for classes that ask for them; the caret and the candidate
// form telling the input method where typed text goes.

#include "user_fixture.h"

#include <imm.h>

#include <string>

using namespace qxtest;

namespace {

std::string chars_of(HWND h) {
    std::string s;
    for (const Record &r : records())
        if (r.hwnd == h && r.message == WM_CHAR)
            s += static_cast<char>(r.wParam);
    return s;
}

std::string log_text() {
    char buffer[4096] = {};
    QxTestReadLog(buffer, sizeof buffer);
    return buffer;
}

} // namespace

TEST_F(UserTest, KeysReachTheFocusWindowWithTheirCharacters) {
    HWND h = main_window(WS_VISIBLE);
    pump();
    records().clear();
    QxTestKeyPress('A');
    QxTestKeyPress('1');
    QxTestKey(VK_SHIFT, TRUE);
    QxTestKeyPress('A');
    QxTestKeyPress('1');
    QxTestKey(VK_SHIFT, FALSE);
    QxTestKeyPress(VK_RETURN);
    QxTestKeyPress(VK_ESCAPE);
    QxTestKeyPress(VK_F5);
    QxTestKeyPress(VK_OEM_COMMA);
    pump();
    EXPECT_EQ(chars_of(h), std::string("a1A!\r\x1b,"));
    int f5 = 0;
    for (const Record &r : records())
        if (r.message == WM_KEYDOWN && r.wParam == VK_F5)
            ++f5;
    EXPECT_EQ(f5, 1);
}

TEST_F(UserTest, KeyStateIsThatOfTheMessageBeingHandled) {
    main_window(WS_VISIBLE);
    pump();
    std::vector<std::pair<char, bool>> seen; // character, Shift down while handling it
    std::vector<bool> caps_seen;
    hook() = [&](HWND, UINT m, WPARAM w, LPARAM, LRESULT &) {
        if (m == WM_CHAR) {
            seen.emplace_back(static_cast<char>(w), GetKeyState(VK_SHIFT) < 0);
            caps_seen.push_back((GetKeyState(VK_CAPITAL) & 1) != 0);
        }
        return false;
    };
    // All the input is queued before any of it is handled.
    QxTestKey(VK_SHIFT, TRUE);
    QxTestKeyPress('A');
    QxTestKey(VK_SHIFT, FALSE);
    QxTestKeyPress('A');
    QxTestKeyPress(VK_CAPITAL);
    QxTestKeyPress('A');
    QxTestKeyPress(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_SHIFT) < 0, false) << "not yet retrieved";
    pump();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair('A', true));
    EXPECT_EQ(seen[1], std::make_pair('a', false));
    EXPECT_EQ(seen[2], std::make_pair('A', false)) << "Caps Lock without Shift";
    EXPECT_EQ(caps_seen, (std::vector<bool>{false, false, true}));
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);
}

TEST_F(UserTest, InputMethodTextArrivesAsBig5BytesLeadFirst) {
    HWND h = main_window(WS_VISIBLE);
    pump();
    records().clear();
    QxTestImeCommitUtf8("日牛a");
    pump();
    EXPECT_EQ(chars_of(h), std::string("\xa4\xe9\xa4\xfb"
                                       "a"));
    EXPECT_EQ(log_text(), "");

    // A character Big5 has no code for is refused with a beep, the rest still arrives.
    records().clear();
    QxTestImeCommitUtf8("😀中");
    pump();
    EXPECT_EQ(chars_of(h), std::string("\xa4\xa4"));
    EXPECT_EQ(log_text(), "beep\t0");

    records().clear();
    QxTestImeCommitBig5("\xa7\xd6");
    pump();
    EXPECT_EQ(chars_of(h), std::string("\xa7\xd6"));
}

TEST_F(UserTest, FocusMovesWithKillAndSetFocus) {
    HWND main = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, main,
                                 nullptr, nullptr, nullptr);
    records().clear();
    EXPECT_EQ(SetFocus(child), main);
    ASSERT_EQ(records().size(), 2u);
    EXPECT_EQ(records()[0].hwnd, main);
    EXPECT_EQ(records()[0].message, static_cast<UINT>(WM_KILLFOCUS));
    EXPECT_EQ(records()[0].wParam, reinterpret_cast<WPARAM>(child));
    EXPECT_EQ(records()[1].hwnd, child);
    EXPECT_EQ(records()[1].message, static_cast<UINT>(WM_SETFOCUS));
    EXPECT_EQ(records()[1].wParam, reinterpret_cast<WPARAM>(main));

    // A window that hands the focus straight back, as the menu's hot areas do.
    hook() = [&](HWND w, UINT m, WPARAM wp, LPARAM, LRESULT &) {
        if (w == child && m == WM_SETFOCUS)
            SetFocus(reinterpret_cast<HWND>(wp));
        return false;
    };
    SetFocus(main);
    SetFocus(child);
    EXPECT_EQ(GetFocus(), main);

    // Keys follow the focus; hiding the window takes it away.
    hook() = nullptr;
    pump();
    records().clear();
    QxTestKeyPress(VK_F1);
    pump();
    EXPECT_EQ(messages_of(main), (std::vector<UINT>{WM_KEYDOWN, WM_KEYUP}));
    ShowWindow(main, SW_HIDE);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(UserTest, MouseGoesToTheWindowUnderThePointer) {
    HWND main = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 100, 50, 40, 20, main,
                                 nullptr, nullptr, nullptr);
    pump();
    records().clear();
    QxTestClick(main, 110, 60);
    QxTestMouseMove(main, 5, 6);
    pump();
    const std::vector<UINT> child_messages = messages_of(child);
    EXPECT_EQ(child_messages, (std::vector<UINT>{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}));
    for (const Record &r : records())
        if (r.hwnd == child) {
            EXPECT_EQ(r.lParam, MAKELPARAM(10, 10)) << "client coordinates of the child";
        }
    EXPECT_EQ(messages_of(main), (std::vector<UINT>{WM_MOUSEMOVE}));
}

TEST_F(UserTest, DoubleClicksOnlyForClassesThatAskForThem) {
    struct Case {
        const char *cls;
        std::vector<UINT> expected;
    };
    const Case cases[] = {
        {"Clicker", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}},
        {"Recorder", {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}},
    };
    for (const Case &c : cases) {
        HWND h = CreateWindowExA(0, c.cls, "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        pump();
        records().clear();
        QxTestMouseButton(h, 5, 5, 0, TRUE);
        QxTestMouseButton(h, 5, 5, 0, FALSE);
        QxTestMouseButton(h, 6, 5, 0, TRUE);
        QxTestMouseButton(h, 6, 5, 0, FALSE);
        pump();
        std::vector<UINT> got;
        for (UINT m : messages_of(h))
            if (m != WM_MOUSEMOVE)
                got.push_back(m);
        EXPECT_EQ(got, c.expected) << c.cls;
        DestroyWindow(h);
    }
}

TEST_F(UserTest, TheCaretMarksWhereTypedTextAppears) {
    POINT p{};
    HWND top = nullptr;
    RECT area{};
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(SetCaretPos(1, 1));
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(QxTestTextArea(&top, &area));
    EXPECT_FALSE(CreateCaret(reinterpret_cast<HWND>(0x7777), nullptr, 4, 4));

    HWND main = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 100, 50, 40, 20, main,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(CreateCaret(child, nullptr, 24, 48));
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, 0);
    ASSERT_TRUE(SetCaretPos(10, 20));
    ASSERT_TRUE(GetCaretPos(&p));
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    // The box is given in the top-level window's client coordinates.
    ASSERT_TRUE(QxTestTextArea(&top, &area));
    EXPECT_EQ(top, main);
    EXPECT_EQ(area.left, 110);
    EXPECT_EQ(area.top, 70);
    EXPECT_EQ(area.right, 134);
    EXPECT_EQ(area.bottom, 118);

    // A new caret replaces the old one; sizes of 0 are the window border's.
    ASSERT_TRUE(CreateCaret(main, nullptr, 0, 0));
    ASSERT_TRUE(QxTestTextArea(&top, &area));
    EXPECT_EQ(area.left, 0);
    EXPECT_EQ(area.right - area.left, GetSystemMetrics(SM_CXBORDER));
    EXPECT_EQ(area.bottom - area.top, GetSystemMetrics(SM_CYBORDER));
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(GetCaretPos(&p));

    // The caret goes with the window that owns it.
    ASSERT_TRUE(CreateCaret(child, nullptr, 2, 2));
    DestroyWindow(child);
    EXPECT_FALSE(GetCaretPos(&p));
    EXPECT_FALSE(QxTestTextArea(&top, &area));
}

TEST_F(UserTest, TheCandidateFormPlacesTheListOrKeepsItOffAnArea) {
    HWND main = main_window(WS_VISIBLE);
    HWND child = CreateWindowExA(0, "Recorder", "", WS_CHILD | WS_VISIBLE, 100, 50, 40, 20, main,
                                 nullptr, nullptr, nullptr);
    ASSERT_TRUE(CreateCaret(child, nullptr, 24, 48));
    ASSERT_TRUE(SetCaretPos(10, 20));
    const HIMC ime = ImmGetContext(child);
    ASSERT_NE(ime, nullptr);
    struct Case {
        DWORD style;
        POINT at;
        RECT area;     // the form's, in the child's client coordinates
        RECT expected; // what the host is told, in the top level's
    };
    const Case cases[] = {
        {CFS_CANDIDATEPOS, {5, 6}, {}, {105, 56, 105, 56}},
        {CFS_EXCLUDE, {10, 20}, {10, 20, 34, 200}, {110, 70, 134, 250}},
        {CFS_DEFAULT, {}, {}, {110, 70, 134, 118}}, // the caret's box again
    };
    for (const Case &c : cases) {
        CANDIDATEFORM form{0, c.style, c.at, c.area};
        ASSERT_TRUE(ImmSetCandidateWindow(ime, &form)) << c.style;
        HWND top = nullptr;
        RECT area{};
        ASSERT_TRUE(QxTestTextArea(&top, &area)) << c.style;
        EXPECT_EQ(top, main);
        EXPECT_EQ(area.left, c.expected.left) << c.style;
        EXPECT_EQ(area.top, c.expected.top) << c.style;
        EXPECT_EQ(area.right, c.expected.right) << c.style;
        EXPECT_EQ(area.bottom, c.expected.bottom) << c.style;
    }
    CANDIDATEFORM second{1, CFS_CANDIDATEPOS, {0, 0}, {}};
    EXPECT_FALSE(ImmSetCandidateWindow(ime, &second)); // only list 0
    EXPECT_TRUE(ImmReleaseContext(child, ime));
    // A window without a context has none to give.
    ImmAssociateContext(main, nullptr);
    EXPECT_EQ(ImmGetContext(main), nullptr);
    // The form goes with its window.
    CANDIDATEFORM form{0, CFS_CANDIDATEPOS, {1, 1}, {}};
    ASSERT_TRUE(ImmSetCandidateWindow(ime, &form));
    DestroyWindow(child);
    HWND top = nullptr;
    RECT area{};
    EXPECT_FALSE(QxTestTextArea(&top, &area));
}
