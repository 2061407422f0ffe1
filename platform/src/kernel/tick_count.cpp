// tick_count.cpp - GetTickCount: milliseconds since the system started, as a DWORD that wraps
// after 49.7 days. The boot-time clock is monotonic and, like Windows' count, keeps running
// while the machine sleeps.

#include <windows.h>

#include <time.h>

DWORD WINAPI GetTickCount(void) {
    struct timespec now {};
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds = static_cast<unsigned long long>(now.tv_sec) * 1000ULL +
                              static_cast<unsigned long long>(now.tv_nsec) / 1000000ULL;
    return static_cast<DWORD>(milliseconds);
}
