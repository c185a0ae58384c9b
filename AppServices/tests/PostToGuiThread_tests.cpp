#include "AppServices/tests/TestSupport.h"
#include "AppServices/PostToGuiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

void processUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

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

} // namespace
