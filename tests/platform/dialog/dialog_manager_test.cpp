// dialog_manager_test.cpp - dialogs from templates: dialog units from the dialog font,
// placement by the owner, the owner disabled, WM_INITDIALOG's focus, Tab and Shift+Tab order,
// arrows in a radio group, Enter and Esc, the default button following the focus, the focus
// coming back after a message box, WM_CLOSE, the item helpers, and controls that are gone.

#include "dialog_fixture.h"
#include "dialogs.h"

#include <algorithm>

namespace qxtest {
namespace {

using DialogManagerTest = DialogTest;

INT_PTR run(const char *name, HWND owner = nullptr) {
    return DialogBoxParamA(nullptr, name, owner, test_dialog_proc, 0);
}

TEST_F(DialogManagerTest, DialogUnitsComeFromTheDialogFontAndPlacementFromTheOwner) {
    HWND main = main_window();
    RECT client{}, file{}, rect_in_units{45, 15, 45 + 133, 15 + 12};
    POINT owner_origin{0, 0};
    ClientToScreen(main, &owner_origin);
    RECT window{};
    POINT client_origin{0, 0};
    DWORD ex = 0;
    bool owner_disabled = false;
    drive([&](HWND d) {
        GetClientRect(d, &client);
        GetWindowRect(d, &window);
        ClientToScreen(d, &client_origin);
        HWND f = GetDlgItem(d, IDC_FILE);
        GetWindowRect(f, &file);
        ScreenToClient(d, reinterpret_cast<POINT *>(&file.left));
        ScreenToClient(d, reinterpret_cast<POINT *>(&file.right));
        MapDialogRect(d, &rect_in_units);
        ex = static_cast<DWORD>(GetWindowLongA(d, GWL_EXSTYLE));
        owner_disabled = IsWindowEnabled(main) == FALSE;
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    EXPECT_EQ(run("Settings", main), IDCANCEL);
    // The system font's cells are 8 x 16: 197 x 113 units are 394 x 226 pixels.
    EXPECT_EQ(LOWORD(GetDialogBaseUnits()), 8);
    EXPECT_EQ(HIWORD(GetDialogBaseUnits()), 16);
    EXPECT_EQ(client.right, 394);
    EXPECT_EQ(client.bottom, 226);
    // The template's 60, 63 units place the client area in the owner's client area, the
    // frame around it.
    EXPECT_EQ(client_origin.x, owner_origin.x + 120);
    EXPECT_EQ(client_origin.y, owner_origin.y + 126);
    EXPECT_LT(window.left, client_origin.x);
    EXPECT_LT(window.top, client_origin.y);
    EXPECT_EQ(file.left, 90);
    EXPECT_EQ(file.top, 30);
    EXPECT_EQ(file.right, 90 + 266);
    EXPECT_EQ(file.bottom, 30 + 24);
    EXPECT_EQ(rect_in_units.left, 90);
    EXPECT_EQ(rect_in_units.bottom, 54);
    EXPECT_NE(ex & WS_EX_DLGMODALFRAME, 0u);
    EXPECT_TRUE(owner_disabled);
    EXPECT_TRUE(IsWindowEnabled(main));
}

TEST_F(DialogManagerTest, MissingTemplateGivesMinusOne) {
    EXPECT_EQ(run("NoSuchDialog"), -1);
}

TEST_F(DialogManagerTest, InitDialogTrueFocusesTheFirstTabStopAndSelectsItsText) {
    dialog_handler() = [](HWND d, UINT m, WPARAM, LPARAM, INT_PTR &r) {
        if (m != WM_INITDIALOG)
            return false;
        SetDlgItemTextA(d, IDC_FILE, "W2000.TXT");
        r = TRUE;
        return true;
    };
    int focus = 0;
    DWORD start = 99, end = 99;
    drive([&](HWND d) {
        focus = focused_id();
        SendDlgItemMessageA(d, IDC_FILE, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    run("Settings");
    EXPECT_EQ(focus, IDC_FILE);
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 9u);
}

TEST_F(DialogManagerTest, InitDialogFalseKeepsTheFocusItSet) {
    dialog_handler() = [](HWND d, UINT m, WPARAM, LPARAM, INT_PTR &r) {
        if (m != WM_INITDIALOG)
            return false;
        SetFocus(GetDlgItem(d, IDC_TIME));
        r = FALSE;
        return true;
    };
    int focus = 0;
    drive([&](HWND) {
        focus = focused_id();
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    run("Settings");
    EXPECT_EQ(focus, IDC_TIME);
}

// Only the checked radio button of a group is a tab stop, so Tab enters the group there.
void check_sequential() {
    dialog_handler() = [](HWND d, UINT m, WPARAM, LPARAM, INT_PTR &r) {
        if (m != WM_INITDIALOG)
            return false;
        CheckRadioButton(d, IDC_SEQUENTIAL, IDC_RANDOM, IDC_SEQUENTIAL);
        r = TRUE;
        return true;
    };
}

TEST_F(DialogManagerTest, TabAndShiftTabGoOverTheTabStopsInTemplateOrder) {
    check_sequential();
    std::vector<int> forward, backward;
    drive([&](HWND) {
        if (forward.size() < 8) {
            forward.push_back(focused_id());
            QxTestKeyPress(VK_TAB);
            return true;
        }
        if (backward.size() < 8) {
            backward.push_back(focused_id());
            QxTestKey(VK_SHIFT, TRUE);
            QxTestKeyPress(VK_TAB);
            QxTestKey(VK_SHIFT, FALSE);
            return true;
        }
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    run("Settings");
    const std::vector<int> order{IDC_FILE, IDC_SEQUENTIAL, IDC_START,  IDC_TIME,
                                 IDOK,     IDCANCEL,       IDC_BROWSE, IDC_FILE};
    EXPECT_EQ(forward, order);
    const std::vector<int> reverse{IDC_SEQUENTIAL, IDC_FILE, IDC_BROWSE, IDCANCEL,
                                   IDOK,           IDC_TIME, IDC_START,  IDC_SEQUENTIAL};
    EXPECT_EQ(backward, reverse);
}

TEST_F(DialogManagerTest, TabEntersARadioGroupAtItsCheckedButton) {
    check_sequential();
    int entered = 0;
    drive_steps({
        [](HWND d) {
            SendDlgItemMessageA(d, IDC_RANDOM, BM_CLICK, 0, 0);
            SetFocus(GetDlgItem(d, IDC_FILE));
            QxTestKeyPress(VK_TAB);
        },
        [&](HWND) {
            entered = focused_id();
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run("Settings");
    EXPECT_EQ(entered, IDC_RANDOM);
}

TEST_F(DialogManagerTest, ArrowsMoveWithinTheRadioGroupAndCheckAutoRadioButtons) {
    dialog_handler() = [](HWND d, UINT m, WPARAM, LPARAM, INT_PTR &r) {
        if (m != WM_INITDIALOG)
            return false;
        CheckRadioButton(d, IDC_SEQUENTIAL, IDC_RANDOM, IDC_SEQUENTIAL);
        SetFocus(GetDlgItem(d, IDC_SEQUENTIAL));
        r = FALSE;
        return true;
    };
    std::vector<std::string> seen;
    auto note = [&seen](HWND d) {
        seen.push_back(std::to_string(focused_id()) + ":" +
                       std::to_string(IsDlgButtonChecked(d, IDC_SEQUENTIAL)) +
                       std::to_string(IsDlgButtonChecked(d, IDC_RANDOM)));
    };
    drive_steps({
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_DOWN);
        },
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_DOWN); // wraps within the group
        },
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_UP);
        },
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_TAB); // leaves the group for the next tab stop
        },
        [&](HWND d) {
            note(d);
            QxTestPressButton(d, IDC_SEQUENTIAL); // a click checks too
        },
        [&](HWND d) {
            note(d);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run("Settings");
    const std::vector<std::string> expected{
        "1003:10", "1004:01", "1003:10", "1004:01", "2000:01", "1003:10",
    };
    EXPECT_EQ(seen, expected);
    const std::vector<Command> clicks{{IDC_RANDOM, BN_CLICKED},
                                      {IDC_SEQUENTIAL, BN_CLICKED},
                                      {IDC_RANDOM, BN_CLICKED},
                                      {IDC_SEQUENTIAL, BN_CLICKED}};
    std::vector<Command> radio;
    for (const Command &c : commands())
        if (c.id == IDC_SEQUENTIAL || c.id == IDC_RANDOM)
            radio.push_back(c);
    EXPECT_EQ(radio, clicks);
}

TEST_F(DialogManagerTest, EnterAndEscapeInADialogWithEditFields) {
    struct Case {
        int focus;
        UINT key;
        int command;
    };
    const Case cases[] = {
        {IDC_FILE, VK_RETURN, IDOK},         {IDC_START, VK_RETURN, IDOK},
        {IDC_TIME, VK_ESCAPE, IDCANCEL},     {IDCANCEL, VK_RETURN, IDCANCEL},
        {IDC_BROWSE, VK_RETURN, IDC_BROWSE},
    };
    for (const Case &c : cases) {
        commands().clear();
        dialog_handler() = [](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR &) {
            if (m == WM_COMMAND && LOWORD(w) == IDC_BROWSE)
                EndDialog(d, IDC_BROWSE);
            return false;
        };
        drive([&c](HWND d) {
            SetFocus(GetDlgItem(d, c.focus));
            QxTestKeyPress(c.key);
            return false;
        });
        EXPECT_EQ(run("Settings"), c.command) << c.focus;
        const Command pressed{c.command, BN_CLICKED};
        EXPECT_NE(std::find(commands().begin(), commands().end(), pressed), commands().end());
    }
}

TEST_F(DialogManagerTest, TheDefaultButtonLookFollowsTheFocus) {
    std::string with_cancel, with_edit;
    drive_steps({
        [&](HWND d) {
            SetFocus(GetDlgItem(d, IDCANCEL));
            with_cancel = read_dialog(d);
            SetFocus(GetDlgItem(d, IDC_FILE));
            with_edit = read_dialog(d);
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    run("Settings");
    EXPECT_NE(with_cancel.find("2\tBUTTON\t離開(Esc)\tfocus,default"), std::string::npos)
        << with_cancel;
    EXPECT_NE(with_cancel.find("1\tBUTTON\t開始(Enter)\t\n"), std::string::npos) << with_cancel;
    EXPECT_NE(with_edit.find("1\tBUTTON\t開始(Enter)\tdefault"), std::string::npos) << with_edit;
}

TEST_F(DialogManagerTest, FocusComesBackAfterAMessageBox) {
    dialog_handler() = [](HWND d, UINT m, WPARAM w, LPARAM, INT_PTR &r) {
        if (m == WM_COMMAND && LOWORD(w) == IDOK) {
            MessageBoxA(d, "cannot open", "Settings", MB_OK | MB_ICONEXCLAMATION);
            r = TRUE; // the dialog stays open
            return true;
        }
        return false;
    };
    int focus_after = 0;
    bool box_seen = false;
    drive_steps({
        [](HWND d) {
            SetFocus(GetDlgItem(d, IDC_START));
            QxTestKeyPress(VK_RETURN);
        },
        [&](HWND box) {
            box_seen = QxTestFindDialog("Settings") == box;
            QxTestKeyPress(VK_RETURN);
        },
        [&](HWND) {
            focus_after = focused_id();
            QxTestKeyPress(VK_ESCAPE);
        },
    });
    EXPECT_EQ(run("Settings"), IDCANCEL);
    EXPECT_TRUE(box_seen);
    EXPECT_EQ(focus_after, IDC_START);
}

TEST_F(DialogManagerTest, CloseRequestIsCancel) {
    drive([](HWND d) {
        PostMessageA(d, WM_CLOSE, 0, 0);
        return false;
    });
    EXPECT_EQ(run("Settings"), IDCANCEL);
}

TEST_F(DialogManagerTest, MoveWindowMovesTheDialogAndItsControls) {
    dialog_handler() = [](HWND d, UINT m, WPARAM, LPARAM, INT_PTR &r) {
        if (m != WM_INITDIALOG)
            return false;
        MoveWindow(d, 30, 40, 300, 200, TRUE);
        MoveWindow(GetDlgItem(d, IDOK), 10, 150, 80, 24, TRUE);
        r = TRUE;
        return true;
    };
    RECT dialog{}, ok{};
    drive([&](HWND d) {
        GetWindowRect(d, &dialog);
        GetWindowRect(GetDlgItem(d, IDOK), &ok);
        ScreenToClient(d, reinterpret_cast<POINT *>(&ok.left));
        QxTestPressButton(d, IDOK);
        return false;
    });
    EXPECT_EQ(run("Settings"), IDOK);
    EXPECT_EQ(dialog.left, 30);
    EXPECT_EQ(dialog.top, 40);
    EXPECT_EQ(dialog.right - dialog.left, 300);
    EXPECT_EQ(ok.left, 10);
    EXPECT_EQ(ok.top, 150);
}

TEST_F(DialogManagerTest, DialogItemNumbers) {
    struct Case {
        const char *text;
        BOOL is_signed;
        UINT value;
        BOOL translated;
    };
    const Case cases[] = {
        {"250", FALSE, 250, TRUE},
        {"  12 ", FALSE, 12, TRUE},
        {"", FALSE, 0, FALSE},
        {"12a", FALSE, 0, FALSE},
        {"-5", TRUE, static_cast<UINT>(-5), TRUE},
        {"-5", FALSE, 0, FALSE},
        {"4294967295", FALSE, 4294967295u, TRUE},
        {"4294967296", FALSE, 0, FALSE},
    };
    std::vector<std::string> failures;
    drive([&](HWND d) {
        for (const Case &c : cases) {
            SetDlgItemTextA(d, IDC_TIME, c.text);
            BOOL ok = 2;
            const UINT v = GetDlgItemInt(d, IDC_TIME, &ok, c.is_signed);
            if (v != c.value || ok != c.translated)
                failures.push_back(c.text);
        }
        SetDlgItemInt(d, IDC_TIME, 70000, FALSE);
        if (item_text(d, IDC_TIME) != "70000")
            failures.push_back("SetDlgItemInt");
        QxTestKeyPress(VK_ESCAPE);
        return false;
    });
    run("Settings");
    EXPECT_TRUE(failures.empty()) << failures.front();
}

// A control's procedure called on the handle of a control already destroyed (through a
// procedure kept from before, as a subclass would) keeps nothing: what was set is not there
// to read back.
TEST_F(DialogManagerTest, AMessageToADestroyedControlDoesNothing) {
    struct Case {
        const char *control;
        DWORD style;
        UINT set;
        WPARAM set_w;
        LPARAM set_l;
        UINT get;
    };
    const Case cases[] = {
        {"ListBox", 0, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"), LB_GETCOUNT},
        {"Edit", 0, EM_LIMITTEXT, 5, 0, EM_GETLIMITTEXT},
        {"Button", BS_PUSHBUTTON, BM_SETSTATE, TRUE, 0, BM_GETSTATE},
        {"ScrollBar", SBS_VERT, SBM_SETRANGE, 0, 10, SBM_GETRANGE},
        {"Static", 0, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(SYSTEM_FIXED_FONT)), 0,
         WM_GETFONT},
    };
    for (const Case &c : cases) {
        HWND control = CreateWindowExA(0, c.control, "", WS_CHILD | c.style, 0, 0, 80, 40,
                                       main_window(), nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr) << c.control;
        const auto proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(control, GWLP_WNDPROC));
        DestroyWindow(control);
        CallWindowProcA(proc, control, c.set, c.set_w, c.set_l);
        int range_max = 0;
        const LRESULT got =
            CallWindowProcA(proc, control, c.get, 0, reinterpret_cast<LPARAM>(&range_max));
        EXPECT_EQ(got, 0) << c.control;
        EXPECT_EQ(range_max, 0) << c.control;
    }
}

} // namespace
} // namespace qxtest
