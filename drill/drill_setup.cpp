/*
 * drill_setup.cpp - the settings dialog: practice file, order, start and time limit.
 */

#include "drill_setup.h"

#include "qxshare.h"

#include <cstring>

namespace {

DrillSettings *settings; // the settings the dialog reads and writes
BOOL settingText;        // the dialog itself is setting a field's text
BOOL fileEdited;         // the user has edited the file name since the dialog set it
BOOL startEdited;        // the user has edited the start field since the dialog set it

void SetField(HWND dialog, int id, LPCSTR text) {
    settingText = TRUE;
    SetDlgItemTextA(dialog, id, text);
    settingText = FALSE;
    (id == IDC_FILE_NAME ? fileEdited : startEdited) = FALSE;
}

void SetNumberField(HWND dialog, int id, UINT value) {
    settingText = TRUE;
    SetDlgItemInt(dialog, id, value, FALSE);
    settingText = FALSE;
    if (id == IDC_START)
        startEdited = FALSE;
}

// "題庫": the open dialog, starting from the file name field; a chosen file replaces the
// name and starts the text from its first character, and the focus moves to 開始 so that
// Enter starts the run instead of opening the file dialog again.
void Browse(HWND dialog) {
    char path[260];
    GetDlgItemTextA(dialog, IDC_FILE_NAME, path, 255);
    static const char filter[] = "文字檔 (*.TXT)\0*.txt\0所有檔案 (*.*)\0*.*\0";
    if (!PopFileOpenDlg(dialog, path, "請選擇出題資料來源", filter))
        return;
    SetField(dialog, IDC_FILE_NAME, path);
    SetNumberField(dialog, IDC_START, 1);
    SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDOK)), TRUE);
}

// An unsigned decimal field; anything else reads as 0. Stored in 16 bits.
WORD FieldValue(HWND dialog, int id) {
    BOOL ok = FALSE;
    const UINT value = GetDlgItemInt(dialog, id, &ok, FALSE);
    return ok ? static_cast<WORD>(value) : 0;
}

void Start(HWND dialog) {
    settings->timeLimit = FieldValue(dialog, IDC_TIME_LIMIT);
    GetDlgItemTextA(dialog, IDC_FILE_NAME, settings->practiceFile, sizeof settings->practiceFile);
    const HGLOBAL list = LoadChinaWord(settings->practiceFile);
    if (list == nullptr)
        return; // LoadChinaWord has said why; another choice can be made
    if (IsDlgButtonChecked(dialog, IDC_RANDOM) == BST_CHECKED) {
        RandChinaWord(list);
        settings->startPosition = 0;
    } else {
        auto *words = static_cast<WORD *>(GlobalLock(list));
        const WORD count = words[0];
        WORD start = FieldValue(dialog, IDC_START);
        if (start == 0)
            start = 1;
        while (start > count)
            start = static_cast<WORD>(start - count);
        settings->startPosition = start;
        words[1] = static_cast<WORD>(start - 1);
        GlobalUnlock(list);
    }
    EndDialog(dialog, reinterpret_cast<INT_PTR>(list));
}

INT_PTR CALLBACK SetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetField(dialog, IDC_FILE_NAME, settings->practiceFile);
        SetNumberField(dialog, IDC_TIME_LIMIT, settings->timeLimit);
        CheckRadioButton(dialog, IDC_SEQUENTIAL, IDC_RANDOM,
                         settings->startPosition == 0 ? IDC_RANDOM : IDC_SEQUENTIAL);
        SetNumberField(dialog, IDC_START,
                       settings->startPosition == 0 ? 1 : settings->startPosition);
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return FALSE;

    case WM_SETFOCUS:
        SetFocus(GetDlgItem(dialog, IDC_FILE_NAME));
        return TRUE;

    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_FILE_NAME:
            if (HIWORD(wParam) == EN_CHANGE && !settingText)
                fileEdited = TRUE;
            else if (HIWORD(wParam) == EN_KILLFOCUS && fileEdited && !startEdited)
                SetNumberField(dialog, IDC_START, 1);
            return TRUE;
        case IDC_START:
            if (HIWORD(wParam) == EN_CHANGE && !settingText)
                startEdited = TRUE;
            return TRUE;
        case IDC_SEQUENTIAL:
        case IDC_RANDOM:
            EnableWindow(GetDlgItem(dialog, IDC_START), LOWORD(wParam) == IDC_SEQUENTIAL);
            return TRUE;
        case IDC_BROWSE:
            Browse(dialog);
            return TRUE;
        case IDOK:
            Start(dialog);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

HGLOBAL RunSetupBox(HINSTANCE instance, HWND owner, DrillSettings *drillSettings) {
    settings = drillSettings;
    settingText = fileEdited = startEdited = FALSE;
    const INT_PTR result = DialogBoxParamA(instance, "SetupBox", owner, SetupProc, 0);
    return result == -1 ? nullptr : reinterpret_cast<HGLOBAL>(result);
}
