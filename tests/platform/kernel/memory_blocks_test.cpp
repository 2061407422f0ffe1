// Movable and fixed memory blocks: lock counts, Windows' results, and every kind of misuse
// refused without touching memory.

#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr DWORD untouched = 0xDEADBEEF;

bool all_zero(const void *bytes, size_t size) {
    const auto *p = static_cast<const unsigned char *>(bytes);
    for (size_t i = 0; i < size; ++i) {
        if (p[i] != 0)
            return false;
    }
    return true;
}

TEST(MemoryBlocks, MovableBlockLockCountAndUnlockResults) {
    HGLOBAL block = GlobalAlloc(GHND, 16);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 16u);
    auto *first = static_cast<unsigned char *>(GlobalLock(block));
    ASSERT_NE(first, nullptr);
    EXPECT_NE(static_cast<void *>(first), block) << "a movable handle is not its address";
    EXPECT_TRUE(all_zero(first, 16));
    EXPECT_EQ(GlobalLock(block), first);

    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    SetLastError(untouched);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(NO_ERROR)) << "unlocked now: FALSE with NO_ERROR";
    SetLastError(untouched);
    EXPECT_FALSE(GlobalUnlock(block));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_LOCKED));

    // The count saturates at 255, as on Windows: 254 unlocks leave it locked, one more frees it.
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(GlobalLock(block), first);
    for (int i = 0; i < 254; ++i)
        ASSERT_TRUE(GlobalUnlock(block)) << i;
    EXPECT_FALSE(GlobalUnlock(block));

    // A locked block is freed all the same.
    GlobalLock(block);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryBlocks, MisuseIsRefusedWithInvalidHandle) {
    HGLOBAL live = GlobalAlloc(GMEM_MOVEABLE, 32);
    auto *live_bytes = static_cast<char *>(GlobalLock(live));
    ASSERT_NE(live_bytes, nullptr);
    std::memset(live_bytes, 'L', 32);

    HGLOBAL freed = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(freed), nullptr);
    HGLOBAL freed_fixed = GlobalAlloc(GMEM_FIXED, 8);
    ASSERT_EQ(GlobalFree(freed_fixed), nullptr);
    int on_stack = 0;

    const struct {
        const char *what;
        HGLOBAL handle;
    } cases[] = {
        {"freed movable handle", freed},
        {"freed fixed handle", freed_fixed},
        {"data pointer of a movable block", live_bytes},
        {"interior pointer", live_bytes + 8},
        {"stack address", &on_stack},
        {"small number", reinterpret_cast<HGLOBAL>(0x1234)},
        {"movable-looking value of no block", reinterpret_cast<HGLOBAL>(0x8)},
        {"another slot", reinterpret_cast<HGLOBAL>(uintptr_t(live) + 0x10000)},
        {"another generation", reinterpret_cast<HGLOBAL>(uintptr_t(live) + (uintptr_t(1) << 40))},
    };
    for (const auto &c : cases) {
        SetLastError(untouched);
        EXPECT_EQ(GlobalLock(c.handle), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
        SetLastError(untouched);
        EXPECT_FALSE(GlobalUnlock(c.handle)) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
        SetLastError(untouched);
        EXPECT_EQ(GlobalSize(c.handle), 0u) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
        SetLastError(untouched);
        EXPECT_EQ(GlobalReAlloc(c.handle, 64, GMEM_MOVEABLE), nullptr) << c.what;
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
        SetLastError(untouched);
        EXPECT_EQ(GlobalFree(c.handle), c.handle) << c.what << ": a failed free gives it back";
        EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE)) << c.what;
    }
    EXPECT_EQ(on_stack, 0);
    EXPECT_EQ(std::string(live_bytes, 32), std::string(32, 'L')) << "the live block is intact";
    EXPECT_EQ(GlobalSize(live), 32u);
    EXPECT_EQ(GlobalFree(live), nullptr);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalReAlloc(nullptr, 8, GMEM_MOVEABLE), nullptr);
}

TEST(MemoryBlocks, AStaleHandleStaysRefusedWhenItsSlotIsReused) {
    HGLOBAL old_block = GlobalAlloc(GMEM_MOVEABLE, 8);
    ASSERT_EQ(GlobalFree(old_block), nullptr);
    std::vector<HGLOBAL> fresh;
    for (int i = 0; i < 64; ++i)
        fresh.push_back(GlobalAlloc(GMEM_MOVEABLE, 8));
    SetLastError(untouched);
    EXPECT_EQ(GlobalLock(old_block), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(old_block), old_block);
    for (HGLOBAL block : fresh) {
        EXPECT_NE(block, old_block);
        EXPECT_NE(GlobalLock(block), nullptr);
        EXPECT_EQ(GlobalFree(block), nullptr);
    }
}

TEST(MemoryBlocks, ZeroByteMovableBlocksAreDiscarded) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), 0u);
    SetLastError(untouched);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DISCARDED));
    EXPECT_FALSE(GlobalUnlock(block));

    // Reallocating gives the discarded block memory again, under the same handle.
    EXPECT_EQ(GlobalReAlloc(block, 10, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 10u);
    void *bytes = GlobalLock(block);
    ASSERT_NE(bytes, nullptr);
    EXPECT_TRUE(all_zero(bytes, 10));
    SetLastError(untouched);
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), nullptr) << "locked memory is not discarded";
    EXPECT_EQ(GlobalSize(block), 10u);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), 0u);
    EXPECT_EQ(GlobalLock(block), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryBlocks, FixedBlocksAreTheirOwnAddress) {
    HGLOBAL block = GlobalAlloc(GPTR, 24);
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(all_zero(block, 24));
    std::memset(block, 'F', 24);
    EXPECT_EQ(GlobalLock(block), block);
    EXPECT_TRUE(GlobalUnlock(block));
    EXPECT_TRUE(GlobalUnlock(block)) << "fixed memory is never locked";
    EXPECT_EQ(GlobalSize(block), 24u);

    HGLOBAL empty = GlobalAlloc(GMEM_FIXED, 0);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(GlobalSize(empty), 1u) << "a zero-byte fixed block has one byte, as on Windows";
    EXPECT_EQ(GlobalFree(empty), nullptr);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryBlocks, ReAllocMovableKeepsTheHandleAndZeroesOnlyTheGrownPart) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 8);
    std::memcpy(GlobalLock(block), "ABCDEFGH", 8);
    GlobalUnlock(block);
    EXPECT_EQ(GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT), block);
    EXPECT_EQ(GlobalSize(block), 4096u);
    auto *bytes = static_cast<char *>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes, 8), "ABCDEFGH");
    EXPECT_TRUE(all_zero(bytes + 8, 4096 - 8));

    // Locked, it may change size only in place unless GMEM_MOVEABLE allows a move.
    EXPECT_EQ(GlobalReAlloc(block, 4, 0), block) << "shrinking is in place";
    EXPECT_EQ(GlobalSize(block), 4u);
    EXPECT_EQ(GlobalReAlloc(block, 4096, GMEM_ZEROINIT), block) << "growing back fits in place";
    EXPECT_EQ(std::string(bytes, 4), "ABCD");
    EXPECT_TRUE(all_zero(bytes + 4, 4096 - 4));
    SetLastError(untouched);
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    EXPECT_EQ(GlobalSize(block), 4096u) << "a failed realloc keeps the block";
    EXPECT_EQ(std::string(bytes, 4), "ABCD");
    EXPECT_EQ(GlobalReAlloc(block, 1 << 20, GMEM_MOVEABLE), block);
    EXPECT_EQ(GlobalSize(block), size_t(1) << 20);
    bytes = static_cast<char *>(GlobalLock(block));
    EXPECT_EQ(std::string(bytes, 4), "ABCD");

    EXPECT_EQ(GlobalReAlloc(block, 0, GMEM_MODIFY), block) << "GMEM_MODIFY changes no size";
    EXPECT_EQ(GlobalSize(block), size_t(1) << 20);
    EXPECT_EQ(GlobalFree(block), nullptr);
}

TEST(MemoryBlocks, ReAllocFixedMovesOnlyWhenAllowed) {
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 16);
    std::memcpy(block, "0123456789abcdef", 16);
    EXPECT_EQ(GlobalReAlloc(block, 8, 0), block) << "shrinking is in place";
    EXPECT_EQ(GlobalSize(block), 8u);
    SetLastError(untouched);
    EXPECT_EQ(GlobalReAlloc(block, 4096, 0), nullptr);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_ENOUGH_MEMORY));
    HGLOBAL moved = GlobalReAlloc(block, 4096, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(GlobalLock(moved), moved) << "still fixed: the handle is the address";
    EXPECT_EQ(std::string(static_cast<char *>(moved), 8), "01234567");
    EXPECT_TRUE(all_zero(static_cast<char *>(moved) + 8, 4096 - 8));
    if (moved != block) {
        EXPECT_EQ(GlobalSize(block), 0u) << "the old address is no block any more";
    }

    // GMEM_MODIFY | GMEM_MOVEABLE turns it into a movable block over the same memory.
    HGLOBAL movable = GlobalReAlloc(moved, 0, GMEM_MODIFY | GMEM_MOVEABLE);
    ASSERT_NE(movable, nullptr);
    EXPECT_NE(movable, moved);
    EXPECT_EQ(GlobalSize(movable), 4096u);
    EXPECT_EQ(GlobalLock(movable), moved);
    EXPECT_FALSE(GlobalUnlock(movable));
    SetLastError(untouched);
    EXPECT_EQ(GlobalSize(moved), 0u);
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
    EXPECT_EQ(GlobalFree(movable), nullptr);
}

} // namespace
