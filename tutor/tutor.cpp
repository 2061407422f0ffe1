/*
 * tutor.cpp - the lesson menu: the main window over the background picture, the invisible
 * entry buttons, the item list, and starting the chosen lesson until it hands back.
 */
#include "tutor.h"
#include "course_menu.h"
#include "hand_back.h"
#include "lesson_font.h"
#include "qxshare.h"

#include <cstdio>
#include <cstring>

#define ID_LIST 100    // the list window's identifier; entry buttons are 0 .. N - 1
#define LINE_HEIGHT 20 // one line of the list
#define TIMER_WATCH 1  // looks whether the started program has ended

static char szLessonTail[16]; // " /M:" and the low 16 bits of the main window, unsigned
static HWND hMain;            // the main window
static HWND hList;            // the list window
static HFONT hTextFont;       // title and item labels
static HBITMAP hBackBuffer;   // the main window's picture, composed off-screen
static int cxBack, cyBack;    // its size
static UINT uSelected;        // the selected entry
static RECT rcTitle;          // where the selected entry's title is drawn

static UINT uShownGroup;  // the list's group offset, 0 for none
static UINT uItemCount;   // the items of that group
static UINT uHighlighted; // the highlighted line; none when at or past uItemCount
static int cxList;        // the list window's width
static HANDLE hStarted;   // the program last started from the menu, until it has ended
static BOOL bCourseShown; // the list shows the course's steps, not the menu file's items
static POINT ptResting;   // where the pointer was when the menu was last shown
static BOOL bResting;     // the pointer has not moved since

static const BYTE *LockMenu(UINT *size) {
    *size = static_cast<UINT>(GlobalSize(hMenuFile));
    return static_cast<const BYTE *>(GlobalLock(hMenuFile));
}

static UINT EntryGroup(UINT entry) {
    UINT size;
    const BYTE *file = LockMenu(&size);
    const UINT group = file != nullptr ? MenuGroup(file, size, entry) : 0;
    GlobalUnlock(hMenuFile);
    return group;
}

static BOOL CreateMenuWindows(HWND window, HINSTANCE instance) {
    UINT size;
    const BYTE *file = LockMenu(&size);
    if (file == nullptr)
        return FALSE;
    const UINT count = MenuEntryCount(file, size);
    RECT box;
    MenuListBox(file, size, &box);
    MenuTitleBox(file, size, &rcTitle);
    hList = CreateWindowExA(0, "ItemControl", nullptr, WS_CHILD | WS_VISIBLE, box.left, box.top,
                            box.right - box.left, box.bottom - box.top, window,
                            reinterpret_cast<HMENU>(ID_LIST), instance, nullptr);
    uSelected = 0;
    PostMessageA(hList, WM_COMMAND, MenuGroup(file, size, 0), 0);
    for (UINT i = 0; i < count; ++i) {
        MenuEntryBox(file, size, i, &box);
        CreateWindowExA(0, "MenuControl", nullptr, WS_CHILD | WS_VISIBLE, box.left, box.top,
                        box.right - box.left, box.bottom - box.top, window,
                        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(i)), instance, nullptr);
    }
    GlobalUnlock(hMenuFile);
    return hList != nullptr;
}

static void SelectEntry(HWND window, UINT entry, LPARAM start) {
    if (entry != uSelected) {
        uSelected = entry;
        PostMessageA(hList, WM_COMMAND, EntryGroup(entry), 0);
        InvalidateRect(window, &rcTitle, TRUE);
    }
    if (start != 0)
        PostMessageA(hList, WM_KEYDOWN, VK_RETURN, 0);
}

// Whether a group lists the lessons that teach characters (split among them): the entry that
// says what is due today.
static BOOL ListsLessons(const BYTE *file, UINT size, UINT group) {
    for (UINT k = 0; k < GroupItemCount(file, size, group); ++k) {
        LPCSTR label;
        LPCSTR command;
        if (GroupItem(file, size, group, k, &label, &command) && std::strcmp(command, "split") == 0)
            return TRUE;
    }
    return FALSE;
}

// The day's reviews at the right end of the title line.
static void PaintReviewDue(HDC dc) {
    const LPCSTR line = ReviewDueLine();
    SIZE extent{};
    GetTextExtentPointA(dc, line, static_cast<int>(std::strlen(line)), &extent);
    TextOutA(dc, rcTitle.right - extent.cx, rcTitle.top, line, static_cast<int>(std::strlen(line)));
}

// The title while the course is listed: a new learner on the first step is told how the course
// goes; otherwise the highlighted step says what it teaches.
static LPCSTR CourseTitle(void) {
    const LPCSTR intro = CourseIntro();
    if (intro != nullptr && uHighlighted == CourseNextStep())
        return intro;
    return CourseStepPurpose(uHighlighted);
}

static void PaintMain(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    const HDC memory = CreateCompatibleDC(dc);
    const HGDIOBJ oldBitmap = SelectObject(memory, hBackBuffer);
    DrawDat(memory, hDrawPicture, nullptr);
    SetBkMode(memory, TRANSPARENT);
    SetTextColor(memory, RGB(255, 0, 0));
    const HGDIOBJ oldFont = SelectObject(memory, hTextFont);
    UINT size;
    if (const BYTE *file = LockMenu(&size)) {
        const LPCSTR title =
            bCourseShown ? CourseTitle() : GroupTitle(file, size, MenuGroup(file, size, uSelected));
        TextOutA(memory, rcTitle.left, rcTitle.top, title, static_cast<int>(std::strlen(title)));
        if (ListsLessons(file, size, MenuGroup(file, size, uSelected)))
            PaintReviewDue(memory);
        GlobalUnlock(hMenuFile);
    }
    SelectObject(memory, oldFont);
    BitBlt(dc, 0, 0, cxBack, cyBack, memory, 0, 0, SRCCOPY);
    SelectObject(memory, oldBitmap);
    DeleteDC(memory);
    EndPaint(window, &ps);
}

// Starts a lesson or the help, hidden behind which the menu waits. The program hands back by
// showing the menu; one that ends without (killed, crashed, or one that never hands back) is
// seen to end by the watch timer, which shows the menu again as a hand-back would.
static BOOL StartProgram(LPSTR command) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION started{};
    if (!CreateProcessA(nullptr, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &started))
        return FALSE;
    CloseHandle(started.hThread);
    if (hStarted != nullptr)
        CloseHandle(hStarted);
    hStarted = started.hProcess;
    SetTimer(hMain, TIMER_WATCH, 250, nullptr);
    return TRUE;
}

static void WatchStarted(HWND window) {
    if (hStarted == nullptr || WaitForSingleObject(hStarted, 0) == WAIT_TIMEOUT)
        return;
    KillTimer(window, TIMER_WATCH);
    CloseHandle(hStarted);
    hStarted = nullptr;
    // A program that removed the package (the removal item runs setup /u) took the menu's
    // pictures with it: the menu ends quietly rather than paint from files that are gone.
    const HFILE picture = _lopen(szDrawFile, OF_READ);
    if (picture == HFILE_ERROR) {
        DestroyWindow(window);
        return;
    }
    _lclose(picture);
    if (!IsWindowVisible(window)) {
        ShowWindow(window, SW_SHOW);
        SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
}

static void StartHelp(HWND window) {
    if (szHelpCommand[0] == '\0' && !bHelpTooLong) {
        MessageBoxA(window, "INI檔中未定義說明指令！", TUTOR_TITLE, MB_OK);
        return;
    }
    if (!bHelpTooLong && StartProgram(szHelpCommand))
        ShowWindow(window, SW_HIDE);
    else
        MessageBeep(MB_OK);
}

static void RefreshCourseList(HWND window);

static LRESULT CALLBACK MainWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        hMain = window;
        std::snprintf(szLessonTail, sizeof szLessonTail, "%s", MenuLessonTail(window).c_str());
        hTextFont = CreateLessonFont(nullptr, 16); // the system font's own face, 8 x 16
        if (!LoadMenuConfig())
            return -1; // the window is destroyed, and its destruction ends the program
        // Never start a help command cut short: F1 beeps instead.
        bHelpTooLong = !AppendHelpTail(szHelpCommand, sizeof szHelpCommand, window);
        RefreshReviewDue();
        const auto *create = reinterpret_cast<const CREATESTRUCTA *>(lParam);
        return CreateMenuWindows(window, create->hInstance) ? 0 : -1;
    }
    case WM_SIZE: {
        if (hBackBuffer != nullptr)
            DeleteObject(hBackBuffer);
        cxBack = LOWORD(lParam);
        cyBack = HIWORD(lParam);
        const HDC dc = GetDC(window);
        hBackBuffer = CreateCompatibleBitmap(dc, cxBack, cyBack);
        ReleaseDC(window, dc);
        return 0;
    }
    case WM_PAINT:
        if (hBackBuffer == nullptr)
            break;
        PaintMain(window);
        return 0;
    case WM_COMMAND: // select message: wParam the entry, lParam the start flag
        SelectEntry(window, static_cast<UINT>(wParam), lParam);
        return 0;
    case WM_SHOWWINDOW: // shown again after a lesson: the learner's standing and what is due
        if (wParam) {
            bResting = GetCursorPos(&ptResting);
            if (HasCourse())
                RefreshCourseList(window);
            RefreshReviewDue();
            InvalidateRect(window, &rcTitle, TRUE);
        }
        break;
    case WM_TIMER:
        if (wParam == TIMER_WATCH)
            WatchStarted(window);
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
        case VK_UP:
        case VK_DOWN:
            PostMessageA(hList, WM_KEYDOWN, wParam, 0);
            break;
        case VK_LEFT:
            if (uSelected > 0)
                PostMessageA(window, WM_COMMAND, uSelected - 1, 0);
            break;
        case VK_RIGHT: {
            UINT size;
            const BYTE *file = LockMenu(&size);
            if (file != nullptr && uSelected + 1 < MenuEntryCount(file, size))
                PostMessageA(window, WM_COMMAND, uSelected + 1, 0);
            GlobalUnlock(hMenuFile);
            break;
        }
        case VK_F1:
            StartHelp(window);
            break;
        case VK_F4:
            PostMessageA(window, WM_CLOSE, 0, 0);
            break;
        }
        return 0;
    case WM_CLOSE:
        if (MessageBoxA(window, "確定要離開嗎？", TUTOR_TITLE, MB_OKCANCEL | MB_ICONQUESTION) ==
            IDOK)
            DestroyWindow(window);
        return 0;
    case WM_DESTROY:
        KillTimer(window, TIMER_WATCH);
        if (hStarted != nullptr)
            CloseHandle(hStarted);
        hStarted = nullptr;
        DeleteLessonFonts({&hTextFont});
        if (hBackBuffer != nullptr)
            DeleteObject(hBackBuffer);
        hBackBuffer = nullptr;
        FreeMenuConfig();
        hMain = hList = nullptr;
        uShownGroup = uItemCount = uHighlighted = 0;
        bCourseShown = FALSE;
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Keys and clicks belong to the main window: a child given the focus hands it straight back.
static void ReturnFocus(HWND window, WPARAM previous) {
    const auto had = reinterpret_cast<HWND>(previous);
    SetFocus(had != nullptr && had != window ? had : GetParent(window));
}

static LRESULT CALLBACK MenuWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONUP:
        PostMessageA(GetParent(window), WM_COMMAND, GetDlgCtrlID(window), 0);
        return 0;
    case WM_SETFOCUS:
        ReturnFocus(window, wParam);
        return 0;
    case WM_PAINT: { // nothing: the button drawn in the background picture shows through
        PAINTSTRUCT ps;
        BeginPaint(window, &ps);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Inverts the inside of a line; the black frame of the default pen stays as it was.
static void InvertLine(HDC dc, UINT line) {
    if (line < uItemCount)
        Rectangle(dc, 0, static_cast<int>(line) * LINE_HEIGHT, cxList,
                  static_cast<int>(line + 1) * LINE_HEIGHT);
}

static void MoveHighlight(HWND window, UINT line) {
    if (bCourseShown && line != uHighlighted) // the title names the highlighted step
        InvalidateRect(hMain, &rcTitle, TRUE);
    const HDC dc = GetDC(window);
    const int oldMode = SetROP2(dc, R2_XORPEN);
    InvertLine(dc, uHighlighted);
    uHighlighted = line;
    InvertLine(dc, uHighlighted);
    SetROP2(dc, oldMode);
    ReleaseDC(window, dc);
}

// Item k of the shown list: a course step, or an item of the menu file's group.
static BOOL ShownItem(const BYTE *file, UINT size, UINT k, LPCSTR *label, LPCSTR *command) {
    if (bCourseShown)
        return CourseStep(k, label, command);
    return file != nullptr && GroupItem(file, size, uShownGroup, k, label, command);
}

// Up and Down from beyond the last item (where the pointer left the highlight) come back to the
// last item: a key never highlights an empty row.
static void StepHighlight(HWND window, BOOL down) {
    if (uItemCount == 0)
        return;
    if (uHighlighted >= uItemCount)
        MoveHighlight(window, uItemCount - 1);
    else if (!down && uHighlighted > 0)
        MoveHighlight(window, uHighlighted - 1);
    else if (down && uHighlighted + 1 < uItemCount)
        MoveHighlight(window, uHighlighted + 1);
}

// The highlight follows the pointer once it moves: a menu shown under a pointer at rest hears
// of that pointer too, and would give the learner's line away to whatever lies under it.
static void FollowPointer(HWND window, LPARAM lParam) {
    const DWORD at = GetMessagePos();
    if (bResting && static_cast<short>(LOWORD(at)) == ptResting.x &&
        static_cast<short>(HIWORD(at)) == ptResting.y)
        return;
    bResting = FALSE;
    const int y = static_cast<short>(HIWORD(lParam));
    const UINT line = y > 0 ? static_cast<UINT>(y / LINE_HEIGHT) : 0;
    if (line != uHighlighted)
        MoveHighlight(window, line);
}

static void ShowGroup(HWND window, UINT group) {
    if (group == uShownGroup)
        return;
    uShownGroup = group;
    uHighlighted = 0;
    UINT size;
    const BYTE *file = LockMenu(&size);
    bCourseShown = HasCourse() && group != 0 && file != nullptr &&
                   group == MenuGroup(file, size, COURSE_ENTRY);
    uItemCount = file != nullptr ? GroupItemCount(file, size, group) : 0;
    GlobalUnlock(hMenuFile);
    if (bCourseShown) { // the course opens on the learner's next step
        uItemCount = CourseStepCount();
        uHighlighted = CourseNextStep();
        InvalidateRect(hMain, &rcTitle, TRUE); // whose title the course gives
    } else if (uItemCount <= 1) {
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0); // a single item starts at once
    }
    // Hiding and showing repaints the background under the list, then the list.
    ShowWindow(window, SW_HIDE);
    ShowWindow(window, SW_SHOW);
}

// Reads the learner's standing again: the steps' lines change, the highlight stays where the
// learner left it; the title loses the new learner's line once a lesson has been recorded.
static void RefreshCourseList(HWND window) {
    RefreshCourseMenu();
    InvalidateRect(window, &rcTitle, TRUE);
    if (bCourseShown && hList != nullptr)
        InvalidateRect(hList, nullptr, TRUE);
}

static void PaintList(HWND window) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    UINT size;
    const BYTE *file = LockMenu(&size);
    if (file != nullptr && uShownGroup != 0) {
        const HGDIOBJ oldFont = SelectObject(dc, hTextFont);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(0, 0, 128));
        for (UINT k = 0; k < uItemCount; ++k) {
            LPCSTR label;
            LPCSTR command;
            if (ShownItem(file, size, k, &label, &command))
                TextOutA(dc, 0, static_cast<int>(k) * LINE_HEIGHT, label,
                         static_cast<int>(std::strlen(label)));
        }
        SelectObject(dc, oldFont);
        const int oldMode = SetROP2(dc, R2_XORPEN);
        InvertLine(dc, uHighlighted);
        SetROP2(dc, oldMode);
    }
    GlobalUnlock(hMenuFile);
    EndPaint(window, &ps);
}

static void StartItem(void) {
    char command[TUTOR_BUFFER];
    UINT size;
    const BYTE *file = LockMenu(&size);
    LPCSTR label;
    LPCSTR item;
    const BOOL found =
        uHighlighted < uItemCount && ShownItem(file, size, uHighlighted, &label, &item);
    const int length =
        found ? std::snprintf(command, sizeof command, "%s%s", item, szLessonTail) : -1;
    GlobalUnlock(hMenuFile);
    if (!found)
        return;
    if (length < 0 || static_cast<size_t>(length) >= sizeof command) {
        MessageBeep(MB_OK); // never start a command cut short
        return;
    }
    const HDC dc = GetDC(hMain);
    DrawDat(dc, hWaitPicture, nullptr);
    ReleaseDC(hMain, dc);
    if (StartProgram(command)) {
        ShowWindow(hMain, SW_HIDE);
    } else {
        MessageBeep(MB_OK);
        InvalidateRect(hList, nullptr, FALSE); // its labels lie under the wait picture too
    }
    InvalidateRect(hMain, nullptr, FALSE);
}

static LRESULT CALLBACK ItemWndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE:
        cxList = LOWORD(lParam);
        return 0;
    case WM_COMMAND: // show-group message: wParam the group offset
        ShowGroup(window, static_cast<UINT>(wParam));
        return 0;
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_RETURN:
            StartItem();
            break;
        case VK_UP:
        case VK_DOWN:
            StepHighlight(window, wParam == VK_DOWN);
            break;
        }
        return 0;
    case WM_MOUSEMOVE:
        FollowPointer(window, lParam);
        return 0;
    case WM_LBUTTONUP:
        PostMessageA(window, WM_KEYDOWN, VK_RETURN, 0);
        return 0;
    case WM_SETFOCUS:
        ReturnFocus(window, wParam);
        return 0;
    case WM_PAINT:
        PaintList(window);
        return 0;
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

BOOL RegisterTutorClasses(HINSTANCE instance) {
    // Buttons drawn in the picture: the pointer over them is a pointing hand.
    HCURSOR hand = LoadCursorA(instance, "IDC_HAND");
    if (hand == nullptr)
        hand = LoadCursorA(nullptr, IDC_HAND);
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "ICON");
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    wc.lpfnWndProc = MainWndProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = TUTOR_TITLE;
    if (!RegisterClassA(&wc))
        return FALSE;
    wc.lpfnWndProc = MenuWndProc;
    wc.hCursor = hand;
    wc.lpszClassName = "MenuControl";
    if (!RegisterClassA(&wc))
        return FALSE;
    wc.lpfnWndProc = ItemWndProc;
    wc.lpszClassName = "ItemControl";
    return RegisterClassA(&wc) != 0;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    if (!RegisterTutorClasses(instance))
        return 0;
    if (CreateMainWindow(TUTOR_TITLE, TUTOR_TITLE, showCommand) == nullptr)
        return 1; // creation refused: the messages have been shown, and the caller is told
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}
