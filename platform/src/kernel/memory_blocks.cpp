// memory_blocks.cpp - GlobalAlloc and friends over a handle table. A movable block's handle
// names a table slot and the slot's generation, so a stale, freed or foreign handle is refused
// without ever being dereferenced. A fixed block's handle is its address, as on Windows, and is
// looked up among the live fixed blocks before use.

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

namespace qx::kernel {
namespace {

constexpr unsigned max_lock_count = GMEM_LOCKCOUNT; // the count saturates there, as on Windows

// Block memory is 16-byte aligned, which keeps fixed handles (addresses) apart from movable
// ones (see below).
constexpr std::align_val_t block_alignment{16};

struct AlignedDelete {
    void operator()(std::byte *bytes) const { ::operator delete[](bytes, block_alignment); }
};
using Bytes = std::unique_ptr<std::byte[], AlignedDelete>;

// Bytes of a block; capacity may exceed size after a shrink, so a locked block can grow back in
// place.
struct Storage {
    Bytes bytes;
    size_t size = 0;
    size_t capacity = 0;

    static bool make(Storage &out, size_t size, bool zero) {
        Bytes bytes(static_cast<std::byte *>(
            ::operator new[](std::max<size_t>(size, 1), block_alignment, std::nothrow)));
        if (!bytes)
            return false;
        if (zero)
            std::memset(bytes.get(), 0, size);
        out = {std::move(bytes), size, std::max<size_t>(size, 1)};
        return true;
    }

    // Resizes in place when the capacity allows; zeroes the grown part when asked.
    bool resize_in_place(size_t new_size, bool zero) {
        if (!bytes || new_size > capacity)
            return false;
        if (zero && new_size > size)
            std::memset(bytes.get() + size, 0, new_size - size);
        size = new_size;
        return true;
    }

    // Moves the contents into new storage of new_size bytes.
    bool move_to(size_t new_size, bool zero) {
        Storage fresh;
        if (!make(fresh, new_size, false))
            return false;
        const size_t kept = std::min(size, new_size);
        if (kept > 0)
            std::memcpy(fresh.bytes.get(), bytes.get(), kept);
        if (zero && new_size > kept)
            std::memset(fresh.bytes.get() + kept, 0, new_size - kept);
        *this = std::move(fresh);
        return true;
    }
};

// Handle values: a movable handle is (generation << 32) | (slot << 4) | 8; fixed blocks are
// 16-byte aligned addresses. The two can never be confused.
constexpr uintptr_t movable_tag = 8;
constexpr uintptr_t tag_mask = 15;
constexpr uintptr_t slot_mask = 0x0FFFFFFF;

class MemoryBlocks {
  public:
    HGLOBAL allocate(UINT flags, SIZE_T bytes) {
        std::lock_guard lock(mutex_);
        const bool zero = (flags & GMEM_ZEROINIT) != 0;
        if ((flags & GMEM_MOVEABLE) == 0) {
            // Windows gives a zero-byte fixed block one byte.
            Storage storage;
            if (!Storage::make(storage, std::max<SIZE_T>(bytes, 1), zero))
                return out_of_memory();
            return add_fixed(std::move(storage));
        }
        Storage storage;
        // A zero-byte movable block is allocated discarded: it has a handle and no memory.
        if (bytes > 0 && !Storage::make(storage, bytes, zero))
            return out_of_memory();
        return add_movable(std::move(storage));
    }

    LPVOID lock(HGLOBAL handle) {
        std::lock_guard lock(mutex_);
        if (Movable *block = find_movable(handle)) {
            if (!block->storage.bytes || block->storage.size == 0) {
                SetLastError(ERROR_DISCARDED);
                return nullptr;
            }
            if (block->locks < max_lock_count)
                ++block->locks;
            return block->storage.bytes.get();
        }
        if (find_fixed(handle))
            return handle;
        return invalid<LPVOID>(nullptr);
    }

    BOOL unlock(HGLOBAL handle) {
        std::lock_guard lock(mutex_);
        if (Movable *block = find_movable(handle)) {
            if (block->locks == 0) {
                SetLastError(ERROR_NOT_LOCKED);
                return FALSE;
            }
            if (--block->locks > 0)
                return TRUE;
            SetLastError(NO_ERROR);
            return FALSE;
        }
        if (find_fixed(handle))
            return TRUE;
        return invalid(FALSE);
    }

    HGLOBAL free(HGLOBAL handle) {
        if (handle == nullptr)
            return nullptr;
        std::lock_guard lock(mutex_);
        if (Movable *block = find_movable(handle)) {
            const auto slot = static_cast<uint32_t>(block - slots_.data());
            block->storage = Storage();
            block->locks = 0;
            block->in_use = false;
            // A slot whose generation would wrap is retired rather than reused.
            if (++block->generation != 0)
                free_slots_.push_back(slot);
            return nullptr;
        }
        if (fixed_.erase(reinterpret_cast<uintptr_t>(handle)) > 0)
            return nullptr;
        return invalid(handle);
    }

    SIZE_T size(HGLOBAL handle) {
        std::lock_guard lock(mutex_);
        if (Movable *block = find_movable(handle))
            return block->storage.bytes ? block->storage.size : 0;
        if (Storage *fixed = find_fixed(handle))
            return fixed->size;
        return invalid<SIZE_T>(0);
    }

    HGLOBAL reallocate(HGLOBAL handle, SIZE_T bytes, UINT flags) {
        std::lock_guard lock(mutex_);
        const bool zero = (flags & GMEM_ZEROINIT) != 0;
        const bool may_move = (flags & GMEM_MOVEABLE) != 0;
        if (Movable *block = find_movable(handle)) {
            if (flags & GMEM_MODIFY)
                return handle; // already movable; the other attributes are obsolete
            if (bytes == 0) {
                // Shrinking to nothing discards the block; locked memory is never discarded.
                if (block->locks > 0) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return nullptr;
                }
                block->storage = Storage();
                return handle;
            }
            if (block->storage.resize_in_place(bytes, zero))
                return handle;
            if (!block->storage.bytes) {
                if (!Storage::make(block->storage, bytes, zero))
                    return out_of_memory();
                return handle;
            }
            // A locked block moves only when the caller allows it with GMEM_MOVEABLE.
            if (block->locks > 0 && !may_move)
                return out_of_memory();
            if (!block->storage.move_to(bytes, zero))
                return out_of_memory();
            return handle;
        }
        const auto fixed_entry = fixed_.find(reinterpret_cast<uintptr_t>(handle));
        if (handle == nullptr || fixed_entry == fixed_.end())
            return invalid<HGLOBAL>(nullptr);
        Storage &fixed = fixed_entry->second;
        if (flags & GMEM_MODIFY) {
            if (!may_move)
                return handle;
            // The fixed block becomes movable: same memory, a new handle.
            Storage storage = std::move(fixed);
            fixed_.erase(fixed_entry);
            return add_movable(std::move(storage));
        }
        const SIZE_T wanted = std::max<SIZE_T>(bytes, 1);
        if (fixed.resize_in_place(wanted, zero))
            return handle;
        // A fixed block moves only with GMEM_MOVEABLE; its new address is its new handle.
        if (!may_move)
            return out_of_memory();
        Storage moved = std::move(fixed);
        if (!moved.move_to(wanted, zero)) {
            fixed = std::move(moved);
            return out_of_memory();
        }
        fixed_.erase(fixed_entry);
        return add_fixed(std::move(moved));
    }

  private:
    struct Movable {
        Storage storage;
        uint32_t generation = 1;
        unsigned locks = 0;
        bool in_use = false;
    };

    static HGLOBAL out_of_memory() {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }

    template <typename T> static T invalid(T result) {
        SetLastError(ERROR_INVALID_HANDLE);
        return result;
    }

    HGLOBAL add_fixed(Storage storage) {
        const auto address = reinterpret_cast<uintptr_t>(storage.bytes.get());
        fixed_.emplace(address, std::move(storage));
        return reinterpret_cast<HGLOBAL>(address);
    }

    HGLOBAL add_movable(Storage storage) {
        uint32_t slot = 0;
        if (!free_slots_.empty()) {
            // Oldest freed slot first, so a stale handle's slot is reused as late as possible.
            slot = free_slots_.front();
            free_slots_.pop_front();
        } else {
            if (slots_.size() > slot_mask)
                return out_of_memory();
            slot = static_cast<uint32_t>(slots_.size());
            slots_.emplace_back();
        }
        Movable &block = slots_[slot];
        block.storage = std::move(storage);
        block.locks = 0;
        block.in_use = true;
        const uintptr_t value = (static_cast<uintptr_t>(block.generation) << 32) |
                                (static_cast<uintptr_t>(slot) << 4) | movable_tag;
        return reinterpret_cast<HGLOBAL>(value);
    }

    Movable *find_movable(HGLOBAL handle) {
        const auto value = reinterpret_cast<uintptr_t>(handle);
        if ((value & tag_mask) != movable_tag)
            return nullptr;
        const size_t slot = (value >> 4) & slot_mask;
        const auto generation = static_cast<uint32_t>(value >> 32);
        if (slot >= slots_.size())
            return nullptr;
        Movable &block = slots_[slot];
        if (!block.in_use || block.generation != generation)
            return nullptr;
        return &block;
    }

    Storage *find_fixed(HGLOBAL handle) {
        const auto entry = fixed_.find(reinterpret_cast<uintptr_t>(handle));
        return entry == fixed_.end() ? nullptr : &entry->second;
    }

    std::mutex mutex_;
    std::vector<Movable> slots_;
    std::deque<uint32_t> free_slots_;
    std::unordered_map<uintptr_t, Storage> fixed_;
};

MemoryBlocks &blocks() {
    static MemoryBlocks table;
    return table;
}

} // namespace
} // namespace qx::kernel

using qx::kernel::blocks;

HGLOBAL WINAPI GlobalAlloc(UINT flags, SIZE_T bytes) {
    return blocks().allocate(flags, bytes);
}

HGLOBAL WINAPI GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags) {
    return blocks().reallocate(block, bytes, flags);
}

LPVOID WINAPI GlobalLock(HGLOBAL block) {
    return blocks().lock(block);
}

BOOL WINAPI GlobalUnlock(HGLOBAL block) {
    return blocks().unlock(block);
}

HGLOBAL WINAPI GlobalFree(HGLOBAL block) {
    return blocks().free(block);
}

SIZE_T WINAPI GlobalSize(HGLOBAL block) {
    return blocks().size(block);
}
