/*
 * guide.cpp - the help program: its pages, the code lookup and the hand-back.
 */

#include <windows.h>

#include "guide.h"
#include "code_lookup.h"
#include "guide_config.h"
#include "guide_screen.h"

#include "character_numbering.h"
#include "hand_back.h"
#include "lesson_font.h"
#include "lesson_settings.h"
#include "lesson_window.h"
#include "qxhost.h"
#include "qxshare.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#define CMD_SHOW_PAGE 21 // lParam: the page to show

static const WPARAM kPasteChar = 0x16; // Ctrl+V

static const char szTitle[] = "說明";

static GuideConfig config;  // [GUIDE]: picture, pages, ranking, roots' keys and groups
static CodeIndex codeIndex; // every code of the root table, for the lookup by keys
static GuideQuery query;    // what the lookup page shows
static int page;            // the page shown
static char firstPage[16];  // the page the command line names
static HBITMAP backBuffer;  // the client area, composed before it is shown
static HFONT textFont;      // pages and tabs
static HFONT largeFont;     // the character looked up
static HFONT listFont;      // the characters of a code

static BOOL StartUp(HWND hwnd) {
    char iniPath[MAX_PATH + 16];
    char failure[160];
    if (!LessonConfigPath(iniPath, sizeof iniPath)) {
        MessageBoxA(hwnd, "INI檔中描述有誤！", szTitle, MB_OK);
        return FALSE;
    }
    if (!ReadGuideConfig(iniPath, &config, failure, sizeof failure)) {
        MessageBoxA(hwnd, failure, szTitle, MB_OK);
        return FALSE;
    }
    BuildCodeIndex(&codeIndex, config.order);
    textFont = CreateLessonFont("細明體", 16);
    largeFont = CreateLessonFont("標楷體", 64);
    listFont = CreateLessonFont("標楷體", 24);
    query = GuideQuery{};
    const int named = FindGuidePage(config.pages, firstPage);
    PostMessageA(hwnd, WM_COMMAND, CMD_SHOW_PAGE, named < 0 ? 0 : named);
    return TRUE;
}

static int PageCount() {
    return static_cast<int>(config.pages.pages.size());
}

static void ShowPage(HWND hwnd, int index) {
    if (index < 0 || index >= PageCount())
        return;
    page = index;
    char title[64];
    std::snprintf(title, sizeof title, "%s：%s", szTitle,
                  config.pages.pages[static_cast<size_t>(page)].title);
    SetWindowTextA(hwnd, title);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Typed text goes to the lookup page: a Big5 character is looked up, a root key joins the keys.
static void TypeByte(HWND hwnd, BYTE b) {
    const int lookup = FindGuidePage(config.pages, "lookup");
    if (lookup < 0)
        return;
    if (query.leadByte != 0) {
        query.kind = QueryKind::character;
        query.ch = static_cast<WORD>(query.leadByte | b << 8);
        query.leadByte = 0;
        query.keys[0] = '\0';
    } else if (qxnumbering::IsLeadByte(b)) {
        query.leadByte = b;
        return;
    } else if (b == '\b') {
        const size_t n = std::strlen(query.keys);
        if (query.kind != QueryKind::keys || n == 0)
            return;
        query.keys[n - 1] = '\0';
        if (n == 1)
            query.kind = QueryKind::none;
    } else if (b > ' ' && b < 0x7F && RootOfKey(config.keys, b) != 0) {
        if (query.kind != QueryKind::keys)
            query.keys[0] = '\0';
        const size_t n = std::strlen(query.keys);
        if (n == kMaxCodeKeys) {
            MessageBeep(0);
            return;
        }
        query.keys[n] = static_cast<char>(b >= 'a' && b <= 'z' ? b - 'a' + 'A' : b);
        query.keys[n + 1] = '\0';
        query.kind = QueryKind::keys;
    } else {
        return;
    }
    if (page != lookup)
        ShowPage(hwnd, lookup);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// Ctrl+V: the clipboard's first character is looked up, or else the root keys it starts with.
static void Paste(HWND hwnd) {
    std::string text;
    if (OpenClipboard(hwnd)) {
        const HANDLE data = GetClipboardData(CF_TEXT);
        const char *bytes = data != nullptr ? static_cast<const char *>(GlobalLock(data)) : nullptr;
        if (bytes != nullptr) {
            text = bytes;
            GlobalUnlock(data);
        }
        CloseClipboard();
    }
    size_t at = text.find_first_not_of(" \t\r\n");
    query.leadByte = 0;
    if (at != std::string::npos && qxnumbering::IsLeadByte(text[at]) && at + 1 < text.size()) {
        TypeByte(hwnd, static_cast<BYTE>(text[at]));
        TypeByte(hwnd, static_cast<BYTE>(text[at + 1]));
        return;
    }
    query.kind = QueryKind::none;
    query.keys[0] = '\0';
    // A code is at most kMaxCodeKeys keys: the letters after them are never looked at, so a
    // long paste neither beeps for each nor holds the window up.
    for (size_t taken = 0;
         at < text.size() && taken < kMaxCodeKeys && std::isalpha(static_cast<BYTE>(text[at])) != 0;
         ++at, ++taken)
        TypeByte(hwnd, static_cast<BYTE>(text[at]));
    if (query.kind == QueryKind::none) {
        // The clipboard gives '?' for a character without a Big5 form (龙, say): the table
        // cannot hold it, and the page says so rather than going back to its prompt.
        if (at != std::string::npos && at < text.size() && text[at] == '?')
            query.kind = QueryKind::outside;
        MessageBeep(0); // nothing to look up
        const int lookup = FindGuidePage(config.pages, "lookup");
        if (lookup >= 0 && page != lookup)
            ShowPage(hwnd, lookup);
        InvalidateRect(hwnd, nullptr, FALSE);
    }
}

static void Paint(HWND hwnd) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(hwnd, &ps);
    const GuideView view{&config, page, &query, &codeIndex, textFont, largeFont, listFont};
    PaintGuide(dc, backBuffer, view);
    EndPaint(hwnd, &ps);
    // The help box goes over the picture on the window itself; the next repaint covers it.
    const bool onLookup = page == FindGuidePage(config.pages, "lookup");
    PicRecord saved{};
    // Punctuation has keys, not roots: the page lists its keys and the box would show roots.
    const bool symbol = qxnumbering::IsSymbolNumber(Ch2No(query.ch));
    if (onLookup && query.kind == QueryKind::character && !symbol &&
        HelpBox(hwnd, query.ch, kHelpBoxCorner.x, kHelpBoxCorner.y, kHelpBoxTarget.x,
                kHelpBoxTarget.y, &saved))
        DeleteObject(saved.bitmap);
}

static void KeyDown(HWND hwnd, WPARAM key) {
    switch (key) {
    case VK_ESCAPE:
    case VK_F4:
        PostMessageA(hwnd, WM_CLOSE, 0, 0);
        break;
    case VK_LEFT:
    case VK_PRIOR:
        if (page > 0)
            PostMessageA(hwnd, WM_COMMAND, CMD_SHOW_PAGE, page - 1);
        break;
    case VK_RIGHT:
    case VK_NEXT:
        if (page + 1 < PageCount())
            PostMessageA(hwnd, WM_COMMAND, CMD_SHOW_PAGE, page + 1);
        break;
    }
}

static void Destroy() {
    FreeGuideConfig(&config);
    if (backBuffer != nullptr)
        DeleteObject(backBuffer);
    backBuffer = nullptr;
    DeleteLessonFonts({&textFont, &largeFont, &listFont});
    PostQuitMessage(0);
}

LRESULT CALLBACK GuideWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        return StartUp(hwnd) ? 0 : -1;

    case WM_SIZE:
        if (config.mainPicture != nullptr && LOWORD(lParam) > 0 && HIWORD(lParam) > 0) {
            if (backBuffer != nullptr)
                DeleteObject(backBuffer);
            backBuffer = CreateBackBuffer(hwnd, LOWORD(lParam), HIWORD(lParam));
        }
        return 0;

    case WM_PAINT:
        if (backBuffer == nullptr)
            break;
        Paint(hwnd);
        return 0;

    case WM_COMMAND:
        if (wParam == CMD_SHOW_PAGE)
            ShowPage(hwnd, static_cast<int>(lParam));
        return 0;

    case WM_CHAR:
        if (wParam == kPasteChar)
            Paste(hwnd);
        else
            TypeByte(hwnd, static_cast<BYTE>(wParam));
        return 0;

    case WM_KEYDOWN:
        KeyDown(hwnd, wParam);
        return 0;

    case WM_LBUTTONUP: {
        const int tab = TabAt(static_cast<short>(LOWORD(lParam)),
                              static_cast<short>(HIWORD(lParam)), config.pages);
        if (tab >= 0 && tab != page)
            PostMessageA(hwnd, WM_COMMAND, CMD_SHOW_PAGE, tab);
        return 0;
    }

    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;

    case WM_DESTROY:
        Destroy();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

BOOL RegisterGuideClass(HINSTANCE instance) {
    WNDCLASSA wc{};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = GuideWndProc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "ICON");
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = szTitle;
    return RegisterClassA(&wc) != 0;
}

HWND CreateGuideWindow(LPCSTR pageName, int showCommand) {
    std::snprintf(firstPage, sizeof firstPage, "%s", pageName != nullptr ? pageName : "");
    page = 0;
    return CreateMainWindow(szTitle, szTitle, showCommand);
}

LPCSTR ParseGuideCommandLine(LPCSTR commandLine, LPSTR pageName, int size) {
    while (*commandLine == ' ')
        ++commandLine;
    int n = 0;
    if (*commandLine != '/') {
        while (*commandLine != '\0' && *commandLine != ' ') {
            if (n + 1 < size)
                pageName[n++] = *commandLine;
            ++commandLine;
        }
        while (*commandLine == ' ')
            ++commandLine;
    }
    if (size > 0)
        pageName[n] = '\0';
    return HandBackText(commandLine); // the window to show again at the end
}

int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE, LPSTR szCmdLine, int iCmdShow) {
    char pageName[16];
    const char *handBack = ParseGuideCommandLine(szCmdLine, pageName, sizeof pageName);
    RegisterGuideClass(hInstance);
    // A refused creation has destroyed the window and posted the quit message already.
    CreateGuideWindow(pageName, iCmdShow);
    return RunLessonLoop(handBack);
}

int GuideCurrentPage() {
    return page;
}
const GuideQuery &GuideCurrentQuery() {
    return query;
}
const CodeIndex &GuideCurrentIndex() {
    return codeIndex;
}
