// dialog_probe.cpp - a program with a dialog for the automation test: runs the "Settings"
// dialog; OK asks "Start?" (Yes/No) and ends the dialog on Yes. Prints the result and the file
// name field's text, and exits 0 after OK, 1 after Cancel.

#include <windows.h>

#include <cstdio>

#include "dialogs.h"

namespace {

char file_name[256];

INT_PTR CALLBACK settings_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
    case WM_INITDIALOG:
        SetDlgItemTextA(dialog, IDC_FILE, "W2000.TXT");
        CheckRadioButton(dialog, IDC_SEQUENTIAL, IDC_RANDOM, IDC_SEQUENTIAL);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            GetDlgItemTextA(dialog, IDC_FILE, file_name, sizeof file_name);
            if (MessageBoxA(dialog, "Start?", "probe", MB_YESNO | MB_ICONQUESTION) == IDYES)
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    const INT_PTR result = DialogBoxParamA(instance, "Settings", nullptr, settings_proc, 0);
    std::printf("%s %s\n", result == IDOK ? "IDOK" : "IDCANCEL", file_name);
    return result == IDOK ? 0 : 1;
}
