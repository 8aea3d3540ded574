#include "engine/time/block_pool.h"

#include <cstdlib>
#include <vector>

namespace eng {

namespace {

struct FreeBlockLink {
    FreeBlockLink* next;
};

// Sizes are few (one per kind of object), so a short list of buckets is searched.
struct BlockLists {
    struct Bucket {
        std::size_t size;
        FreeBlockLink* head;
    };
    std::vector<Bucket> buckets;
    // Room for every kind of block from the start: the first free of a new size (in play) does
    // not grow the list.
    BlockLists() { buckets.reserve(32); }
    ~BlockLists();
    Bucket* Find(std::size_t size) {
        for (Bucket& b : buckets)
            if (b.size == size) return &b;
        return nullptr;
    }
};

// Set once the thread's lists are gone: blocks freed later (by objects that outlive them at
// exit) go straight back to the heap.
thread_local bool t_listsGone = false;

BlockLists::~BlockLists() {
    for (Bucket& b : buckets)
        while (FreeBlockLink* l = b.head) {
            b.head = l->next;
            std::free(l);
        }
    t_listsGone = true;
}

BlockLists* Lists() {
    if (t_listsGone) return nullptr;
    thread_local BlockLists lists;
    return &lists;
}

std::size_t Rounded(std::size_t size) {
    const std::size_t a = alignof(std::max_align_t);
    return size < sizeof(FreeBlockLink) ? sizeof(FreeBlockLink) : (size + a - 1) / a * a;
}

}  // namespace

void* AllocateBlock(std::size_t size) {
    size = Rounded(size);
    BlockLists* lists = Lists();
    if (BlockLists::Bucket* b = lists ? lists->Find(size) : nullptr; b && b->head) {
        FreeBlockLink* l = b->head;
        b->head = l->next;
        return l;
    }
    if (void* p = std::malloc(size)) return p;
    throw std::bad_alloc();
}

void FreeBlock(void* p, std::size_t size) noexcept {
    if (!p) return;
    size = Rounded(size);
    BlockLists* lists = Lists();
    if (!lists) {
        std::free(p);
        return;
    }
    BlockLists::Bucket* b = lists->Find(size);
    if (!b) {
        try {
            lists->buckets.push_back({size, nullptr});
        } catch (...) {
            std::free(p);
            return;
        }
        b = &lists->buckets.back();
    }
    auto* l = static_cast<FreeBlockLink*>(p);
    l->next = b->head;
    b->head = l;
}

}  // namespace eng
