#include "AppServices/OffGuiThread.h"
#include "AppServices/PostToGuiThread.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

// Waits until the flag is set, bounded only so that a fault ends the test
// instead of hanging it; true when it was set.
bool waitFor(const std::atomic<bool>& flag)
{
    for (int i = 0; i < 60000 && !flag.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return flag.load();
}

// Work of a user action waits for what only the GUI thread's events can do
// (a timer that fires, a call posted to it): both happen during the wait,
// and the work ran on another thread.
TEST(OffGuiThread, InAUserActionTheWorkWaitsWhileTheGuiThreadsTimersAndPostedCallsRun)
{
    ASSERT_TRUE(onGuiThread());
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<bool> ticked{false}, posted{false};
    QTimer timer;
    timer.setInterval(1);
    QObject::connect(&timer, &QTimer::timeout, [&] { ticked = true; });
    timer.start();
    std::thread::id ranOn;
    const KeepGuiEventsGoing action;
    EXPECT_TRUE(KeepGuiEventsGoing::active());
    const bool sawBoth = offGuiThread([&] {
        ranOn = std::this_thread::get_id();
        runOnGuiThread([&] { posted = true; }, false);
        return waitFor(ticked) && waitFor(posted);
    });
    EXPECT_TRUE(sawBoth) << "the GUI thread's events stood still while the work waited";
    EXPECT_NE(ranOn, gui);
}

// Outside a user action (an item model's question, a constructor, a focus
// change), and for what the events of a wait deliver, no event loop runs:
// the work runs in place, on the GUI thread itself.
TEST(OffGuiThread, OutsideAUserActionAndInTheEventsOfAWaitTheWorkRunsInPlace)
{
    const std::thread::id gui = std::this_thread::get_id();
    std::thread::id outside;
    offGuiThread([&] { outside = std::this_thread::get_id(); });
    EXPECT_EQ(outside, gui);
    EXPECT_FALSE(KeepGuiEventsGoing::active());

    const KeepGuiEventsGoing action;
    std::atomic<bool> delivered{false};
    std::thread::id duringTheWait;
    bool activeDuringTheWait = true;
    offGuiThread([&] {
        runOnGuiThread(
            [&] {
                activeDuringTheWait = KeepGuiEventsGoing::active();
                offGuiThread([&] { duringTheWait = std::this_thread::get_id(); });
                delivered = true;
            },
            false);
        waitFor(delivered);
    });
    EXPECT_TRUE(delivered.load());
    EXPECT_FALSE(activeDuringTheWait);
    EXPECT_EQ(duringTheWait, gui);
    EXPECT_TRUE(KeepGuiEventsGoing::active()) << "the action goes on after its wait";
}

// The application exits while a user action waits on its work: the wait
// ends, the work is still waited for to its end, and the action is told
// that its wait was ended by the exit. A wait begun after the exit runs no
// loop (its work ends in place) and is not told as ended by it; nor is a
// wait that ended with its work.
TEST(OffGuiThread, AWaitTheApplicationsExitEndedIsToldToItsActionAndItsWorkStillEnds)
{
    bool toldBeforeTheExit = true, toldAfterTheExit = false, toldToTheNextAction = true;
    bool workEndedWithTheWait = false, laterWaitEndedItsWork = false;
    QTimer::singleShot(0, qApp, [&] {
        const KeepGuiEventsGoing action;
        offGuiThread([] {});
        toldBeforeTheExit = action.endedByExit();
        std::atomic<bool> exited{false}, workEnded{false};
        offGuiThread([&] {
            runOnGuiThread(
                [&] {
                    QCoreApplication::exit(7);
                    exited = true;
                },
                false);
            workEnded = waitFor(exited);
        });
        workEndedWithTheWait = workEnded.load();
        toldAfterTheExit = action.endedByExit();
        const KeepGuiEventsGoing next;
        std::atomic<bool> ran{false};
        offGuiThread([&] { ran = true; });
        laterWaitEndedItsWork = ran.load();
        toldToTheNextAction = next.endedByExit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_FALSE(toldBeforeTheExit);
    EXPECT_TRUE(workEndedWithTheWait) << "the wait ended before its work";
    EXPECT_TRUE(toldAfterTheExit);
    EXPECT_TRUE(laterWaitEndedItsWork);
    EXPECT_FALSE(toldToTheNextAction);
    const KeepGuiEventsGoing afterwards;
    offGuiThread([] {});
    EXPECT_FALSE(afterwards.endedByExit()) << "a wait in a running application told as ended by its exit";
}

// An exit posted just before a wait's end (one round of posted calls holds
// both) is still told: a round of events answers false, a work's wait tells
// its action. Without an exit both answer as before.
TEST(OffGuiThread, AnExitPostedJustBeforeTheWaitsEndIsStillTold)
{
    bool roundAnswer = true, roundTold = false, workTold = false, plainRound = false, plainWork = true;
    QTimer::singleShot(0, qApp, [&] {
        plainRound = processGuiEventsOnce();
        {
            const KeepGuiEventsGoing action;
            runOffGuiThread([] {});
            plainWork = action.endedByExit();
        }
        const WaitsEndedByExit round;
        QMetaObject::invokeMethod(
            qApp, [] { QCoreApplication::exit(6); }, Qt::QueuedConnection);
        roundAnswer = processGuiEventsOnce();
        roundTold = round.any();
    });
    EXPECT_EQ(QCoreApplication::exec(), 6);
    EXPECT_TRUE(plainRound) << "a round without an exit told of one";
    EXPECT_FALSE(plainWork) << "a wait without an exit told of one";
    EXPECT_FALSE(roundAnswer) << "a round that took an exit answered as ended by itself";
    EXPECT_TRUE(roundTold);
    QTimer::singleShot(0, qApp, [&] {
        const KeepGuiEventsGoing action;
        // The work asks for the exit and ends at once: the exit and the
        // work's end reach the loop together.
        runOffGuiThread([] { runOnGuiThread([] { QCoreApplication::exit(7); }, false); });
        workTold = action.endedByExit();
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_TRUE(workTold) << "the work's action was not told of the exit";
}

TEST(OffGuiThread, AnswersWhatTheWorkAnsweredAndRethrowsWhatItThrew)
{
    const KeepGuiEventsGoing action;
    EXPECT_EQ(offGuiThread([] { return std::string("answered"); }), "answered");
    int ran = 0;
    offGuiThread([&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_THROW(offGuiThread([]() -> int { throw std::runtime_error("no reply"); }), std::runtime_error);
}

TEST(OffGuiThread, OnAnyOtherThreadTheWorkRunsInPlace)
{
    std::thread::id caller, ranOn;
    bool gui = true, active = true;
    std::thread other([&] {
        caller = std::this_thread::get_id();
        gui = onGuiThread();
        const KeepGuiEventsGoing action;
        active = KeepGuiEventsGoing::active();
        offGuiThread([&] { ranOn = std::this_thread::get_id(); });
    });
    other.join();
    EXPECT_FALSE(gui);
    EXPECT_FALSE(active);
    EXPECT_EQ(ranOn, caller);
}

// Work no caller waits for runs on a worker of its own, is named while it
// runs, and counts until it has ended; a wait bounded at zero does not wait.
TEST(OffGuiThread, WorkStartedForNoCallerRunsOnAWorkerAndIsNamedUntilItEnds)
{
    ASSERT_TRUE(waitForOffGuiWork(std::chrono::seconds(60)));
    const std::thread::id gui = std::this_thread::get_id();
    std::atomic<bool> release{false}, started{false};
    std::thread::id ranOn;
    startOffGuiThread("a slow answer", [&] {
        ranOn = std::this_thread::get_id();
        started = true;
        waitFor(release);
    });
    startOffGuiThread("a failing answer", [] { throw std::runtime_error("no reply"); });
    ASSERT_TRUE(waitFor(started));
    std::vector<std::string> running;
    for (int i = 0; i < 60000 && running != std::vector<std::string>{"a slow answer"}; ++i) {
        waitForOffGuiWork(std::chrono::milliseconds(0), &running);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(running, std::vector<std::string>{"a slow answer"}) << "the failing work was not let go of";
    EXPECT_FALSE(waitForOffGuiWork(std::chrono::milliseconds(0), &running));
    release = true;
    EXPECT_TRUE(waitForOffGuiWork(std::chrono::seconds(60), &running));
    EXPECT_TRUE(running.empty());
    EXPECT_NE(ranOn, gui);
}

} // namespace
