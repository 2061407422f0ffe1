/*
 * drill.cpp - the speed drill: the main window, its practice run and the hand-back.
 */

#include <windows.h>

#include <imm.h>

#include "drill.h"
#include "drill_config.h"
#include "drill_files.h"
#include "drill_grid.h"
#include "drill_history.h"
#include "drill_run.h"
#include "drill_screen.h"
#include "drill_setup.h"

#include "course_standing.h"
#include "character_numbering.h"
#include "hand_back.h"
#include "lesson_font.h"
#include "lesson_settings.h"
#include "lesson_window.h"
#include "qxshare.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#define CMD_FINISH 11  // ends the practice run: timer off, speed, comment
#define CMD_NEW_RUN 12 // frees the last run's list, asks the settings, sets up a run
#define CMD_START 13   // starts the timer and the clock
#define TIMER_CLOCK 1

static const char szTitle[] = "快 手 訓 練";

static HINSTANCE hInst;        // the program's module, for its dialog
static DrillConfig config;     // [QXDRL]: pictures, boxes, positions, sizes
static DrillSettings settings; // practice file, start position, time limit
static HGLOBAL hintTable;      // QXDRL.TAB, or null
static HFONT gridFont;         // the grid's characters
static HFONT messageFont;      // the counters and the finish comment
static DrillGrid grid;         // text rows and typed rows
static DrillRun run;           // the practice run
static DrillScreen screen;     // back buffer and saved background
static int caretHeight;        // height of the drill's caret, 0 while it has none
static LPCSTR givenText;       // a practice text named after the hand-back tail, or null

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    if (!LessonConfigPath(iniPath, sizeof iniPath) || !ReadDrillConfig(iniPath, &config) ||
        !AllocateGrid(&grid, config.columns, config.rows)) {
        MessageBoxA(hwnd, "INI檔中描述有誤！", szTitle, MB_OK);
        return FALSE;
    }
    AppendHelpTail(config.helpCommand, sizeof config.helpCommand, hwnd);
    run = DrillRun{};
    messageFont = CreateLessonFont("細明體", config.messageSize);
    gridFont = CreateLessonFont("標楷體", config.fontSize);
    ReadDrillSettings(&settings);
    if (givenText != nullptr) {
        if (std::strlen(givenText) < sizeof settings.practiceFile) {
            std::strcpy(settings.practiceFile, givenText);
            settings.startPosition = 1;
        } else {
            MessageBoxA(hwnd, "練習檔的路徑太長，改用上次的練習檔。", szTitle, MB_OK);
            givenText = nullptr;
        }
    }
    hintTable = LoadHintTable("QXDRL.TAB");
    PostMessageA(hwnd, WM_COMMAND, CMD_NEW_RUN, 0);
    return TRUE;
}

static void RebuildHints() {
    const DWORD ch = grid.cells[static_cast<size_t>(run.cursor)];
    BuildRootHint(ch, &run.rootHint);
    BuildTableHint(hintTable, ch, config.keyLabels, &run.tableHint);
}

// The candidate list keeps off the grid from the cursor down and the root hints under it (a
// hint line no taller than a grid cell): the input method opens it below them, or above the
// cursor's row when the screen has no room below.
static void KeepCandidatesOffTheHints(HWND hwnd, int left, int top) {
    const int hintsBottom =
        static_cast<int>(std::max(config.tableHintPos.y, config.rootHintPos.y)) + config.fontSize;
    CANDIDATEFORM form{
        0, CFS_EXCLUDE, {left, top}, {left, top, left + config.fontSize, hintsBottom}};
    if (const HIMC ime = ImmGetContext(hwnd)) {
        ImmSetCandidateWindow(ime, &form);
        ImmReleaseContext(hwnd, ime);
    }
}

// The caret (never shown) spans the cursor's column from the cursor cell down to the bottom of
// the grid: where the input method shows what is being composed.
static void PlaceCaret(HWND hwnd) {
    if (grid.columns == 0 || GetFocus() != hwnd)
        return;
    const int left = config.gridBox.left + run.cursor % grid.columns * config.fontSize;
    const int top = config.gridBox.top + run.cursor / grid.columns * config.fontSize;
    const int height = std::max(static_cast<int>(config.gridBox.bottom) - top, 1);
    if (height != caretHeight) { // a new row: the caret's size changes with it
        CreateCaret(hwnd, nullptr, config.fontSize, height);
        caretHeight = height;
    }
    SetCaretPos(left, top);
    KeepCandidatesOffTheHints(hwnd, left, top);
}

static void EndList() {
    if (run.list == nullptr)
        return;
    settings.startPosition = static_cast<WORD>(settings.startPosition + run.count);
    GlobalFree(run.list);
    run.list = nullptr;
}

static void NewRun(HWND hwnd) {
    EndList();
    run.list = RunSetupBox(hInst, hwnd, &settings);
    if (run.list == nullptr) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        return;
    }
    FillGrid(&grid, run.list);
    BeginRunNotes();
    run.cursor = 0;
    RebuildHints();
    PlaceCaret(hwnd);
    run.state = RunState::waiting;
    run.count = 0;
    run.leadByte = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void StartTiming(HWND hwnd) {
    while (SetTimer(hwnd, TIMER_CLOCK, 200, nullptr) == 0) {
        if (MessageBoxA(hwnd, "無法取得計時器！", szTitle, MB_ICONEXCLAMATION | MB_RETRYCANCEL) ==
            IDCANCEL) {
            DestroyWindow(hwnd);
            return;
        }
    }
    run.startTick = GetTickCount();
    run.elapsed = 0;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Finish(HWND hwnd) {
    KillTimer(hwnd, TIMER_CLOCK);
    run.elapsed = (GetTickCount() - run.startTick) / 1000;
    run.state = RunState::finished;
    run.misses = NotedMisses();
    const LessonCourse before = LessonCourseBefore("drill", settings.practiceFile);
    AppendRunToHistory(hwnd, settings.practiceFile, run.elapsed, run.count);
    run.courseLine = LessonCourseLineNow(before);
    Comment(run.comment, static_cast<LONG>(RunSpeed(run.count, run.elapsed)));
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void TypeByte(HWND hwnd, BYTE b) {
    switch (run.state) {
    case RunState::finished:
        if (b == '\r')
            PostMessageA(hwnd, WM_COMMAND, CMD_NEW_RUN, 0);
        return;
    case RunState::waiting:
        if (b < 0x20 || b == 0x7F)
            return; // Esc, Tab, Backspace and the like are not typing: the run waits on
        if (qxnumbering::IsLeadByte(b))
            run.leadByte = b;
        PostMessageA(hwnd, WM_COMMAND, CMD_START, 0);
        run.state = RunState::typing;
        return;
    case RunState::typing:
        break;
    }
    if (run.leadByte == 0) {
        const bool letter = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
        if (qxnumbering::IsLeadByte(b)) {
            run.leadByte = b;
            return;
        }
        if (letter) {
            const char typed[2] = {static_cast<char>(b), '\0'};
            NoteMiss(grid.cells[static_cast<size_t>(run.cursor)], typed);
        }
        if (letter && GetKeyState(VK_SHIFT) >= 0) {
            char warning[64 + kInputMethodSize];
            std::snprintf(warning, sizeof warning, "請切換至%s輸入法來練習輸入！",
                          config.inputMethod);
            MessageBeep(0);
            MessageBoxA(hwnd, warning, szTitle, MB_ICONEXCLAMATION | MB_OK);
        }
        return;
    }
    const WORD cell = grid.cells[static_cast<size_t>(run.cursor)];
    const BYTE lead = run.leadByte;
    run.leadByte = 0;
    if (lead != LOBYTE(cell) || b != HIBYTE(cell)) {
        const char typed[3] = {static_cast<char>(lead), static_cast<char>(b), '\0'};
        NoteMiss(cell, typed);
        MessageBeep(0);
        return;
    }
    NoteRight(cell);
    ++run.count;
    if (AdvanceCursor(&grid, &run.cursor, run.list))
        PostMessageA(hwnd, WM_COMMAND, CMD_FINISH, 0);
    RebuildHints();
    PlaceCaret(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Tick(HWND hwnd) {
    run.elapsed = (GetTickCount() - run.startTick) / 1000;
    if (settings.timeLimit != 0 && run.elapsed / 60 >= settings.timeLimit)
        PostMessageA(hwnd, WM_COMMAND, CMD_FINISH, 0);
    InvalidateRect(hwnd, &config.scoreBox, FALSE);
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const DrillView view{
        &config, &grid, &run, settings.timeLimit, gridFont, messageFont, hintTable != nullptr};
    PaintDrillScreen(dc, screen, view);
    EndPaint(hwnd, &ps);
}

static void Destroy(HWND hwnd) {
    KillTimer(hwnd, TIMER_CLOCK);
    caretHeight = 0; // the caret goes with the window
    if (run.list != nullptr)
        GlobalFree(run.list);
    run.list = nullptr;
    FreeDrillConfig(&config);
    if (hintTable != nullptr)
        GlobalFree(hintTable);
    hintTable = nullptr;
    FreeDrillScreen(&screen);
    DeleteLessonFonts({&gridFont, &messageFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK DrillWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            ResizeDrillScreen(hwnd, &screen, config, LOWORD(lParam), HIWORD(lParam));
        return 0;

    case WM_PAINT:
        if (screen.backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case CMD_FINISH:
            if (run.state == RunState::typing)
                Finish(hwnd);
            return 0;
        case CMD_NEW_RUN:
            NewRun(hwnd);
            return 0;
        case CMD_START:
            StartTiming(hwnd);
            return 0;
        }
        return 0;

    case WM_CHAR:
        TypeByte(hwnd, static_cast<BYTE>(wParam));
        return 0;

    case WM_SETFOCUS:
        PlaceCaret(hwnd);
        return 0;

    case WM_KILLFOCUS:
        DestroyCaret();
        caretHeight = 0;
        return 0;

    case WM_TIMER:
        if (wParam == TIMER_CLOCK)
            Tick(hwnd);
        return 0;

    case WM_KEYDOWN:
        LessonFunctionKey(hwnd, wParam, config.helpCommand,
                          run.state == RunState::typing ? CMD_FINISH : 0);
        return 0;

    case WM_CLOSE:
        if (run.state == RunState::typing) // closing after typing keeps the run
            Finish(hwnd);
        EndList();
        // A text given on the command line is this session's only: the settings stay the learner's.
        if (givenText == nullptr && !WriteDrillSettings(&settings))
            MessageBoxA(hwnd, "無法儲存練習設定，下次仍使用原來的設定。", szTitle,
                        MB_OK | MB_ICONEXCLAMATION);
        DestroyWindow(hwnd);
        return 0;

    case WM_DESTROY:
        Destroy(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL RegisterDrillClass(HINSTANCE instance) {
    hInst = instance;
    return RegisterLessonClass(instance, DrillWndProc, szTitle);
}

HWND CreateDrillWindow(int showCommand) {
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    const LPCSTR handBack = DrillHandBack(szCmdLine); // the window to show again at the end
    DrillGivenText(szCmdLine);
    RegisterDrillClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateDrillWindow(iCmdShow);
    return RunLessonLoop(handBack);
}

// The hand-back tail at the end of a line that names a text first: the last " /M:" followed by
// digits only, or null.
static LPCSTR TrailingTail(LPCSTR commandLine) {
    LPCSTR tail = nullptr;
    for (LPCSTR at = std::strstr(commandLine, " /M:"); at != nullptr;
         at = std::strstr(at + 1, " /M:"))
        tail = at;
    if (tail == nullptr || tail[4] == '\0')
        return nullptr;
    for (LPCSTR digit = tail + 4; *digit != '\0'; ++digit)
        if (*digit < '0' || *digit > '9')
            return nullptr;
    return tail;
}

LPCSTR DrillGivenText(LPCSTR commandLine) {
    static char before[MAX_PATH + 1]; // a text named before the tail, as the course starts it
    if (commandLine[0] == '/') {
        const char *space = std::strchr(commandLine, ' ');
        givenText = space != nullptr && space[1] != '\0' ? space + 1 : nullptr;
        return givenText;
    }
    const LPCSTR tail = TrailingTail(commandLine);
    const size_t length = tail != nullptr ? static_cast<size_t>(tail - commandLine) : 0;
    givenText = nullptr;
    if (length > 0 && length < sizeof before) {
        std::memcpy(before, commandLine, length);
        before[length] = '\0';
        givenText = before;
    }
    return givenText;
}

LPCSTR DrillHandBack(LPCSTR commandLine) {
    if (commandLine[0] == '/')
        return std::strlen(commandLine) >= 3 ? commandLine + 3 : nullptr;
    const LPCSTR tail = TrailingTail(commandLine);
    return tail != nullptr ? tail + 4 : nullptr;
}

const DrillRun &DrillCurrentRun() {
    return run;
}
const DrillGrid &DrillCurrentGrid() {
    return grid;
}
const DrillSettings &DrillCurrentSettings() {
    return settings;
}
