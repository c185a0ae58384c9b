// A per-thread cache of freed blocks of one size, for the small objects that
// a remote call makes and frees by the dozen (the strings read from a peer,
// dictionary entries): taking a cached block costs far less than the
// allocator. Under AddressSanitizer a cached block is poisoned, so that a
// use after it was freed is still found.
#pragma once

#include <cstddef>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ZQ_BLOCK_CACHE_POISON 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_BLOCK_CACHE_POISON 1
#endif
#endif

#ifdef ZQ_BLOCK_CACHE_POISON
#include <sanitizer/asan_interface.h>
#define ZQ_BLOCK_POISON(block, size) ASAN_POISON_MEMORY_REGION(block, size)
#define ZQ_BLOCK_UNPOISON(block, size) ASAN_UNPOISON_MEMORY_REGION(block, size)
#else
#define ZQ_BLOCK_POISON(block, size) ((void)(block), (void)(size))
#define ZQ_BLOCK_UNPOISON(block, size) ((void)(block), (void)(size))
#endif

template <std::size_t Size>
class zq_BlockCache
{
public:
    static void* Take()
    {
        Cache& cache = t_cache;
        if (cache.count == 0)
            return ::operator new(Size);
        void* block = cache.blocks[--cache.count];
        ZQ_BLOCK_UNPOISON(block, Size);
        return block;
    }

    static void Give(void* block)
    {
        Cache& cache = t_cache;
        if (cache.count == kBlocks || cache.closed) {
            ::operator delete(block);
            return;
        }
        if (!cache.draining)
            Drain::Register();
        ZQ_BLOCK_POISON(block, Size);
        cache.blocks[cache.count++] = block;
    }

private:
    static constexpr unsigned kBlocks = 32;
    // Plain data, so that it is there without initialisation for as long as
    // the thread runs, even after the drain below has run.
    struct Cache
    {
        void* blocks[kBlocks];
        unsigned count;
        bool draining; // the drain is registered
        bool closed;   // the drain has run: blocks go to the allocator
    };
    // Gives the cached blocks back when the thread ends.
    struct Drain
    {
        static void Register()
        {
            static thread_local Drain drain;
            t_cache.draining = true;
            (void)drain;
        }
        ~Drain()
        {
            Cache& cache = t_cache;
            while (cache.count > 0) {
                void* block = cache.blocks[--cache.count];
                ZQ_BLOCK_UNPOISON(block, Size);
                ::operator delete(block);
            }
            cache.closed = true;
        }
    };
    static thread_local Cache t_cache;
};

template <std::size_t Size>
thread_local typename zq_BlockCache<Size>::Cache zq_BlockCache<Size>::t_cache{};
