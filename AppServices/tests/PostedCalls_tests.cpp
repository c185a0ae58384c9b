// Function objects posted through a timer or to an object's thread: an
// exception one throws ends only that call and is logged as a connected
// slot's is; the calls after it run.
#include "AppServices/PostedCalls.h"
#include "AppServices/tests/EventLoop.h"
#include "AppServices/tests/TestSupport.h"
#include "AppServices/tests/CallRecord.h"

#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// The text of a standard exception and a newline follow this prefix in the log.
const std::string kKnown = "An exception escaped the handling of a signal: ";
// A thrown value that is no standard exception has no text to add, so this message is complete,
// newline included.
const std::string kUnknown = "An unknown exception escaped the handling of a signal\n";

using Ran = CallRecord;

TEST(PostedCalls, ATimersThrowingCallEndsOnlyItselfAndIsLogged)
{
    ScopedRecordingLogger logger;
    Ran ran;
    QObject context;
    sigfwd::singleShot(0, &context, [&ran] {
        ran.add("first");
        throw std::runtime_error("no such ink: 1");
    });
    // This uses the overload that takes a timer type, and throws an int to reach the branch for
    // unknown exceptions.
    sigfwd::singleShot(0, Qt::PreciseTimer, &context, [&ran] {
        ran.add("second");
        throw 42;
    });
    sigfwd::singleShot(1, &context, [&ran] { ran.add("third"); });
    // Timers fire only while the event loop runs, so nothing above has been called before this
    // wait.
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 3; }, 10000));
    EXPECT_EQ(ran.taken(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 1\n", kUnknown}));
}

TEST(PostedCalls, AContextGoneBeforeTheTimerRunsNothing)
{
    ScopedRecordingLogger logger;
    Ran ran;
    auto* context = new QObject;
    sigfwd::singleShot(0, context, [&ran] { ran.add("gone"); });
    // The timer is already pending but no event has been handled yet, so its call must be dropped
    // together with the context.
    delete context;
    QObject alive;
    // This later timer is the end mark: once it has run, the earlier one would have run too if it
    // were still alive.
    sigfwd::singleShot(1, &alive, [&ran] { ran.add("alive"); });
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 1; }, 10000));
    EXPECT_EQ(ran.taken(), (std::vector<std::string>{"alive"}));
    EXPECT_TRUE(logger.log.errors.empty());
}

TEST(PostedCalls, AQueuedThrowingCallEndsOnlyItselfAndIsLogged)
{
    ScopedRecordingLogger logger;
    Ran ran;
    QObject context;
    // True means that the call was handed over. It says nothing about how the call ends, which is
    // why a throwing call also returns true.
    EXPECT_TRUE(sigfwd::invokeMethod(
        &context,
        [&ran] {
            ran.add("queued");
            throw std::runtime_error("no such ink: 2");
        },
        Qt::QueuedConnection));
    EXPECT_TRUE(sigfwd::invokeMethod(
        &context, [&ran] { ran.add("after"); }, Qt::QueuedConnection));
    EXPECT_TRUE(ran.taken().empty()); // nothing ran inline
    ASSERT_TRUE(waitUntil([&] { return ran.size() == 2; }, 10000));
    EXPECT_EQ(ran.taken(), (std::vector<std::string>{"queued", "after"}));
    // A direct call runs at once, inside the same guard.
    EXPECT_TRUE(sigfwd::invokeMethod(
        &context, [] { throw 7; }, Qt::DirectConnection));
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 2\n", kUnknown}));
}

// A call another thread waits for runs in the context's thread; its
// exception is caught there and the waiting thread goes on.
TEST(PostedCalls, ABlockingCallFromAnotherThreadThatThrowsLetsTheCallerGoOn)
{
    ScopedRecordingLogger logger;
    Ran ran;
    QObject context;
    // Written in one thread and read in another, hence the atomics.
    std::atomic<QThread*> ranIn{nullptr};
    std::atomic<bool> handedOver{false}, done{false};
    std::thread worker([&] {
        // This blocks the worker until the main thread handles the event, so the main thread has
        // to run its event loop before it joins; joining first would deadlock.
        handedOver = sigfwd::invokeMethod(
            &context,
            [&] {
                ranIn = QThread::currentThread();
                throw std::runtime_error("no such ink: 3");
            },
            Qt::BlockingQueuedConnection);
        ran.add("caller went on");
        done = true;
    });
    // The result is kept and asserted only after the join. A failed ASSERT returns at once, and
    // destroying a thread that is still joinable ends the program.
    const bool finished = waitUntil([&] { return done.load(); }, 10000);
    worker.join();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(handedOver.load());
    EXPECT_EQ(ranIn.load(), QThread::currentThread());
    // The throwing call adds no entry, so this single one shows that the worker continued past the
    // blocking call.
    EXPECT_EQ(ran.taken(), (std::vector<std::string>{"caller went on"}));
    EXPECT_EQ(logger.log.errors, (std::vector<std::string>{kKnown + "no such ink: 3\n"}));
}

} // namespace
