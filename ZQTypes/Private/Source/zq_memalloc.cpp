// Heap blocks, the small-block pool and the per-thread ring of temporaries.
#include "ZQTypes/zq_memalloc.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_iinterface.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

// Hands out memory in three ways that must not be mixed: plain heap blocks that raise
// ZQ_EOutOfMemory when the heap fails, pool blocks with a hidden 16-byte header, and a ring of
// temporaries per thread. Pool blocks start as heap blocks and, up to 4096 bytes, go back to a
// locked free list of their class, so another thread may free them. A temporary lives until its
// ring slot comes round again or the thread ends.
const char* const kSource = "ZQTypes/Private/Source/zq_memalloc";

// Pool blocks carry a header in front of the caller's bytes. It is 16 bytes
// (not 4) so that the caller's address keeps the heap's alignment; while a
// block is free the header holds the link of its class's free list.
union alignas(16) PoolHeader
{
    uint32_t sizeClass;
    PoolHeader* next;
    unsigned char bytes[16];
};
static_assert(sizeof(PoolHeader) == 16);

constexpr unsigned kClassCapacity[4] = {32, 128, 512, 4096};
constexpr uint32_t kOwnSize = 4;

struct Pool
{
    std::mutex lock;
    PoolHeader* freeList[4] = {};
};

Pool& ThePool()
{
    // Not destroyed at exit, so a block freed by a late static destructor still finds the lock and
    // the lists.
    static Pool* pool = new Pool; // free blocks are kept for the life of the process
    return *pool;
}

// Picks the smallest class that holds length: 32 gives 0, 33 gives 1, 4096 gives 3, and 4097 gives
// kOwnSize, which means a heap block of its own.
uint32_t ClassFor(unsigned length)
{
    for (uint32_t c = 0; c < 4; ++c)
        if (length <= kClassCapacity[c])
            return c;
    return kOwnSize;
}

PoolHeader* HeaderOf(void* block) { return static_cast<PoolHeader*>(block) - 1; }

unsigned HeaderedSize(unsigned length)
{
    // Keeps the sum from wrapping round to a tiny size: 4294967279 is the largest length that
    // passes and gives exactly 4294967295.
    if (length > UINT32_MAX - sizeof(PoolHeader))
        zq_raise<ZQ_EOutOfMemory>(kSource, 25);
    return length + static_cast<unsigned>(sizeof(PoolHeader));
}

struct RingSlot
{
    void* pointer = nullptr;
    bool owned = false;
};

void ReleaseSlot(RingSlot& slot)
{
    if (slot.owned)
        delete static_cast<ZQ_IInterface*>(slot.pointer);
    else
        std::free(slot.pointer);
    slot.pointer = nullptr;
    slot.owned = false;
}

// One ring per thread, so that a text one thread still uses is never handed
// to another; the ring releases what it holds when the thread ends.
struct Ring
{
    RingSlot slots[zq_tempring_size];
    uint16_t position = 0;

    ~Ring()
    {
        for (RingSlot& s : slots)
            ReleaseSlot(s);
    }
    RingSlot& Next()
    {
        RingSlot& s = slots[position];
        position = static_cast<uint16_t>((position + 1) % zq_tempring_size);
        return s;
    }
};

Ring& TheRing()
{
    thread_local Ring ring;
    return ring;
}

void NewHandler() { zq_raise<ZQ_EOutOfMemory>(kSource, 218); }

} // namespace

void* zq_malloc(unsigned size)
{
    if (size == 0)
        return nullptr;
    void* p = std::malloc(size);
    if (!p)
        zq_raise<ZQ_EOutOfMemory>(kSource, 25);
    return p;
}

void* zq_calloc(unsigned count, unsigned size)
{
    if (count == 0 || size == 0)
        return nullptr;
    void* p = std::calloc(count, size);
    if (!p)
        zq_raise<ZQ_EOutOfMemory>(kSource, 36);
    return p;
}

void* zq_realloc(void* block, unsigned size)
{
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    void* p = block ? std::realloc(block, size) : std::malloc(size);
    if (!p)
        zq_raise<ZQ_EOutOfMemory>(kSource, 47);
    return p;
}

void* zq_free(void* block)
{
    std::free(block);
    return nullptr;
}

void* zq_memdup(const void* source, unsigned length)
{
    void* p = zq_malloc(length);
    if (p)
        std::memcpy(p, source, length);
    return p;
}

void* zq_poolalloc(unsigned length)
{
    const uint32_t c = ClassFor(length);
    PoolHeader* h = nullptr;
    if (c == kOwnSize) {
        h = static_cast<PoolHeader*>(zq_malloc(HeaderedSize(length)));
    } else {
        Pool& pool = ThePool();
        {
            std::lock_guard guard(pool.lock);
            h = pool.freeList[c];
            if (h)
                pool.freeList[c] = h->next;
        }
        // The heap is asked after the lock is dropped, and for the full class capacity rather than
        // length, so that the block fits any later request of its class.
        if (!h)
            h = static_cast<PoolHeader*>(zq_malloc(HeaderedSize(kClassCapacity[c])));
    }
    // Written on each allocation, since the free-list link has overwritten the class of a reused
    // block.
    h->sizeClass = c;
    return h + 1;
}

void* zq_poolcalloc(unsigned length)
{
    void* p = zq_poolalloc(length);
    std::memset(p, 0, length);
    return p;
}

void* zq_poolrealloc(void* block, unsigned length)
{
    if (!block)
        return zq_poolalloc(length);
    PoolHeader* h = HeaderOf(block);
    const uint32_t current = h->sizeClass;
    // A pooled block stays put as long as its class can hold length: 100 bytes (class 1) grow to
    // 128 in place, while 129 move on to class 2. A block of its own size goes through zq_realloc
    // each time and joins a class when it shrinks far enough.
    if (current != kOwnSize && kClassCapacity[current] >= length)
        return block;
    const uint32_t c = ClassFor(length);
    const unsigned size = HeaderedSize(c == kOwnSize ? length : kClassCapacity[c]);
    h = static_cast<PoolHeader*>(zq_realloc(h, size));
    h->sizeClass = c;
    return h + 1;
}

void zq_poolfree(void* block)
{
    if (!block)
        return;
    PoolHeader* h = HeaderOf(block);
    const uint32_t c = h->sizeClass;
    if (c == kOwnSize) {
        zq_free(h);
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard guard(pool.lock);
    h->next = pool.freeList[c];
    pool.freeList[c] = h;
}

char* zq_tempbuf(unsigned size)
{
    RingSlot& slot = TheRing().Next();
    void* p;
    if (slot.owned) {
        // Allocated before the release, so that a failure leaves the slot's object in place. That
        // object was not made by malloc, so it cannot be resized as a buffer can.
        p = zq_malloc(size);
        ReleaseSlot(slot);
    } else {
        p = zq_realloc(slot.pointer, size);
    }
    slot.pointer = p;
    slot.owned = false;
    return static_cast<char*>(p);
}

namespace {

void Keep(void* pointer, bool owned)
{
    RingSlot& slot = TheRing().Next();
    ReleaseSlot(slot);
    slot.pointer = pointer;
    slot.owned = owned;
}

} // namespace

void* zq_tempkeep(void* block)
{
    // The ring will pass the block to free, so it must come from the zq_malloc family and not from
    // the pool, and the caller must not free it.
    Keep(block, false);
    return block;
}

ZQ_IInterface* zq_tempkeep(ZQ_IInterface* object)
{
    Keep(object, true);
    return object;
}

std::new_handler zq_install_new_handler() { return std::set_new_handler(&NewHandler); }

std::new_handler zq_remove_new_handler() { return std::set_new_handler(nullptr); }
