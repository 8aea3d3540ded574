#pragma once
// Blocks of memory kept for reuse by size, so the short-lived objects of every frame (routine
// frames and states, tweens) come back from a list instead of the heap once a play has warmed
// up. Each thread has its own lists; blocks are returned to the heap when the thread ends.
#include <cstddef>
#include <new>

namespace eng {

void* AllocateBlock(std::size_t size);
void FreeBlock(void* p, std::size_t size) noexcept;

// An allocator over the block lists, for std::allocate_shared.
template <class T>
struct BlockAllocator {
    using value_type = T;
    BlockAllocator() = default;
    template <class U>
    BlockAllocator(const BlockAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) {
        static_assert(alignof(T) <= alignof(std::max_align_t));
        return static_cast<T*>(AllocateBlock(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { FreeBlock(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const BlockAllocator<U>&) const noexcept { return true; }
};

}  // namespace eng
