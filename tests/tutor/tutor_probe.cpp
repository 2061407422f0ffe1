/*
 * tutor_probe.cpp - a stand-in lesson program for the lesson menu's tests: writes its command
 * line to probe.log in the current directory, then hands back as a lesson does.
 */
#include "qxshare.h"

#include <cstdio>
#include <cstring>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
    if (std::FILE *log = std::fopen("probe.log.part", "wb")) {
        std::fprintf(log, "%s", commandLine);
        std::fclose(log);
        std::rename("probe.log.part", "probe.log"); // seen whole or not at all
    }
    if (commandLine[0] == '/' && std::strlen(commandLine) >= 3)
        ReturnMainWindow(commandLine + 3);
    return 0;
}
