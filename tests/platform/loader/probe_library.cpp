// A library for the loader test: reports each entry-point call on standard output, and refuses
// the attach when PROBE_FAIL is set.

#include <windows.h>
#include <qxwin_loader.h>

#include <cstdio>
#include <cstdlib>

namespace {

BOOL WINAPI ProbeMain(HINSTANCE, DWORD reason, LPVOID) {
    const char *names[] = {"detach", "attach", "thread attach", "thread detach"};
    std::printf("probe %s\n", reason < 4 ? names[reason] : "?");
    std::fflush(stdout);
    return reason == DLL_PROCESS_ATTACH && std::getenv("PROBE_FAIL") != nullptr ? FALSE : TRUE;
}

const HINSTANCE registered = QxRegisterLibrary("PROBE", ProbeMain);

} // namespace

extern "C" __attribute__((visibility("default"))) HINSTANCE ProbeInstance() {
    return registered;
}
