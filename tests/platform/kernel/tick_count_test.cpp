// GetTickCount: milliseconds of a monotonic clock.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

TEST(TickCount, IsMonotonicMilliseconds) {
    DWORD previous = GetTickCount();
    for (int i = 0; i < 100000; ++i) {
        const DWORD now = GetTickCount();
        ASSERT_LE(DWORD(now - previous), 1000u) << "never steps back";
        previous = now;
    }
    const DWORD before = GetTickCount();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 49u);
    EXPECT_LT(elapsed, 60000u) << "counts milliseconds, not a finer unit";
}

} // namespace
