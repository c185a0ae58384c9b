#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "AppServices/PostToGuiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <functional>
#include <thread>

namespace {

void processUntil(const std::function<bool()>& done) { waitUntil(done, 10000); }

TEST(PostToGuiThread, WorkerPostsRunOnTheGuiThreadInOrder)
{
    QThread* gui = QThread::currentThread();
    std::vector<int> order;
    std::atomic<int> ran{0};
    std::atomic<bool> returned{false};
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i)
            runOnGuiThread(
                [&, i] {
                    EXPECT_EQ(QThread::currentThread(), gui);
                    order.push_back(i);
                    ++ran;
                },
                false);
        returned = true;
    });
    worker.join();
    EXPECT_TRUE(returned);
    EXPECT_EQ(ran.load(), 0); // not run before the GUI thread handles events
    processUntil([&] { return ran.load() == 5; });
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST(PostToGuiThread, BlockingPostFromAWorkerWaitsForTheResult)
{
    std::atomic<bool> done{false};
    int value = 0;
    int seenByWorker = -1;
    std::thread worker([&] {
        runOnGuiThread([&] { value = 42; }, true);
        seenByWorker = value;
        done = true;
    });
    processUntil([&] { return done.load(); });
    worker.join();
    EXPECT_EQ(seenByWorker, 42);
}

TEST(PostToGuiThread, BlockingPostOnTheGuiThreadIsQueuedNotInline)
{
    bool ran = false;
    runOnGuiThread([&] { ran = true; }, true);
    EXPECT_FALSE(ran);
    processUntil([&] { return ran; });
    EXPECT_TRUE(ran);
}

TEST(PostToGuiThread, ThrowingOrEmptyFunctionsAreLoggedNotFatal)
{
    ScopedRecordingLogger logger;
    bool after = false;
    runOnGuiThread([] { throw std::runtime_error("posted failure"); }, false);
    runOnGuiThread(std::function<void()>(), false);
    runOnGuiThread([&] { after = true; }, false);
    processUntil([&] { return after; });
    ASSERT_EQ(logger.log.errors.size(), 2u);
    EXPECT_NE(logger.log.errors[0].find("posted failure"), std::string::npos);
    EXPECT_NE(logger.log.errors[1].find("empty function"), std::string::npos);
}

// The tests' waits sleep in the event dispatcher: a wait that nothing ends
// costs the GUI thread next to no CPU time and still keeps its limit.
std::chrono::nanoseconds threadCpuTime()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(EventLoopWaits, WaitsThatNothingEndsKeepTheirLimitWithoutSpinning)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* name;
        std::function<bool()> wait; // false once it gave up
    };
    const Case cases[] = {
        {"condition never met", [] { return waitUntil([] { return false; }, 300); }},
        {"fixed time",
         [] {
             processEventsFor(300);
             return false;
         }},
    };
    for (const Case& c : cases) {
        const auto start = std::chrono::steady_clock::now();
        const auto cpuBefore = threadCpuTime();
        EXPECT_FALSE(c.wait()) << c.name;
        const auto cpu = threadCpuTime() - cpuBefore;
        const auto wall = std::chrono::steady_clock::now() - start;
        EXPECT_GE(wall, 300ms) << c.name;
        // Only a wait that does not end at its limit; a busy machine may
        // wake it late.
        EXPECT_LT(wall, 60s) << c.name;
        // A spinning wait takes the whole of its 300 ms a core gives it.
        EXPECT_LT(cpu, 60ms) << c.name;
    }
}

TEST(EventLoopWaits, AWaitEndsSoonAfterAnEventOrAnotherThreadMeetsItsCondition)
{
    using namespace std::chrono_literals;
    struct Case
    {
        const char* name;
        bool posts; // the worker posts an event; otherwise it only sets a flag
    };
    const Case cases[] = {{"posted event", true}, {"flag set without an event", false}};
    for (const Case& c : cases) {
        std::atomic<bool> met{false};
        std::thread worker([&] {
            std::this_thread::sleep_for(100ms);
            if (c.posts)
                runOnGuiThread([&] { met = true; }, false);
            else
                met = true;
        });
        const auto start = std::chrono::steady_clock::now();
        const auto cpuBefore = threadCpuTime();
        // A limit far beyond the bound below: a wait that missed the
        // condition and ended only at its limit fails.
        EXPECT_TRUE(waitUntil([&] { return met.load(); }, 600000)) << c.name;
        const auto cpu = threadCpuTime() - cpuBefore;
        const auto wall = std::chrono::steady_clock::now() - start;
        worker.join();
        EXPECT_GE(wall, 100ms) << c.name;
        EXPECT_LT(wall, 120s) << c.name;
        EXPECT_LT(cpu, 40ms) << c.name;
    }
}

} // namespace
