/*
 * dialog_texts.c - checks that every one-line static text of a module's dialogs fits its
 * control, as the host lays the dialog out and draws it: each dialog template of each module
 * is created (hidden) from the module's resources, and each left, centred or right aligned
 * static text is measured with GetTextExtentPoint32 in the control's own font against the
 * control's client width. A text whose control is less than two of its lines high is one line;
 * wider than the control, it wraps or is clipped, and the learner reads it cut.
 *
 *   dialog_texts MODULE...
 *
 * Prints one line per dialog checked ("MODULE DIALOG: N texts"), or "MODULE: no dialogs", and
 * one per cut text ("MODULE DIALOG ID \"TEXT\" EXTENT > WIDTH"), in UTF-8. Exit status: 0 every
 * text fits, 1 a text is cut, 2 a module cannot be read or one of its dialogs cannot be made.
 */
#include <windows.h>

#include <shellapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

static void print_utf8(const wchar_t *text) {
    char utf8[2048];
    WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL);
    fputs(utf8, stdout);
}

static INT_PTR CALLBACK quiet_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    (void)dialog;
    (void)wparam;
    (void)lparam;
    return message == WM_INITDIALOG;
}

struct check {
    const wchar_t *module;
    wchar_t dialog[64];
    int texts;
    int cut;
};

static BOOL CALLBACK check_static(HWND control, LPARAM data) {
    struct check *c = (struct check *)data;
    wchar_t name[32];
    GetClassNameW(control, name, 32);
    const LONG kind = GetWindowLongW(control, GWL_STYLE) & SS_TYPEMASK;
    if (_wcsicmp(name, L"Static") != 0 ||
        (kind != SS_LEFT && kind != SS_CENTER && kind != SS_RIGHT))
        return TRUE;
    wchar_t text[1024];
    const int length = GetWindowTextW(control, text, 1024);
    if (length == 0)
        return TRUE;
    ++c->texts;
    RECT client;
    GetClientRect(control, &client);
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, (HFONT)SendMessageW(control, WM_GETFONT, 0, 0));
    SIZE extent = {0, 0};
    GetTextExtentPoint32W(dc, text, length, &extent);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    if (client.bottom >= 2 * extent.cy || extent.cx <= client.right)
        return TRUE;
    ++c->cut;
    print_utf8(c->module);
    print_utf8(L" ");
    print_utf8(c->dialog);
    printf(" %d \"", (int)(short)GetDlgCtrlID(control));
    print_utf8(text);
    printf("\" %ld > %ld\n", (long)extent.cx, (long)client.right);
    return TRUE;
}

/* The template's style word, for a DIALOG or a DIALOGEX template. */
static DWORD *template_style(void *copy) {
    WORD *words = copy;
    return words[0] == 1 && words[1] == 0xFFFF ? (DWORD *)(words + 6) : (DWORD *)copy;
}

struct module_state {
    const wchar_t *path;
    int dialogs;
    int cut;
    int failed;
};

static BOOL CALLBACK check_dialog(HMODULE module, LPCWSTR type, LPWSTR id, LONG_PTR data) {
    (void)type;
    struct module_state *m = (struct module_state *)data;
    struct check c = {m->path, {0}, 0, 0};
    if (IS_INTRESOURCE(id))
        swprintf(c.dialog, 64, L"#%u", (unsigned)(ULONG_PTR)id);
    else
        wcsncpy(c.dialog, id, 63);
    HRSRC found = FindResourceW(module, id, (LPCWSTR)RT_DIALOG);
    const DWORD size = found != NULL ? SizeofResource(module, found) : 0;
    const void *bytes = size != 0 ? LockResource(LoadResource(module, found)) : NULL;
    void *copy = bytes != NULL ? malloc(size) : NULL;
    HWND dialog = NULL;
    if (copy != NULL) {
        memcpy(copy, bytes, size);
        *template_style(copy) &= ~(DWORD)WS_VISIBLE; /* measured, not shown */
        dialog = CreateDialogIndirectParamW(GetModuleHandleW(NULL), copy, NULL, quiet_dialog, 0);
        free(copy);
    }
    if (dialog == NULL) {
        print_utf8(m->path);
        print_utf8(L" ");
        print_utf8(c.dialog);
        printf(": the dialog could not be made (error %lu)\n", GetLastError());
        m->failed = 1;
        return TRUE;
    }
    EnumChildWindows(dialog, check_static, (LPARAM)&c);
    DestroyWindow(dialog);
    print_utf8(m->path);
    print_utf8(L" ");
    print_utf8(c.dialog);
    printf(": %d texts\n", c.texts);
    ++m->dialogs;
    m->cut += c.cut;
    return TRUE;
}

int main(void) {
    int argc = 0;
    wchar_t **argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2)
        return 2;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        struct module_state m = {argv[i], 0, 0, 0};
        HMODULE module = LoadLibraryExW(argv[i], NULL, LOAD_LIBRARY_AS_DATAFILE);
        if (module != NULL)
            EnumResourceNamesW(module, (LPCWSTR)RT_DIALOG, check_dialog, (LONG_PTR)&m);
        if (module == NULL || m.failed) {
            if (module == NULL) {
                print_utf8(argv[i]);
                printf(": cannot be read (error %lu)\n", GetLastError());
            }
            status = 2;
        } else {
            if (m.dialogs == 0) {
                print_utf8(argv[i]);
                printf(": no dialogs\n");
            }
            if (m.cut != 0 && status == 0)
                status = 1;
        }
        if (module != NULL)
            FreeLibrary(module);
    }
    return status;
}
