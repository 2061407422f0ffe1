// library_frame.cpp - the library's entry point (attach and detach of the resident data) and
// FileLen.

#include "qxshare.h"
#include "resident_data.h"

namespace {

// Attach steps in order; the first failure ends the attach. Nothing is rolled back: the detach
// releases whatever the steps before the failure loaded.
BOOL AttachProcess() {
    PopFileInit();
    if (!LoadData("Comment"))
        return FALSE;
    if (!LoadKeyboard())
        return FALSE;
    if (!LoadRootTable("qx.tab"))
        return FALSE;
    if (!LoadRootFont("qxglyf.dat"))
        return FALSE;
    return TRUE;
}

void DetachProcess() {
    FreeScoreBox();
    FreeComments();
    FreeKeyboard();
    FreeRootTable();
    FreeRootFont();
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        return AttachProcess();
    case DLL_PROCESS_DETACH:
        DetachProcess();
        return TRUE;
    default:
        return TRUE;
    }
}

LONG WINAPI FileLen(HFILE file) {
    const LONG position = _llseek(file, 0, FILE_CURRENT);
    const LONG length = _llseek(file, 0, FILE_END);
    _llseek(file, position, FILE_BEGIN);
    return length;
}
