/*
 * keys.cpp - the root-key lesson: one root at a time, the learner presses its key, and the
 * keyboard shows where it lies; the main window, its run and the hand-back.
 */

#include <windows.h>

#include "keys.h"
#include "keys_config.h"
#include "keys_lesson.h"
#include "keys_record.h"
#include "keys_roots.h"
#include "keys_run.h"
#include "keys_screen.h"

#include "course_standing.h"
#include "hand_back.h"
#include "key_filter.h"
#include "lesson_font.h"
#include "lesson_window.h"
#include "qxshare.h"

#include <cctype>
#include <cstdio>
#include <vector>

#define CMD_NEXT 11    // shows the next root and starts timing the answer
#define CMD_FINISH 12  // ends the run: recorded, then the heat map and the figures
#define CMD_NEW_RUN 13 // starts another run
#define TIMER_KEY 1    // steps the key pair: pressed and as it is, in turn
#define KEY_STEP_MS 75 // two steps after a right answer: about 150 ms
#define RIGHT_STEPS 2
#define MISS_STEPS 8 // the right key sinks four times while the wrong one stays marked

static const char szTitle[] = "字根鍵位";

static KeysConfig config;            // [KEYS]: pictures, positions, target, groups
static std::vector<RootKey> roots;   // each root's key, from the root table
static KeysLesson lesson;            // what the learner knows, across runs
static KeysRun run;                  // the run
static KeysScreen screen;            // back buffer, background and key pairs
static HFONT messageFont;            // counters, message line and figures
static HFONT nameFont;               // the root's character
static BOOL recordWarned;            // the record could not be written, and the learner knows
static std::vector<bool> introduced; // the groups shown before their first question, by index

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    if (!LoadRootKeys("qx.tab", &roots)) {
        MessageBoxA(hwnd, "字根表 qx.tab 無法讀取！", szTitle, MB_OK);
        return FALSE;
    }
    LPCSTR failed = LessonConfigPath(iniPath, sizeof iniPath)
                        ? ReadKeysConfig(iniPath, static_cast<int>(roots.size()), &config)
                        : "QXTUT.INI";
    if (failed != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "INI檔中 [KEYS] 的 %s 描述有誤！", failed);
        MessageBoxA(hwnd, text, szTitle, MB_OK);
        return FALSE;
    }
    AppendHelpTail(config.helpCommand, sizeof config.helpCommand, hwnd);
    // The lesson reads plain key presses: no input method for this window.
    ImmAssociateContext(hwnd, nullptr);
    messageFont = CreateLessonFont("細明體", config.messageSize);
    nameFont = CreateLessonFont("標楷體", HIWORD(GetFontSize()) * config.rootScale);
    recordWarned = FALSE;
    introduced.clear();
    lesson = MakeLesson(config.groups, static_cast<int>(roots.size()), config.targetMs);
    lesson.random = GetTickCount();
    ReplayKeysRecord(&lesson);
    run = KeysRun{};
    PostMessageA(hwnd, WM_COMMAND, CMD_NEXT, 0);
    return TRUE;
}

static void RecordRun(HWND hwnd) {
    if (run.recorded || run.answers.empty())
        return;
    run.recorded = TRUE;
    const LessonCourse before = LessonCourseBefore("keys", nullptr);
    if (RecordKeysRun(run, lesson, roots))
        run.courseLine = LessonCourseLineNow(before);
    else
        WarnRecordUnwritten(hwnd, szTitle, &recordWarned);
}

static void NextRoot(HWND hwnd) {
    // A group's roots are shown on the keyboard before its first question.
    const int group = GroupToIntroduce(lesson, introduced);
    if (group >= 0) {
        run.root = 0;
        run.introGroup = group;
        run.state = KeysState::introducing;
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    run.root = ChooseRoot(&lesson);
    run.askTick = GetTickCount();
    if (run.answers.empty())
        run.startTick = run.endTick = run.askTick;
    if (run.message == KeysMessage::miss)
        run.message = KeysMessage::press;
    run.state = KeysState::asking;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Answer(HWND hwnd, BYTE b) {
    const DWORD now = GetTickCount();
    const RootKey &due = roots[static_cast<size_t>(run.root - 1)];
    const BYTE pressed = static_cast<BYTE>(std::toupper(b));
    const BOOL right = pressed == std::toupper(due.keyChar);
    run.answers.push_back(KeysAnswer{run.root, pressed, now - run.askTick, right});
    run.endTick = now;
    const BOOL unlocked = AnswerRoot(&lesson, run.root, now - run.askTick, right);
    run.keyLabel = PrepareKeyPair(hwnd, &screen, due.keyChar) ? due.keyChar : 0;
    run.phase = 0;
    if (right) {
        run.wrongLabel = 0;
        run.phasesLeft = RIGHT_STEPS;
        run.message = unlocked ? KeysMessage::unlocked : KeysMessage::press;
    } else {
        MessageBeep(0);
        run.wrongLabel = pressed;
        run.phasesLeft = MISS_STEPS;
        run.message = KeysMessage::miss;
    }
    run.state = KeysState::showing;
    SetTimer(hwnd, TIMER_KEY, KEY_STEP_MS, nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void StepKey(HWND hwnd) {
    ++run.phase;
    if (--run.phasesLeft > 0) {
        InvalidateRect(hwnd, nullptr, FALSE);
        return;
    }
    KillTimer(hwnd, TIMER_KEY);
    run.keyLabel = 0;
    run.wrongLabel = 0;
    const bool done = static_cast<int>(run.answers.size()) >= config.runLength;
    PostMessageA(hwnd, WM_COMMAND, done ? CMD_FINISH : CMD_NEXT, 0);
}

// Enter or the space bar after a group's roots were shown: its first question.
static void EndIntroduction(HWND hwnd) {
    introduced.resize(lesson.groups.size());
    introduced[static_cast<size_t>(run.introGroup)] = true;
    NextRoot(hwnd);
}

static void TypeByte(HWND hwnd, BYTE b) {
    switch (FilterLessonByte(&run.pendingLead, b)) {
    case LessonByte::inputMethod: // an input method is still on
        run.message = KeysMessage::inputMethod;
        InvalidateRect(hwnd, nullptr, FALSE);
        break;
    case LessonByte::enter:
        if (run.state == KeysState::finished)
            PostMessageA(hwnd, WM_COMMAND, CMD_NEW_RUN, 0);
        else if (run.state == KeysState::introducing)
            EndIntroduction(hwnd);
        break;
    case LessonByte::key:
        if (run.state == KeysState::introducing && b == ' ')
            EndIntroduction(hwnd); // letters do nothing while the roots are shown
        else if (run.state == KeysState::asking && run.root != 0)
            Answer(hwnd, b);
        break;
    case LessonByte::none:
        break;
    }
}

static void Finish(HWND hwnd) {
    KillTimer(hwnd, TIMER_KEY);
    run.keyLabel = 0;
    run.wrongLabel = 0;
    run.state = KeysState::finished;
    RecordRun(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void NewRun(HWND hwnd) {
    run = KeysRun{};
    NextRoot(hwnd);
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const KeysView view{&config, &lesson, &run, &roots, messageFont, nameFont};
    PaintKeysScreen(dc, &screen, view);
    EndPaint(hwnd, &ps);
}

static void Destroy(HWND hwnd) {
    KillTimer(hwnd, TIMER_KEY);
    FreeKeysConfig(&config);
    FreeKeysScreen(&screen);
    DeleteLessonFonts({&messageFont, &nameFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK KeysWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            ResizeKeysScreen(hwnd, &screen, config, LOWORD(lParam), HIWORD(lParam));
        return 0;

    case WM_PAINT:
        if (screen.backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case CMD_NEXT:
            NextRoot(hwnd);
            return 0;
        case CMD_FINISH:
            if (run.state != KeysState::finished)
                Finish(hwnd);
            return 0;
        case CMD_NEW_RUN:
            NewRun(hwnd);
            return 0;
        }
        return 0;

    case WM_CHAR:
        TypeByte(hwnd, static_cast<BYTE>(wParam));
        return 0;

    case WM_TIMER:
        if (wParam == TIMER_KEY)
            StepKey(hwnd);
        return 0;

    case WM_KEYDOWN:
        LessonFunctionKey(hwnd, wParam, config.helpCommand,
                          run.state != KeysState::finished ? CMD_FINISH : 0);
        return 0;

    case WM_CLOSE:
        RecordRun(hwnd);
        DestroyWindow(hwnd);
        return 0;

    case WM_DESTROY:
        Destroy(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL RegisterKeysClass(HINSTANCE instance) {
    return RegisterLessonClass(instance, KeysWndProc, szTitle);
}

HWND CreateKeysWindow(int showCommand) {
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    const LPCSTR handBack = HandBackText(szCmdLine); // the window to show again at the end
    RegisterKeysClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateKeysWindow(iCmdShow);
    return RunLessonLoop(handBack);
}

const KeysRun &KeysCurrentRun() {
    return run;
}
KeysLesson &KeysCurrentLesson() {
    return lesson;
}
const KeysConfig &KeysCurrentConfig() {
    return config;
}
KeysScreen &KeysCurrentScreen() {
    return screen;
}
const std::vector<RootKey> &KeysCurrentRoots() {
    return roots;
}
