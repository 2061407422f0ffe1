/*
 * qxwinctl.c - drives and photographs the package's windows under Wine, from a second Windows
 * process: finds a top-level window by its title (and class), waits for its state, posts keys
 * and WM_CLOSE, and writes its client area as a 24-bit BMP.
 *
 *   qxwinctl [-c CLASS] wait TITLE shown|hidden|topmost|gone SECONDS
 *   qxwinctl [-c CLASS] says TITLE TEXT SECONDS
 *                                            waits for a shown window with a control reading
 *                                            TEXT (a message box's message); on time-out
 *                                            prints what the windows of that title say
 *   qxwinctl [-c CLASS] key TITLE VK...      WM_KEYDOWN and WM_KEYUP for each virtual key
 *   qxwinctl [-c CLASS] chars TITLE HEX      WM_CHAR for each byte of HEX (Big5 text, as an input
 *                                            method delivers it to a window of code page 950)
 *   qxwinctl [-c CLASS] close TITLE          WM_CLOSE
 *   qxwinctl [-c CLASS] command TITLE ID     WM_COMMAND of a click on the dialog's control ID
 *   qxwinctl [-c CLASS] text TITLE ID TEXT   sets the text of the dialog's control ID (an edit
 *                                            field, or a combo box's), as typing would
 *   qxwinctl [-c CLASS] shot TITLE FILE      the client area as the screen shows it, once two
 *                                            captures 300 ms apart agree (at most 10 s)
 *   qxwinctl [-c CLASS] place TITLE          prints "frame L T R B client X Y": the window's
 *                                            rectangle and its client area's origin on screen
 * TITLE, TEXT and CLASS are the hexadecimal digits of their UTF-8 bytes, which pass Wine's
 * conversion of the command line whatever the host's character set. Exit status: 0 done, 1 not
 * found or timed out, 2 usage.
 */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static wchar_t *window_class;

/* Hexadecimal digits of UTF-8 bytes as a wide string; NULL when they are not. */
static wchar_t *from_hex(const wchar_t *hex) {
    const size_t digits = wcslen(hex);
    if (digits % 2 != 0)
        return NULL;
    char *bytes = calloc(digits / 2 + 1, 1);
    wchar_t *text = calloc(digits / 2 + 1, sizeof(wchar_t));
    for (size_t i = 0; bytes != NULL && i < digits; i += 2) {
        const wchar_t pair[3] = {hex[i], hex[i + 1], 0};
        wchar_t *end;
        bytes[i / 2] = (char)wcstoul(pair, &end, 16);
        if (*end != 0) {
            free(bytes);
            bytes = NULL;
        }
    }
    if (bytes == NULL || text == NULL ||
        (digits > 0 && MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes, -1, text,
                                           (int)(digits / 2 + 1)) == 0)) {
        free(text);
        text = NULL;
    }
    free(bytes);
    return text;
}

static HWND find_window(const wchar_t *title) {
    return FindWindowW(window_class, title);
}

static int wait_state(const wchar_t *title, const wchar_t *state, double seconds) {
    const DWORD deadline = GetTickCount() + (DWORD)(seconds * 1000);
    do {
        HWND w = find_window(title);
        int done;
        if (wcscmp(state, L"gone") == 0)
            done = w == NULL;
        else if (wcscmp(state, L"hidden") == 0)
            done = w != NULL && !IsWindowVisible(w);
        else if (wcscmp(state, L"shown") == 0)
            done = w != NULL && IsWindowVisible(w);
        else if (wcscmp(state, L"topmost") == 0)
            done = w != NULL && IsWindowVisible(w) &&
                   (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
        else
            return 2;
        if (done)
            return 0;
        Sleep(100);
    } while ((LONG)(deadline - GetTickCount()) > 0);
    fwprintf(stderr, L"qxwinctl: gave up waiting for %ls\n", state);
    return 1;
}

struct search {
    const wchar_t *title;
    const wchar_t *text; /* NULL: print every control's text */
    HWND found;
};

static BOOL CALLBACK control_says(HWND control, LPARAM data) {
    struct search *s = (struct search *)data;
    wchar_t text[512];
    GetWindowTextW(control, text, 512);
    if (s->text == NULL) {
        char utf8[1536];
        WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
        fprintf(stderr, "qxwinctl:   control text \"%s\"\n", utf8);
    } else if (wcscmp(text, s->text) == 0) {
        s->found = GetAncestor(control, GA_ROOT);
        return FALSE;
    }
    return TRUE;
}

static BOOL CALLBACK window_says(HWND w, LPARAM data) {
    struct search *s = (struct search *)data;
    wchar_t title[512], name[256];
    GetWindowTextW(w, title, 512);
    GetClassNameW(w, name, 256);
    if (!IsWindowVisible(w) || wcscmp(title, s->title) != 0 ||
        (window_class != NULL && wcscmp(name, window_class) != 0))
        return TRUE;
    EnumChildWindows(w, control_says, data);
    return s->found == NULL;
}

static int wait_says(const wchar_t *title, const wchar_t *text, double seconds) {
    const DWORD deadline = GetTickCount() + (DWORD)(seconds * 1000);
    struct search s = {title, text, NULL};
    do {
        EnumWindows(window_says, (LPARAM)&s);
        if (s.found != NULL)
            return 0;
        Sleep(100);
    } while ((LONG)(deadline - GetTickCount()) > 0);
    fprintf(stderr, "qxwinctl: no such message; the windows of that title say:\n");
    s.text = NULL;
    EnumWindows(window_says, (LPARAM)&s);
    return 1;
}

/* The client area of w from the screen, as top-down 0x00RRGGBB rows; NULL when not found. */
static DWORD *capture(HWND w, int *width, int *height) {
    RECT r;
    POINT origin = {0, 0};
    if (!GetClientRect(w, &r) || !ClientToScreen(w, &origin))
        return NULL;
    *width = r.right;
    *height = r.bottom;
    BITMAPINFO info;
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = *width;
    info.bmiHeader.biHeight = -*height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void *bits = NULL;
    HDC screen = GetDC(NULL);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    DWORD *pixels = NULL;
    if (dib != NULL) {
        HGDIOBJ old = SelectObject(memory, dib);
        BitBlt(memory, 0, 0, *width, *height, screen, origin.x, origin.y, SRCCOPY);
        GdiFlush();
        const size_t size = (size_t)*width * (size_t)*height * 4;
        pixels = malloc(size);
        if (pixels != NULL)
            memcpy(pixels, bits, size);
        SelectObject(memory, old);
        DeleteObject(dib);
    }
    DeleteDC(memory);
    ReleaseDC(NULL, screen);
    return pixels;
}

static int write_bmp(const wchar_t *path, const DWORD *pixels, int width, int height) {
    FILE *f = _wfopen(path, L"wb");
    if (f == NULL)
        return 1;
    const int row = (width * 3 + 3) & ~3;
    const DWORD image = (DWORD)row * (DWORD)height;
    BITMAPFILEHEADER file = {0x4D42, 54 + image, 0, 0, 54};
    BITMAPINFOHEADER header;
    memset(&header, 0, sizeof header);
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = height; /* bottom-up rows */
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biSizeImage = image;
    fwrite(&file, 14, 1, f);
    fwrite(&header, sizeof header, 1, f);
    unsigned char *line = calloc(1, (size_t)row);
    for (int y = height - 1; y >= 0 && line != NULL; --y) {
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[(size_t)y * (size_t)width + (size_t)x];
            line[x * 3] = (unsigned char)p;
            line[x * 3 + 1] = (unsigned char)(p >> 8);
            line[x * 3 + 2] = (unsigned char)(p >> 16);
        }
        fwrite(line, (size_t)row, 1, f);
    }
    free(line);
    return fclose(f) == 0 && line != NULL ? 0 : 1;
}

static int shot(const wchar_t *title, const wchar_t *path) {
    DWORD *last = NULL;
    int width = 0, height = 0;
    for (int attempt = 0; attempt < 34; ++attempt) {
        HWND w = find_window(title);
        int cw = 0, ch = 0;
        DWORD *now = w != NULL ? capture(w, &cw, &ch) : NULL;
        if (now != NULL && last != NULL && cw == width && ch == height &&
            memcmp(now, last, (size_t)cw * (size_t)ch * 4) == 0) {
            const int result = write_bmp(path, now, cw, ch);
            free(now);
            free(last);
            return result;
        }
        free(last);
        last = now;
        width = cw;
        height = ch;
        Sleep(300);
    }
    free(last);
    fwprintf(stderr, L"qxwinctl: no steady picture of the window\n");
    return 1;
}

int main(void) {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    int first = 1;
    if (argc > 2 && wcscmp(argv[1], L"-c") == 0) {
        window_class = from_hex(argv[2]);
        first = 3;
    }
    if (argc - first < 2)
        return 2;
    const wchar_t *verb = argv[first];
    const wchar_t *title = from_hex(argv[first + 1]);
    if (title == NULL || (first == 3 && window_class == NULL))
        return 2;
    const int rest = argc - first - 2;
    wchar_t **args = argv + first + 2;
    if (wcscmp(verb, L"wait") == 0 && rest == 2)
        return wait_state(title, args[0], _wtof(args[1]));
    if (wcscmp(verb, L"says") == 0 && rest == 2) {
        const wchar_t *text = from_hex(args[0]);
        return text != NULL ? wait_says(title, text, _wtof(args[1])) : 2;
    }
    if (wcscmp(verb, L"shot") == 0 && rest == 1)
        return shot(title, args[0]);
    HWND w = find_window(title);
    if (w == NULL && (wcscmp(verb, L"key") == 0 || wcscmp(verb, L"close") == 0 ||
                      wcscmp(verb, L"chars") == 0 || wcscmp(verb, L"command") == 0 ||
                      wcscmp(verb, L"text") == 0 || wcscmp(verb, L"place") == 0)) {
        fwprintf(stderr, L"qxwinctl: no such window\n");
        return 1;
    }
    if (wcscmp(verb, L"chars") == 0 && rest == 1) {
        const size_t digits = wcslen(args[0]);
        for (size_t i = 0; i + 1 < digits; i += 2) {
            const wchar_t pair[3] = {args[0][i], args[0][i + 1], 0};
            PostMessageA(w, WM_CHAR, (WPARAM)wcstoul(pair, NULL, 16), 1);
        }
        return 0;
    }
    if (wcscmp(verb, L"close") == 0 && rest == 0)
        return PostMessageW(w, WM_CLOSE, 0, 0) ? 0 : 1;
    if (wcscmp(verb, L"place") == 0 && rest == 0) {
        RECT frame;
        POINT client = {0, 0};
        if (!GetWindowRect(w, &frame) || !ClientToScreen(w, &client))
            return 1;
        printf("frame %ld %ld %ld %ld client %ld %ld\n", (long)frame.left, (long)frame.top,
               (long)frame.right, (long)frame.bottom, (long)client.x, (long)client.y);
        return 0;
    }
    if (wcscmp(verb, L"command") == 0 && rest == 1) {
        const int id = (int)wcstol(args[0], NULL, 0);
        /* A dialog shown is not yet ready: the common dialogs fill their controls from posted
           messages. Once it has answered a sent message, it reads its own queue again. */
        DWORD_PTR ignored;
        SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 5000, &ignored);
        HWND control = GetDlgItem(w, id);
        return control != NULL &&
                       PostMessageW(w, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), (LPARAM)control)
                   ? 0
                   : 1;
    }
    if (wcscmp(verb, L"text") == 0 && rest == 2) {
        HWND control = GetDlgItem(w, (int)wcstol(args[0], NULL, 0));
        const wchar_t *text = from_hex(args[1]);
        DWORD_PTR done = 0;
        return control != NULL && text != NULL &&
                       SendMessageTimeoutW(control, WM_SETTEXT, 0, (LPARAM)text, SMTO_NORMAL, 5000,
                                           &done) != 0 &&
                       done == TRUE
                   ? 0
                   : 1;
    }
    if (wcscmp(verb, L"key") == 0 && rest >= 1) {
        for (int i = 0; i < rest; ++i) {
            const WPARAM vk = (WPARAM)wcstoul(args[i], NULL, 0);
            const UINT scan = MapVirtualKeyW((UINT)vk, MAPVK_VK_TO_VSC);
            PostMessageW(w, WM_KEYDOWN, vk, 1 | ((LPARAM)scan << 16));
            PostMessageW(w, WM_KEYUP, vk, 1 | ((LPARAM)scan << 16) | (3L << 30));
            Sleep(100);
        }
        return 0;
    }
    return 2;
}
