/*
 * split.cpp - the decomposition lesson: one character at a time, the learner types the keys
 * of its roots one by one, with a root's outline and then the help box as hints; the main
 * window, its run and the hand-back.
 */

#include <windows.h>

#include "split.h"
#include "split_config.h"
#include "split_queue.h"
#include "split_record.h"
#include "split_run.h"
#include "split_screen.h"

#include "course_standing.h"
#include "hand_back.h"
#include "key_filter.h"
#include "learner_figures.h"
#include "learner_memory.h"
#include "lesson_font.h"
#include "lesson_window.h"
#include "qxshare.h"

#include <cctype>
#include <cstdio>

#define CMD_NEXT 11    // shows the next character and starts timing it
#define CMD_FINISH 12  // ends the run: recorded, then the figures and the characters missed
#define CMD_NEW_RUN 13 // starts another run
#define TIMER_PAUSE 1  // a character done stays in view this long before the next
#define PAUSE_MS 350

static const char szTitle[] = "拆字練習";

static SplitConfig config;     // [SPLIT]: pictures, text, positions, sizes
static LearnerMemoryBook book; // what the learner remembers, replayed from the record
static LearnerPlan plan;       // the lesson's characters for the schedule, in order of use
static LearnerSession session; // the run's answers, for the schedule
static SplitTurns turns;       // each character's last turns, across runs
static SplitRun run;           // the run
static SplitScreen screen;     // back buffer, background and the help box
static HFONT messageFont;      // counters, message line and figures
static HFONT charFont;         // the character asked
static HFONT listFont;         // the characters missed, at the end
static BOOL recordWarned;      // the record could not be written, and the learner knows

static SplitView View() {
    return SplitView{&config, &run, &turns, messageFont, charFont, listFont};
}

// The schedule's view of the lesson: the text's characters in their order, NewChars of them
// being learned at once.
static void MakePlan() {
    plan = LearnerPlan{};
    std::vector<std::string> order;
    order.reserve(config.source.size());
    for (const WORD ch : config.source)
        order.push_back({static_cast<char>(LOBYTE(ch)), static_cast<char>(HIBYTE(ch))});
    LearnerSetOrder(&plan, std::move(order));
    plan.learningAtOnce = config.newAtOnce;
    plan.offset = LearnerUtcOffset(LearnerNow());
}

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    LPCSTR failed =
        LessonConfigPath(iniPath, sizeof iniPath) ? ReadSplitConfig(iniPath, &config) : "QXTUT.INI";
    if (failed != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "INI檔中 [SPLIT] 的 %s 描述有誤！", failed);
        MessageBoxA(hwnd, text, szTitle, MB_OK);
        return FALSE;
    }
    AppendHelpTail(config.helpCommand, sizeof config.helpCommand, hwnd);
    // The lesson reads plain key presses: no input method for this window.
    ImmAssociateContext(hwnd, nullptr);
    messageFont = CreateLessonFont("細明體", config.messageSize);
    charFont = CreateLessonFont(config.charFace, config.charSize);
    listFont = CreateLessonFont(config.charFace, 32);
    recordWarned = FALSE;
    turns = SplitTurns{};
    ReadSplitRecord(config.source, &book, &turns);
    MakePlan();
    session = LearnerSession{};
    run = SplitRun{};
    PostMessageA(hwnd, WM_COMMAND, CMD_NEXT, 0);
    return TRUE;
}

// The run's answers go into the record and, reviewed at the same time, into the book.
static void RecordRun(HWND hwnd) {
    if (run.recorded || run.answers.empty())
        return;
    run.recorded = TRUE;
    const std::int64_t when = LearnerNow();
    LearnerEndSession(&book, plan.kind, session, when);
    session = LearnerSession{};
    const LessonCourse before = LessonCourseBefore("split", config.textFile);
    if (RecordSplitRun(run, config.textFile, when))
        run.courseLine = LessonCourseLineNow(before);
    else
        WarnRecordUnwritten(hwnd, szTitle, &recordWarned);
}

static void NextCharacter(HWND hwnd) {
    const std::string next = LearnerNextItem(book, plan, &session, LearnerNow());
    const WORD ch =
        next.size() == 2
            ? static_cast<WORD>(static_cast<BYTE>(next[0]) | static_cast<BYTE>(next[1]) << 8)
            : 0;
    RootInfo roots{};
    if (ch == 0 || !GetRootInfo(ch, &roots)) {
        PostMessageA(hwnd, WM_COMMAND, CMD_FINISH, 0);
        return;
    }
    run.ch = ch;
    run.roots = roots;
    run.typed = 0;
    run.hints = 0;
    run.outline = -1;
    run.given.clear();
    run.firstWrong = 0;
    run.askTick = GetTickCount();
    if (run.answers.empty())
        run.startTick = run.endTick = run.askTick;
    run.message = SplitMessage::type;
    run.state = SplitState::asking;
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The character is done: its answer noted for the schedule, and after a pause the next.
static void CharacterDone(HWND hwnd) {
    const DWORD now = GetTickCount();
    std::string expected;
    for (int i = 0; i < run.roots.rootCount; ++i)
        expected += static_cast<char>(std::toupper(run.roots.keyChar[i]));
    run.answers.push_back(
        SplitAnswer{run.ch, expected, run.given, run.hints, now - run.askTick, run.firstWrong});
    run.endTick = now;
    NoteSplitTurn(&turns, run.ch, OutcomeOf(run.hints));
    const LearnerAnswer answer = SplitAnswerEntry(run.answers.back(), LearnerNow());
    LearnerNoteAnswer(&session, book, plan.kind, answer.item, LearnerGradeAnswer(answer));
    HideSplitHelp(hwnd, &screen);
    run.message = run.hints == 0 ? SplitMessage::done : run.message;
    run.state = SplitState::pausing;
    SetTimer(hwnd, TIMER_PAUSE, PAUSE_MS, nullptr);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void WrongKey(HWND hwnd, BYTE pressed) {
    MessageBeep(0);
    if (run.firstWrong == 0)
        run.firstWrong = pressed;
    if (run.hints >= 2)
        return; // the help box is up already
    ++run.hints;
    if (run.hints == 1) {
        run.outline = run.typed;
        run.message = SplitMessage::wrongKey;
    } else {
        run.outline = -1;
        run.message = SplitMessage::helpBox;
        screen.helpShown = TRUE; // drawn over the next frame, pointing at the character
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Answer(HWND hwnd, BYTE b) {
    const BYTE pressed = static_cast<BYTE>(std::toupper(b));
    run.given += static_cast<char>(pressed);
    if (pressed != std::toupper(run.roots.keyChar[run.typed])) {
        WrongKey(hwnd, pressed);
        return;
    }
    ++run.typed;
    run.outline = -1;
    if (run.message == SplitMessage::wrongKey || run.message == SplitMessage::inputMethod)
        run.message = SplitMessage::type;
    if (run.typed == run.roots.rootCount) {
        CharacterDone(hwnd);
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void TypeByte(HWND hwnd, BYTE b) {
    const LessonByte kind = FilterLessonByte(&run.pendingLead, b);
    if (kind == LessonByte::inputMethod) { // an input method is still on
        run.message = SplitMessage::inputMethod;
        InvalidateRect(hwnd, nullptr, FALSE);
    } else if (kind == LessonByte::enter && run.state == SplitState::finished) {
        PostMessageA(hwnd, WM_COMMAND, CMD_NEW_RUN, 0);
    } else if (kind == LessonByte::key && run.state == SplitState::asking && run.ch != 0) {
        Answer(hwnd, b);
    }
}

static void EndPause(HWND hwnd) {
    KillTimer(hwnd, TIMER_PAUSE);
    if (run.state != SplitState::pausing)
        return;
    const bool done = static_cast<int>(run.answers.size()) >= config.runLength;
    PostMessageA(hwnd, WM_COMMAND, done ? CMD_FINISH : CMD_NEXT, 0);
}

static void Finish(HWND hwnd) {
    KillTimer(hwnd, TIMER_PAUSE);
    HideSplitHelp(hwnd, &screen);
    run.state = SplitState::finished;
    RecordRun(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void NewRun(HWND hwnd) {
    run = SplitRun{};
    NextCharacter(hwnd);
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    PaintSplitScreen(hwnd, dc, &screen, View());
    EndPaint(hwnd, &ps);
}

static void Destroy(HWND hwnd) {
    KillTimer(hwnd, TIMER_PAUSE);
    FreeSplitConfig(&config);
    FreeSplitScreen(&screen);
    DeleteLessonFonts({&messageFont, &charFont, &listFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK SplitWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            ResizeSplitScreen(hwnd, &screen, config, LOWORD(lParam), HIWORD(lParam));
        return 0;

    case WM_PAINT:
        if (screen.backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case CMD_NEXT:
            NextCharacter(hwnd);
            return 0;
        case CMD_FINISH:
            if (run.state != SplitState::finished)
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
        if (wParam == TIMER_PAUSE)
            EndPause(hwnd);
        return 0;

    case WM_KEYDOWN:
        LessonFunctionKey(hwnd, wParam, config.helpCommand,
                          run.state != SplitState::finished ? CMD_FINISH : 0);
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

BOOL RegisterSplitClass(HINSTANCE instance) {
    return RegisterLessonClass(instance, SplitWndProc, szTitle);
}

HWND CreateSplitWindow(int showCommand) {
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    const LPCSTR handBack = HandBackText(szCmdLine); // the window to show again at the end
    RegisterSplitClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateSplitWindow(iCmdShow);
    return RunLessonLoop(handBack);
}

const SplitRun &SplitCurrentRun() {
    return run;
}
const LearnerMemoryBook &SplitCurrentBook() {
    return book;
}
const LearnerSession &SplitCurrentSession() {
    return session;
}
const SplitTurns &SplitCurrentTurns() {
    return turns;
}
const SplitConfig &SplitCurrentConfig() {
    return config;
}
SplitScreen &SplitCurrentScreen() {
    return screen;
}
