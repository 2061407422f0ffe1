/*
 * rules.cpp - the rules lesson: one rule of taking characters apart at a time, its page with
 * worked examples, then its characters, whose codes the learner types key by key; a wrong code
 * is diagnosed and worked out; the main window, its run and the hand-back.
 */

#include <windows.h>

#include "rules.h"
#include "rules_config.h"
#include "rules_diagnosis.h"
#include "rules_lesson.h"
#include "rules_record.h"
#include "rules_run.h"
#include "rules_screen.h"

#include "hand_back.h"
#include "key_filter.h"
#include "lesson_font.h"
#include "lesson_window.h"
#include "qxshare.h"
#include "root_groups.h"
#include "root_keys.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define CMD_ASK 11     // shows the next character of the run's rule
#define CMD_FINISH 12  // ends the run: recorded, then its figures
#define CMD_NEW_RUN 13 // starts another run on the page of the current rule

static const char szTitle[] = "取碼規則";

static RulesConfig config;        // [RULES]: picture, rules, positions, sizes, goal
static RulesLesson lesson;        // the teaching model, replayed from the record
static RulesRun run;              // the run
static RulesScreen screen;        // back buffer and background
static int rootOfKey[128];        // per key character, its root number (from qx.tab)
static std::string rootName[128]; // per key character, the root's name (from [KEYS])
static HFONT messageFont;         // heading, page, messages
static HFONT charFont;            // the character asked
static HFONT smallFont;           // worked examples' characters and labels
static BOOL recordWarned;         // the record could not be written, and the learner knows

static RulesView View() {
    return RulesView{&config, &run, &lesson, rootOfKey, messageFont, charFont, smallFont};
}

static const qxrules::Rule &CurrentRule() {
    return config.rules.rules[static_cast<size_t>(run.rule)];
}

// Where each key's root lies and what the pack calls it, for drawing and for the diagnosis.
static void ReadRoots(LPCSTR iniPath) {
    RootKeys keys{};
    std::memset(rootOfKey, 0, sizeof rootOfKey);
    if (!ReadRootKeys("qx.tab", &keys))
        return;
    static RootGroups groups; // large; read once
    char failed[32];
    const BOOL named = ReadRootGroups(iniPath, keys.count, &groups, failed, sizeof failed) &&
                       groups.namedRoots == keys.count;
    for (int r = keys.count; r >= 1; --r) { // the first root of a key wins
        const BYTE key = static_cast<BYTE>(std::toupper(keys.keyChar[r]));
        if (key >= 128)
            continue;
        rootOfKey[key] = r;
        rootName[key] = named ? std::string{static_cast<char>(LOBYTE(groups.names[r])),
                                            static_cast<char>(HIBYTE(groups.names[r]))}
                              : std::string{};
    }
}

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    LPCSTR failed =
        LessonConfigPath(iniPath, sizeof iniPath) ? ReadRulesConfig(iniPath, &config) : "QXTUT.INI";
    if (failed != nullptr) {
        char text[160];
        std::snprintf(text, sizeof text, "INI檔中 [RULES] 的 %s 描述有誤！", failed);
        MessageBoxA(hwnd, text, szTitle, MB_OK);
        return FALSE;
    }
    AppendHelpTail(config.helpCommand, sizeof config.helpCommand, hwnd);
    // The lesson reads plain key presses: no input method for this window.
    ImmAssociateContext(hwnd, nullptr);
    ReadRoots(iniPath);
    messageFont = CreateLessonFont("細明體", config.messageSize);
    charFont = CreateLessonFont(config.charFace, config.charSize);
    smallFont = CreateLessonFont("細明體", 16);
    recordWarned = FALSE;
    std::vector<int> counts;
    for (const qxrules::Rule &rule : config.rules.rules)
        counts.push_back(static_cast<int>(rule.examples.size()));
    lesson = MakeRulesLesson(counts, config.goalRight, config.goalWindow);
    ReadRulesRecord(config.rules, &lesson);
    run = RulesRun{};
    run.rule = lesson.current;
    return TRUE;
}

static void RecordRun(HWND hwnd) {
    if (run.recorded || run.answers.empty())
        return;
    run.recorded = TRUE;
    if (!RecordRulesRun(run, config.rules))
        WarnRecordUnwritten(hwnd, szTitle, &recordWarned);
}

static void Ask(HWND hwnd) {
    if (lesson.current != run.rule)
        ChooseRule(&lesson, run.rule);
    const int example = NextRulesExample(&lesson);
    if (example < 0) {
        PostMessageA(hwnd, WM_COMMAND, CMD_FINISH, 0);
        return;
    }
    run.example = example;
    run.typed.clear();
    run.diagnosis = RulesDiagnosis{};
    run.inputMethod = FALSE;
    run.askTick = GetTickCount();
    if (run.answers.empty())
        run.startTick = run.endTick = run.askTick;
    run.state = RulesState::asking;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Submit(HWND hwnd) {
    const qxrules::Rule &rule = CurrentRule();
    const qxrules::Example &example = rule.examples[static_cast<size_t>(run.example)];
    const std::string due = DueCode(rule, example);
    run.diagnosis = Diagnose(example, due, run.typed, [](char key) {
        const auto k = static_cast<unsigned char>(key);
        return k < 128 ? rootName[k] : std::string{};
    });
    const bool right = run.diagnosis.kind == RulesMistake::none;
    const DWORD now = GetTickCount();
    run.answers.push_back(RulesAnswer{run.example, example.ch, due, run.typed, run.diagnosis.kind,
                                      now - run.askTick});
    run.endTick = now;
    if (UpdateRulesLesson(&lesson, run.rule, run.example, right))
        run.goalReached = TRUE;
    if (!right)
        MessageBeep(0);
    run.state = RulesState::answered;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Continue(HWND hwnd) {
    const bool done = static_cast<int>(run.answers.size()) >= config.runLength || run.goalReached;
    PostMessageA(hwnd, WM_COMMAND, done ? CMD_FINISH : CMD_ASK, 0);
}

static void TypeByte(HWND hwnd, BYTE b) {
    const LessonByte kind = FilterLessonByte(&run.pendingLead, b);
    if (kind == LessonByte::inputMethod) { // an input method is still on
        if (run.state == RulesState::asking) {
            run.inputMethod = TRUE;
            InvalidateRect(hwnd, nullptr, FALSE);
        }
        return;
    }
    if (kind == LessonByte::none && b != '\b')
        return;
    switch (run.state) {
    case RulesState::page:
        if (b == '\r')
            PostMessageA(hwnd, WM_COMMAND, CMD_ASK, 0);
        return;
    case RulesState::answered:
        if (b == '\r' || b == ' ')
            Continue(hwnd);
        return;
    case RulesState::finished:
        if (b == '\r')
            PostMessageA(hwnd, WM_COMMAND, CMD_NEW_RUN, 0);
        return;
    case RulesState::asking:
        break;
    }
    if ((b == '\r' || b == ' ') && !run.typed.empty()) {
        Submit(hwnd);
    } else if (b == '\b' && !run.typed.empty()) {
        run.typed.pop_back();
    } else if (std::isalpha(b) && run.typed.size() < kRulesMostTyped) {
        run.typed += static_cast<char>(std::toupper(b));
        run.inputMethod = FALSE;
    } else {
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

// On a rule's page the arrow keys turn to the rule before or after.
static void TurnPage(HWND hwnd, int step) {
    const int count = static_cast<int>(config.rules.rules.size());
    run.rule = (run.rule + step + count) % count;
    ChooseRule(&lesson, run.rule);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Finish(HWND hwnd) {
    run.state = RulesState::finished;
    RecordRun(hwnd);
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void NewRun(HWND hwnd) {
    run = RulesRun{};
    run.rule = lesson.current;
    InvalidateRect(hwnd, nullptr, FALSE);
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    PaintRulesScreen(dc, &screen, View());
    EndPaint(hwnd, &ps);
}

static void Destroy() {
    FreeRulesConfig(&config);
    FreeRulesScreen(&screen);
    DeleteLessonFonts({&messageFont, &charFont, &smallFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK RulesWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0)
            ResizeRulesScreen(hwnd, &screen, config, LOWORD(lParam), HIWORD(lParam));
        return 0;

    case WM_PAINT:
        if (screen.backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case CMD_ASK:
            Ask(hwnd);
            return 0;
        case CMD_FINISH:
            if (run.state != RulesState::finished)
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

    case WM_KEYDOWN:
        if ((wParam == VK_LEFT || wParam == VK_RIGHT) && run.state == RulesState::page)
            TurnPage(hwnd, wParam == VK_LEFT ? -1 : 1);
        else
            LessonFunctionKey(hwnd, wParam, config.helpCommand,
                              run.state == RulesState::asking || run.state == RulesState::answered
                                  ? CMD_FINISH
                                  : 0);
        return 0;

    case WM_CLOSE:
        RecordRun(hwnd);
        DestroyWindow(hwnd);
        return 0;

    case WM_DESTROY:
        Destroy();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL RegisterRulesClass(HINSTANCE instance) {
    return RegisterLessonClass(instance, RulesWndProc, szTitle);
}

HWND CreateRulesWindow(int showCommand) {
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    const LPCSTR handBack = HandBackText(szCmdLine); // the window to show again at the end
    RegisterRulesClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateRulesWindow(iCmdShow);
    return RunLessonLoop(handBack);
}

const RulesRun &RulesCurrentRun() {
    return run;
}
const RulesLesson &RulesCurrentLesson() {
    return lesson;
}
const RulesConfig &RulesCurrentConfig() {
    return config;
}
