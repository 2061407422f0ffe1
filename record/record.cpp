/*
 * record.cpp - the progress window (學習記錄): the learner's speed and accuracy over time,
 * this week's practice, the characters missed most and where their roots lie, the export and
 * the error book's practice.
 */

#include <windows.h>

#include "record.h"
#include "record_config.h"
#include "record_course.h"
#include "record_practice.h"
#include "record_review.h"
#include "record_screen.h"

#include "hand_back.h"
#include "learner_figures.h"
#include "lesson_font.h"
#include "lesson_help.h"
#include "lesson_window.h"
#include "qxshare.h"

#include <cstdio>
#include <cstring>
#include <string>

#define CMD_RELOAD 11   // reads the history again and composes the back buffer
#define CMD_EXPORT 12   // the save dialog, then the history as CSV
#define CMD_PRACTICE 13 // the error book's practice text, then the drill on it
#define CMD_CHART 14    // charts the lesson chartLesson names, from the history already read

static const char szTitle[] = "學 習 記 錄";
static const char szBookSwitch[] = "-book"; // before any tail: the error book's practice only

static RecordConfig config;          // [RECORD]: picture, boxes, positions
static LearnerDigest digest;         // the learner's record as last read
static RecordFigures figures;        // what the window shows of it
static RecordScreen screen;          // back buffer, keyboard picture and its keys
static HFONT textFont;               // every text of the window
static std::string ownTail;          // " /M:<handle>" of this window, for the drill it starts
static int chartLesson;              // the lesson charted, in kRecordLessons
static course_format::Course course; // the pack's course ([MAIN] CourseFile), maybe none
static RecordCourse coursePage;      // what the course page shows of the history
static BOOL showCourse;              // F5: the course page is shown over the figures
static BOOL reviewShown;             // F6: the review page instead of the figures
static RecordReview review;          // what the review page shows

static int LocalOffset() {
    return LearnerUtcOffset(LearnerNow());
}

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    if (!LessonConfigPath(iniPath, sizeof iniPath)) {
        MessageBoxA(hwnd, "INI檔中描述有誤！", szTitle, MB_OK);
        return FALSE;
    }
    if (LPCSTR failed = ReadRecordConfig(iniPath, &config)) {
        char text[96];
        std::snprintf(text, sizeof text, "INI檔中 [RECORD] 的 %s 描述有誤！", failed);
        MessageBoxA(hwnd, text, szTitle, MB_OK);
        return FALSE;
    }
    ownTail = HandBackTail(hwnd);
    AppendHelpTail(config.helpCommand, sizeof config.helpCommand, hwnd);
    textFont = CreateLessonFont("細明體", config.fontSize);
    char courseFile[100] = "";
    GetPrivateProfileStringA("MAIN", "CourseFile", "", courseFile, sizeof courseFile, iniPath);
    course =
        courseFile[0] != '\0' ? LearnerReadCourse(courseFile, nullptr) : course_format::Course{};
    showCourse = FALSE;
    return TRUE; // the history is read when the window is shown
}

// The course page, drawn into the back buffer over the figures.
static void ComposeCoursePage(HWND hwnd) {
    const HDC windowDc = GetDC(hwnd);
    const HDC back = CreateCompatibleDC(windowDc);
    ReleaseDC(hwnd, windowDc);
    const HGDIOBJ oldBitmap = SelectObject(back, screen.backBuffer);
    const HGDIOBJ oldFont = SelectObject(back, textFont);
    const int mode = SetBkMode(back, TRANSPARENT);
    PaintRecordCourse(back, coursePage, LocalOffset());
    SetBkMode(back, mode);
    SelectObject(back, oldFont);
    SelectObject(back, oldBitmap);
    DeleteDC(back);
}

static void Compose(HWND hwnd) {
    if (screen.backBuffer != nullptr && reviewShown) {
        ComposeRecordReview(hwnd, screen, review, textFont, LearnerNow(), LocalOffset());
    } else if (screen.backBuffer != nullptr) {
        ComposeRecordScreen(hwnd, screen, config, figures, textFont, LocalOffset());
        if (showCourse)
            ComposeCoursePage(hwnd);
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

// + and - on the course page: the daily goal, kept in the record, then read back.
static void MoveDailyGoal(HWND hwnd, bool up) {
    const int goal = NextDailyGoal(coursePage.daily.goalMinutes, up);
    if (goal == coursePage.daily.goalMinutes)
        return;
    if (!SaveDailyGoal(goal)) {
        MessageBeep(MB_OK);
        return;
    }
    PostMessageA(hwnd, WM_COMMAND, CMD_RELOAD, 0);
}

static void Reload(HWND hwnd) {
    digest = LearnerDigest{}; // the last reading goes before the next is made
    digest = ReadRecordDigest(LearnerHistoryPath(), LearnerNow(), LocalOffset());
    figures = ComputeRecordFigures(digest, chartLesson);
    // The course's goals replay the history as far as they read it, then let it go.
    coursePage = ComputeRecordCourse(course, LearnerReadForCourse(LearnerHistoryPath(), course),
                                     LearnerNow(), LocalOffset());
    Compose(hwnd);
}

static void Chart(HWND hwnd) {
    ChartRecordLesson(digest, chartLesson, &figures);
    Compose(hwnd);
}

// Tab and the right arrow chart the next lesson, Shift+Tab and the left arrow the one before.
static void ChartLesson(HWND hwnd, int step) {
    chartLesson = (chartLesson + step + kRecordLessonCount) % kRecordLessonCount;
    PostMessageA(hwnd, WM_COMMAND, CMD_CHART, 0);
}

static void Practice(HWND hwnd) {
    if (StartBookPractice(hwnd, digest.book, config.knownFile, ownTail.c_str()))
        ShowWindow(hwnd, SW_HIDE); // the drill shows it again when it ends
}

// F1 to F5 everywhere; on the course page + and - (or Up and Down) move the daily goal, on the
// figures Tab and the arrows chart another lesson.
// F6: the review page read from the record, or back to the figures.
static void ToggleReview(HWND hwnd) {
    reviewShown = !reviewShown;
    if (reviewShown)
        review =
            ComputeRecordReview(LearnerReplayFile(LearnerHistoryPath()),
                                ReadKnownCharacters(config.knownFile), LearnerNow(), LocalOffset());
    Compose(hwnd);
}

static void KeyDown(HWND hwnd, WPARAM key) {
    const bool up = key == VK_ADD || key == VK_OEM_PLUS || key == VK_UP;
    const bool down = key == VK_SUBTRACT || key == VK_OEM_MINUS || key == VK_DOWN;
    if (key == VK_F1) {
        RunHelpCommand(hwnd, config.helpCommand);
    } else if (key == VK_F2) {
        PostMessageA(hwnd, WM_COMMAND, CMD_EXPORT, 0);
    } else if (key == VK_F3) {
        PostMessageA(hwnd, WM_COMMAND, CMD_PRACTICE, 0);
    } else if (key == VK_F4) {
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
    } else if (key == VK_F5) {
        showCourse = !showCourse;
        Compose(hwnd);
    } else if (key == VK_F6) {
        ToggleReview(hwnd);
    } else if (showCourse) {
        if (up || down)
            MoveDailyGoal(hwnd, up);
    } else if (key == VK_RIGHT || (key == VK_TAB && GetKeyState(VK_SHIFT) >= 0)) {
        ChartLesson(hwnd, 1);
    } else if (key == VK_LEFT || key == VK_TAB) {
        ChartLesson(hwnd, -1);
    }
}

static void Click(HWND hwnd, LPARAM lParam) {
    const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    if (PtInRect(&config.exportBox, at))
        PostMessageA(hwnd, WM_COMMAND, CMD_EXPORT, 0);
    else if (PtInRect(&config.practiceBox, at))
        PostMessageA(hwnd, WM_COMMAND, CMD_PRACTICE, 0);
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    PaintRecordScreen(dc, screen);
    EndPaint(hwnd, &ps);
}

static void Destroy() {
    reviewShown = FALSE;
    digest = LearnerDigest{};
    FreeRecordScreen(&screen);
    FreeRecordConfig(&config);
    DeleteLessonFonts({&textFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK RecordWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            ResizeRecordScreen(hwnd, &screen, LOWORD(lParam), HIWORD(lParam));
            Compose(hwnd);
        }
        return 0;

    case WM_PAINT:
        if (screen.backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_SHOWWINDOW:
        if (wParam) // shown first, or back from the drill with its run in the history
            PostMessageA(hwnd, WM_COMMAND, CMD_RELOAD, 0);
        return 0;

    case WM_COMMAND:
        switch (wParam) {
        case CMD_RELOAD:
            Reload(hwnd);
            return 0;
        case CMD_CHART:
            Chart(hwnd);
            return 0;
        case CMD_EXPORT:
            ExportHistory(hwnd, LocalOffset());
            return 0;
        case CMD_PRACTICE:
            Practice(hwnd);
            return 0;
        }
        return 0;

    case WM_LBUTTONUP:
        Click(hwnd, lParam);
        return 0;

    case WM_KEYDOWN:
        KeyDown(hwnd, wParam);
        return 0;

    case WM_DESTROY:
        Destroy();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL RegisterRecordClass(HINSTANCE instance) {
    return RegisterLessonClass(instance, RecordWndProc, szTitle);
}

HWND CreateRecordWindow(int showCommand) {
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

// "-book /M:<handle>": the menu's 錯字練習; "-book" alone from a command line. The drill is started
// on the error book's text with the starter's tail, so that it hands back to the menu; no window of
// this program opens. Without a starter the tail names no window (0): the drill reads its practice
// text only after a tail. This program ends with the drill: the menu watches it, and shows itself
// again when it ends.
static BOOL BookOnly(LPCSTR handBack) {
    char iniPath[MAX_PATH + 16];
    char knownFile[100] = "";
    if (LessonConfigPath(iniPath, sizeof iniPath))
        ReadKnownFile(iniPath, knownFile, sizeof knownFile);
    const std::string tail = std::string(" /M:") + (handBack != nullptr ? handBack : "0");
    HANDLE drill = nullptr;
    if (!StartBookPractice(nullptr, LearnerReadErrorBook(LearnerHistoryPath()), knownFile,
                           tail.c_str(), &drill))
        return FALSE;
    WaitForSingleObject(drill, INFINITE);
    CloseHandle(drill);
    return TRUE;
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    // "-book" alone (from a command line) or followed by the starter's tail.
    const size_t switchLength = std::strlen(szBookSwitch);
    const bool bookOnly = std::strncmp(szCmdLine, szBookSwitch, switchLength) == 0 &&
                          (szCmdLine[switchLength] == '\0' || szCmdLine[switchLength] == ' ');
    const char *line =
        bookOnly ? szCmdLine + switchLength + (szCmdLine[switchLength] == ' ') : szCmdLine;
    const LPCSTR handBack = HandBackText(line); // the window to show again at the end
    if (bookOnly) {
        if (!BookOnly(handBack))
            ReturnMainWindow(handBack); // nothing started: back to the menu at once
        return 0;
    }
    RegisterRecordClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateRecordWindow(iCmdShow);
    return RunLessonLoop(handBack);
}

const RecordFigures &RecordCurrentFigures() {
    return figures;
}
