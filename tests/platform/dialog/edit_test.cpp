// edit_test.cpp - single-line edit fields: EN_KILLFOCUS and EN_CHANGE timing, right-aligned
// text that scrolls to keep the caret in view, Big5 editing that never leaves half a
// character, the text limit, the caret keys and selection (Ctrl+A too), and a field without
// auto-scroll that stops at its width.

#include "dialog_fixture.h"
#include "dialogs.h"

namespace qxtest {
namespace {

using EditTest = DialogTest;

// Big5 of 一, 二, 三.
const std::string one = "\xa4\x40", two = "\xa4\x47", three = "\xa4\x54";

INT_PTR run_settings() {
    return DialogBoxParamA(nullptr, "Settings", nullptr, test_dialog_proc, 0);
}

DWORD selection(HWND d, int id) {
    return static_cast<DWORD>(SendDlgItemMessageA(d, id, EM_GETSEL, 0, 0));
}

TEST_F(EditTest, KillFocusComesWhenTheFocusLeavesBeforeTheNextControlActs) {
    bool modified_at_kill = false;
    dialog_handler() = [&](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR &) {
        if (m == WM_COMMAND && LOWORD(w) == IDC_FILE && HIWORD(w) == EN_KILLFOCUS)
            modified_at_kill = SendDlgItemMessageA(d, IDC_FILE, EM_GETMODIFY, 0, 0) != 0;
        return false;
    };
    drive_steps({
        [](HWND d) {
            commands().clear();
            QxTestTypeInto(d, IDC_FILE, "ab");
        },
        [](HWND d) { QxTestPressButton(d, IDOK); },
    });
    EXPECT_EQ(run_settings(), IDOK);
    const std::vector<Command> expected{
        {IDC_FILE, EN_UPDATE}, {IDC_FILE, EN_CHANGE},    {IDC_FILE, EN_UPDATE},
        {IDC_FILE, EN_CHANGE}, {IDC_FILE, EN_KILLFOCUS}, {IDOK, BN_CLICKED},
    };
    EXPECT_EQ(commands(), expected);
    EXPECT_TRUE(modified_at_kill);
}

TEST_F(EditTest, EnterInAFieldKeepsTheFocusSoNoKillFocusComesFirst) {
    drive_steps({
        [](HWND d) {
            SetFocus(GetDlgItem(d, IDC_START));
            commands().clear();
            QxTestKeyPress(VK_RETURN);
        },
    });
    EXPECT_EQ(run_settings(), IDOK);
    ASSERT_FALSE(commands().empty());
    EXPECT_EQ(commands().front(), (Command{IDOK, BN_CLICKED}));
}

TEST_F(EditTest, SettingTheTextNotifiesAChangeButIsNoEdit) {
    drive([](HWND d) {
        commands().clear();
        SetDlgItemTextA(d, IDC_FILE, "W2000.TXT");
        EXPECT_EQ(SendDlgItemMessageA(d, IDC_FILE, EM_GETMODIFY, 0, 0), FALSE);
        EXPECT_EQ(item_text(d, IDC_FILE), "W2000.TXT");
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    run_settings();
    EXPECT_EQ(commands().front(), (Command{IDC_FILE, EN_UPDATE}));
    EXPECT_EQ(commands()[1], (Command{IDC_FILE, EN_CHANGE}));
}

TEST_F(EditTest, RightAlignedFieldScrollsToKeepTheCaretInView) {
    struct Seen {
        int first_x, end_x;
    };
    std::vector<Seen> seen;
    RECT client{};
    auto note = [&seen](HWND d) {
        HWND e = GetDlgItem(d, IDC_START);
        const int len = GetWindowTextLengthA(e);
        seen.push_back({static_cast<short>(LOWORD(SendMessageA(e, EM_POSFROMCHAR, 0, 0))),
                        static_cast<short>(
                            LOWORD(SendMessageA(e, EM_POSFROMCHAR, static_cast<WPARAM>(len), 0)))});
    };
    drive_steps({
        [&](HWND d) {
            GetClientRect(GetDlgItem(d, IDC_START), &client);
            QxTestTypeInto(d, IDC_START, "12");
        },
        [&](HWND d) {
            note(d); // short: flush right
            QxTestTypeInto(d, IDC_START, "345678901234");
        },
        [&](HWND d) {
            note(d); // longer than the field: the end stays in view, the start scrolls out
            QxTestKeyPress(VK_HOME);
        },
        [&](HWND d) {
            note(d); // Home: the start comes back
            QxTestKeyPress(VK_END);
        },
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    ASSERT_EQ(seen.size(), 4u);
    const int inner_left = 3, inner_right = client.right - 3; // edge and margin
    EXPECT_EQ(seen[0].end_x, inner_right - 1);                // the caret's column after the text
    EXPECT_EQ(seen[0].first_x, inner_right - 17);
    EXPECT_LT(seen[1].first_x, inner_left);
    EXPECT_LE(seen[1].end_x, inner_right);
    EXPECT_GT(seen[1].end_x, inner_right - 8);
    EXPECT_EQ(seen[2].first_x, inner_left);
    EXPECT_EQ(seen[3].first_x, seen[1].first_x);
}

TEST_F(EditTest, Big5EditingNeverLeavesHalfACharacter) {
    std::vector<std::string> texts;
    std::vector<DWORD> selections;
    drive_steps({
        [](HWND d) { QxTestTypeInto(d, IDC_FILE, "一二三"); },
        [&](HWND d) {
            texts.push_back(item_text(d, IDC_FILE));
            QxTestKeyPress(VK_LEFT); // over 三, not into it
        },
        [&](HWND d) {
            selections.push_back(selection(d, IDC_FILE));
            QxTestKeyPress(VK_BACK); // removes 二 whole
        },
        [&](HWND d) {
            texts.push_back(item_text(d, IDC_FILE));
            QxTestKey(VK_SHIFT, TRUE);
            QxTestKeyPress(VK_RIGHT); // selects 三 whole
            QxTestKey(VK_SHIFT, FALSE);
        },
        [&](HWND d) {
            selections.push_back(selection(d, IDC_FILE));
            QxTestKeyPress(VK_DELETE);
        },
        [&](HWND d) {
            texts.push_back(item_text(d, IDC_FILE));
            // A selection asked for inside a character snaps to its start.
            SendDlgItemMessageA(d, IDC_FILE, EM_SETSEL, 1, 1);
            selections.push_back(selection(d, IDC_FILE));
            // A lead byte whose trail byte is not one is dropped, the byte kept.
            SendDlgItemMessageA(d, IDC_FILE, EM_SETSEL, 2, 2);
            SendMessageA(GetDlgItem(d, IDC_FILE), WM_CHAR, 0xA4, 0);
            SendMessageA(GetDlgItem(d, IDC_FILE), WM_CHAR, '1', 0);
            texts.push_back(item_text(d, IDC_FILE));
            // The limit takes whole characters only: 5 bytes hold two, not two and a half.
            SetDlgItemTextA(d, IDC_FILE, "");
            SendDlgItemMessageA(d, IDC_FILE, EM_LIMITTEXT, 5, 0);
            QxTestTypeInto(d, IDC_FILE, "一二三");
        },
        [&](HWND d) {
            texts.push_back(item_text(d, IDC_FILE));
            QxTestTypeInto(d, IDC_FILE, "a");
        },
        [&](HWND d) {
            texts.push_back(item_text(d, IDC_FILE));
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    const std::vector<std::string> expected_texts{
        one + two + three, one + three, one, one + "1", one + two, one + two + "a",
    };
    EXPECT_EQ(texts, expected_texts);
    const std::vector<DWORD> expected_selections{MAKELONG(4, 4), MAKELONG(2, 4), MAKELONG(0, 0)};
    EXPECT_EQ(selections, expected_selections);
}

TEST_F(EditTest, ShiftHomeSelectsAndTypingReplacesTheSelection) {
    std::string text;
    drive_steps({
        [](HWND d) { QxTestTypeInto(d, IDC_FILE, "abc.txt"); },
        [](HWND) {
            QxTestKeyPress(VK_LEFT);
            QxTestKeyPress(VK_LEFT);
            QxTestKeyPress(VK_LEFT);
            QxTestKeyPress(VK_LEFT);
            QxTestKey(VK_SHIFT, TRUE);
            QxTestKeyPress(VK_HOME);
            QxTestKey(VK_SHIFT, FALSE);
        },
        [](HWND d) { QxTestTypeInto(d, IDC_FILE, "W2000"); },
        [&](HWND d) {
            text = item_text(d, IDC_FILE);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    EXPECT_EQ(text, "W2000.txt");
}

TEST_F(EditTest, CtrlASelectsTheWholeTextAndTypingReplacesIt) {
    DWORD selected = 0;
    std::string text;
    drive_steps({
        [](HWND d) { QxTestTypeInto(d, IDC_FILE, "ab二.txt"); },
        [](HWND) {
            QxTestKeyPress(VK_LEFT);
            QxTestKey(VK_CONTROL, TRUE);
            QxTestKeyPress('A');
            QxTestKey(VK_CONTROL, FALSE);
        },
        [&](HWND d) {
            selected = selection(d, IDC_FILE);
            QxTestTypeInto(d, IDC_FILE, "W2000");
        },
        [&](HWND d) {
            text = item_text(d, IDC_FILE);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    EXPECT_EQ(LOWORD(selected), 0);
    EXPECT_EQ(HIWORD(selected), 8); // bytes: a, b, the two of 二, and .txt
    EXPECT_EQ(text, "W2000");
}

TEST_F(EditTest, DraggingTheMouseSelectsWholeCharacters) {
    DWORD sel = 0;
    drive_steps({
        [](HWND d) { QxTestTypeInto(d, IDC_FILE, "ab一c"); },
        [](HWND d) {
            // From the left of 'b' to the middle of 一's right half, in the dialog's client
            // coordinates: the field starts at x 90, its text 3 pixels in.
            HWND e = GetDlgItem(d, IDC_FILE);
            RECT r{};
            GetWindowRect(e, &r);
            POINT from{r.left + 3 + 8, r.top + 10}, to{r.left + 3 + 16 + 14, r.top + 10};
            ScreenToClient(d, &from);
            ScreenToClient(d, &to);
            QxTestMouseMove(d, from.x, from.y);
            QxTestMouseButton(d, from.x, from.y, 0, TRUE);
            QxTestMouseMove(d, to.x, to.y);
            QxTestMouseButton(d, to.x, to.y, 0, FALSE);
        },
        [&](HWND d) {
            sel = selection(d, IDC_FILE);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    EXPECT_EQ(sel, static_cast<DWORD>(MAKELONG(1, 4)));
}

TEST_F(EditTest, AFieldWithoutAutoScrollStopsAtItsWidth) {
    std::string text;
    bool max_text = false;
    dialog_handler() = [&](HWND, UINT m, WPARAM w, LPARAM, INT_PTR &) {
        if (m == WM_COMMAND && LOWORD(w) == IDC_TIME && HIWORD(w) == EN_MAXTEXT)
            max_text = true;
        return false;
    };
    drive_steps({
        [](HWND d) { QxTestTypeInto(d, IDC_TIME, "12345678901234567890"); },
        [&](HWND d) {
            text = item_text(d, IDC_TIME);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run_settings();
    // 37 units are 74 pixels; the edge and margins leave 68, eight cells of 8.
    EXPECT_EQ(text, "12345678");
    EXPECT_TRUE(max_text);
}

} // namespace
} // namespace qxtest
