// Heap blocks, the pool, the per-thread ring of temporaries and the
// allocation-failure handler.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tstring.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <thread>

namespace {

TEST(MemAlloc, ZeroSizesGiveNoBlock)
{
    EXPECT_EQ(zq_malloc(0), nullptr);
    EXPECT_EQ(zq_calloc(0, 5), nullptr);
    EXPECT_EQ(zq_calloc(5, 0), nullptr);
    void* block = zq_malloc(10);
    ASSERT_NE(block, nullptr);
    // The old pointer must not be used or freed after this, although the result is null.
    EXPECT_EQ(zq_realloc(block, 0), nullptr); // frees the block
    EXPECT_EQ(zq_free(nullptr), nullptr);
}

TEST(MemAlloc, ReallocKeepsContentAndCallocZeroes)
{
    // A null block makes zq_realloc allocate a new one.
    auto* p = static_cast<char*>(zq_realloc(nullptr, 4));
    // Four bytes include the terminator, so the comparison after growing the block can rely on it.
    std::memcpy(p, "abc", 4);
    p = static_cast<char*>(zq_realloc(p, 4000));
    EXPECT_STREQ(p, "abc");
    zq_free(p);
    auto* z = static_cast<unsigned char*>(zq_calloc(16, 4));
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(z[i], 0);
    zq_free(z);
    const char text[] = "duplicate";
    // sizeof counts the terminator too, so 10 bytes are copied for 9 letters.
    void* d = zq_memdup(text, sizeof text);
    EXPECT_EQ(std::memcmp(d, text, sizeof text), 0);
    zq_free(d);
}

TEST(MemAlloc, NewHandlerRaisesOutOfMemoryAtItsRaisePoint)
{
    std::new_handler before = zq_install_new_handler();
    // The installed handler is fetched and called directly, which exercises the failure path
    // without using up memory.
    std::new_handler ours = std::get_new_handler();
    ASSERT_NE(ours, nullptr);
    errno = 0;
    try {
        ours();
        // A handler that returns makes operator new try again, so it has to leave by raising.
        ADD_FAILURE() << "handler returned";
    } catch (const ZQ_EOutOfMemory& e) {
        EXPECT_EQ(e.GetFile(), "ZQTypes/Private/Source/zq_memalloc");
        EXPECT_EQ(e.GetLine(), 218);
        EXPECT_EQ(e.GetMessage(), "ZQ_EOutOfMemory");
    }
    EXPECT_EQ(zq_remove_new_handler(), ours);
    EXPECT_EQ(std::get_new_handler(), nullptr);
    // Removal leaves no handler at all, so the earlier one is put back for the rest of the
    // process.
    std::set_new_handler(before);
}

TEST(MemAlloc, PoolReusesFreedBlocksOfTheSameClass)
{
    void* c2 = zq_poolalloc(300); // class 2 (129..512)
    zq_poolfree(c2);
    // 300 and 129 belong to the same class, so the freed block must come back although the sizes
    // differ.
    void* again = zq_poolalloc(129);
    EXPECT_EQ(again, c2);
    zq_poolfree(again);
    // 30 bytes fall into the smallest class, which must not be served from a freed block of class
    // 2.
    void* c1 = zq_poolalloc(130 - 100); // class 0
    EXPECT_NE(c1, c2);
    zq_poolfree(c1);
}

TEST(MemAlloc, PoolReallocStaysInPlaceWhileTheClassFits)
{
    // The sizes sit at class limits: 33 to 128 stays within one class, 129 is the first size
    // beyond it, and 4097 exceeds the largest class.
    struct Case
    {
        unsigned first;
        unsigned grown;
        bool inPlace;
    } cases[] = {{32, 32, true}, {33, 128, true}, {33, 129, false}, {4096, 4000, true}, {100, 4097, false}};
    for (const Case& c : cases) {
        auto* p = static_cast<unsigned char*>(zq_poolalloc(c.first));
        std::memset(p, 0x5A, c.first);
        auto* q = static_cast<unsigned char*>(zq_poolrealloc(p, c.grown));
        if (c.inPlace) {
            EXPECT_EQ(p, q) << c.first << "->" << c.grown;
        }
        // Only the smaller of the two lengths must survive: 33 bytes for 33 to 129, but 4000 for
        // 4096 to 4000.
        const unsigned kept = c.first < c.grown ? c.first : c.grown;
        for (unsigned i = 0; i < kept; ++i)
            ASSERT_EQ(q[i], 0x5A);
        std::memset(q, 0, c.grown); // the whole new length is usable
        zq_poolfree(q);
    }
}

TEST(MemAlloc, PoolBlocksAreAlignedAndLargeBlocksHaveTheirOwnSize)
{
    // Covers class limits and, with 5000, a block too large for the classes. Pool blocks are
    // reused, so zq_poolcalloc has to clear them itself.
    for (unsigned n : {1u, 32u, 33u, 128u, 512u, 4096u, 5000u}) {
        void* p = zq_poolcalloc(n);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << n;
        auto* bytes = static_cast<unsigned char*>(p);
        for (unsigned i = 0; i < n; ++i)
            ASSERT_EQ(bytes[i], 0);
        zq_poolfree(p);
    }
}

// Counts its own destruction, which shows when the ring lets go of it. The counter has to outlive
// the object, and it is atomic because a ring may release its objects on another thread.
struct Tracked : ZQ_TString
{
    explicit Tracked(std::atomic<int>* counter) : counter(counter) {}
    ~Tracked() override { ++*counter; }
    std::atomic<int>* counter;
};

TEST(MemAlloc, TempTextStaysIntactFor2047FurtherUses)
{
    std::atomic<int> destroyed{0};
    zq_tempkeep(new Tracked(&destroyed));
    char* text = zq_tempbuf(8);
    std::strcpy(text, "kept");
    // The object took one slot and the text the next, so 2046 more uses fill the ring exactly
    // without reaching either.
    for (unsigned i = 0; i < zq_tempring_size - 2; ++i)
        zq_tempbuf(8);
    EXPECT_STREQ(text, "kept");
    EXPECT_EQ(destroyed, 0);
    zq_tempbuf(8); // the 2048th use after the object takes its slot
    EXPECT_EQ(destroyed, 1);
    // The text was handed out one use after the object, so its slot is not yet taken.
    EXPECT_STREQ(text, "kept");
}

TEST(MemAlloc, TempTextsAreNeverHandedToAnotherThread)
{
    char* mine = zq_tempbuf(16);
    std::strcpy(mine, "main thread");
    std::atomic<int> destroyed{0};
    std::thread other([&] {
        // Three full rounds would overwrite the main thread's text if the ring were shared.
        for (unsigned i = 0; i < 3 * zq_tempring_size; ++i) {
            char* t = zq_tempbuf(16);
            std::strcpy(t, "other thread");
        }
        zq_tempkeep(new Tracked(&destroyed));
    });
    // Joining first makes sure the other thread has ended and its ring has been released before
    // the counter is checked.
    other.join();
    EXPECT_STREQ(mine, "main thread");
    // The ring of a finished thread releases what it held.
    EXPECT_EQ(destroyed, 1);
}

TEST(MemAlloc, StringTextsOfConcurrentThreadsStayApart)
{
    // Together the threads use the ring far more than 2048 times, each less.
    std::atomic<bool> ok{true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &ok] {
            const std::string expected = "thread " + std::to_string(t);
            // The temporary string is gone at the end of this statement; the text lives on only
            // because the thread's ring holds it.
            const char* text = ZQ_TString(expected.c_str()).ToUTF8();
            // Four threads make 6000 conversions in all, so a ring of 2048 slots common to them
            // would lose the first texts.
            for (int i = 0; i < 1500; ++i)
                ZQ_TString::Format("%d", i).ToUTF8();
            // Compares contents, not addresses. The flag is only ever set to false, so the threads
            // cannot hide each other's failure.
            if (expected != text)
                ok = false;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_TRUE(ok);
}

} // namespace
