// A program for the loader test: prints its command line and module file name, returns 7.

#include <windows.h>

#include <cstdio>
#include <cstring>

extern "C" HINSTANCE ProbeInstance();

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int) {
    char module[MAX_PATH];
    GetModuleFileNameA(ProbeInstance(), module, sizeof module);
    std::printf("winmain [%s] previous=%d library=%s\n", commandLine, previous != nullptr,
                std::strrchr(module, '/') != nullptr ? std::strrchr(module, '/') + 1 : module);
    std::fflush(stdout);
    return instance != nullptr ? 7 : 0;
}
