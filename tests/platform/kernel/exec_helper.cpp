// exec_helper.cpp - the program the WinExec tests start: it writes the show command, the command
// tail its WinMain received and its own path to the file QX_HELPER_OUT names (under a temporary
// name first, so the test never reads half a report).

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int show) {
    const char *report = std::getenv("QX_HELPER_OUT");
    if (report == nullptr)
        return 2;
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    const std::string temporary = std::string(report) + ".part";
    std::FILE *out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr)
        return 3;
    std::fprintf(out, "%d\n%s\n%s", show, self, commandLine);
    std::fclose(out);
    return std::rename(temporary.c_str(), report) == 0 ? 0 : 4;
}
