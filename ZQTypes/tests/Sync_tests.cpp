// Mutex, semaphore and event, exercised across real threads with bounded waits.
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tevent.h"
#include "ZQTypes/zq_tmutex.h"
#include "ZQTypes/zq_tsemaphore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

bool TryLockElsewhere(ZQ_TMutex& m, uint32_t ms)
{
    bool got = false;
    std::thread t([&] {
        got = m.TryLock(ms);
        if (got)
            m.Unlock();
    });
    t.join();
    return got;
}

TEST(Mutex, StaysOwnedUntilEveryLevelIsReleased)
{
    ZQ_TMutex m;
    m.Lock().Lock();
    m.Unlock();
    EXPECT_FALSE(TryLockElsewhere(m, 0));
    m.Unlock();
    EXPECT_TRUE(TryLockElsewhere(m, 0));
}

TEST(Mutex, OwnerTryLockSucceedsAtOnceAndNeedsOneMoreUnlock)
{
    ZQ_TMutex m;
    m.Lock();
    EXPECT_TRUE(m.TryLock(0));
    m.Unlock();
    EXPECT_FALSE(TryLockElsewhere(m, 0));
    m.Unlock();
    EXPECT_TRUE(TryLockElsewhere(m, 0));
}

TEST(Mutex, TryLockGivesUpAfterItsTimeAndSerialisesCounters)
{
    ZQ_TMutex m;
    m.Lock();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(TryLockElsewhere(m, 50));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));
    m.Unlock();

    long counter = 0;
    std::thread a([&] {
        for (int i = 0; i < 10000; ++i) {
            m.Lock();
            ++counter;
            m.Unlock();
        }
    });
    std::thread b([&] {
        for (int i = 0; i < 10000; ++i) {
            m.Lock();
            ++counter;
            m.Unlock();
        }
    });
    a.join();
    b.join();
    EXPECT_EQ(counter, 20000);
}

TEST(Mutex, IsNotFreedByAThreadThatDoesNotHoldIt)
{
    ZQ_TMutex m;
    m.Lock();
    std::thread other([&] { m.Unlock(); });
    other.join();
    EXPECT_FALSE(TryLockElsewhere(m, 0));
    m.Unlock();
    EXPECT_TRUE(TryLockElsewhere(m, 0));
}

TEST(Mutex, WakesAThreadWaitingForItWhenFreed)
{
    ZQ_TMutex m;
    m.Lock();
    std::atomic<bool> got{false};
    std::thread waiting([&] {
        m.Lock();
        got = true;
        m.Unlock();
    });
    std::thread trying([&] {
        if (m.TryLock(60000))
            m.Unlock();
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(got);
    m.Unlock();
    waiting.join();
    trying.join();
    EXPECT_TRUE(got);
    EXPECT_TRUE(TryLockElsewhere(m, 0));
}

TEST(Semaphore, CountsDownAndUp)
{
    ZQ_TSemaphore s(0);
    EXPECT_FALSE(s.TryWait(0));
    s.Release();
    EXPECT_TRUE(s.TryWait(0));
    EXPECT_FALSE(s.TryWait(0));
    ZQ_TSemaphore one;
    EXPECT_TRUE(one.TryWait(0));
    --one;
    one++;
    EXPECT_EQ(one.GetCount(), 0);
}

TEST(Semaphore, RejectsCountsOutsideItsRange)
{
    EXPECT_THROW(ZQ_TSemaphore(-1), ZQ_ECouldNotCreateSemaphore);
    EXPECT_THROW(ZQ_TSemaphore(65536), ZQ_ECouldNotCreateSemaphore);
    ZQ_TSemaphore full(65535);
    try {
        full.Release();
        FAIL() << "a count past the maximum was accepted";
    } catch (const ZQ_ECouldNotUnlockSemaphore& e) {
        EXPECT_EQ(e.GetLine(), 251);
    }
    EXPECT_EQ(full.GetCount(), 65535);
}

TEST(Semaphore, AnotherThreadsReleaseWakesAWaiter)
{
    ZQ_TSemaphore s(0);
    std::thread t([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        s.Release();
    });
    EXPECT_TRUE(s.TryWait(60000));
    t.join();
}

// A waiter that owns the semaphore may destroy it as soon as its wait
// returns; the releasing thread must be done with it by then.
TEST(Semaphore, WaiterMayDestroyItOnceReleased)
{
    for (int round = 0; round < 300; ++round) {
        auto* s = new ZQ_TSemaphore(0);
        std::atomic<bool> waiting{false};
        std::thread waiter([&] {
            waiting = true;
            EXPECT_TRUE(s->TryWait(60000));
            delete s;
        });
        while (!waiting)
            std::this_thread::yield();
        s->Release();
        waiter.join();
    }
}

TEST(Event, SignalWithoutWaiterIsLost)
{
    ZQ_TEvent e;
    e.Signal();
    e.Lock();
    EXPECT_FALSE(e.TimedWait(10));
    EXPECT_EQ(e.GetLockDepth(), 1u); // the level is held again after the time-out
    e.Unlock();
}

TEST(Event, UnlockAllAndRelockRestoreTheDepth)
{
    ZQ_TEvent e;
    e.Lock().Lock().Lock();
    EXPECT_EQ(e.UnlockAll(), 3u);
    EXPECT_EQ(e.GetLockDepth(), 0u);
    // Unlocked: another thread can take it.
    std::thread t([&] {
        e.Lock();
        e.Unlock();
    });
    t.join();
    e.Relock(3);
    EXPECT_EQ(e.GetLockDepth(), 3u);
    e.UnlockAll();
    e.Relock(0);
    EXPECT_EQ(e.GetLockDepth(), 0u);
}

TEST(Event, SignalWakesTheWaiterThatReleasedTheLock)
{
    ZQ_TEvent e;
    std::atomic<bool> waiting{false};
    bool woken = false;
    uint32_t depthAfter = 0;
    std::thread waiter([&] {
        e.Lock();
        waiting = true;
        woken = e.TimedWait(60000);
        depthAfter = e.GetLockDepth();
        e.Unlock();
    });
    while (!waiting)
        std::this_thread::yield();
    // The lock is free only once the waiter waits, so the signal finds it.
    e.Lock();
    e.Signal();
    e.Unlock();
    waiter.join();
    EXPECT_TRUE(woken);
    EXPECT_EQ(depthAfter, 1u);
}

} // namespace
