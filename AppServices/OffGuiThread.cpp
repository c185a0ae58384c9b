// A task that waits on a server: on a worker thread, with a nested event loop
// on the GUI thread that ends when the worker has.
#include "AppServices/OffGuiThread.h"
#include "AppServices/PostedCalls.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <thread>

namespace {

// The user actions under way on the GUI thread, and the waits the
// application's exit ended, only ever touched there.
int g_keepGoing = 0;
int g_waitsEndedByExit = 0;
int g_waitsHoldingInput = 0;

// The work started by startOffGuiThread that has not ended yet.
struct RunningWork
{
    std::mutex lock;
    std::condition_variable ended;
    std::list<std::string> names;
};

RunningWork& runningWork()
{
    static RunningWork* work = new RunningWork; // outlives detached workers at exit
    return *work;
}

} // namespace

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

KeepGuiEventsGoing::KeepGuiEventsGoing() : m_waitsEndedByExit(g_waitsEndedByExit)
{
    if (onGuiThread())
        ++g_keepGoing;
}

KeepGuiEventsGoing::~KeepGuiEventsGoing()
{
    if (onGuiThread())
        --g_keepGoing;
}

WaitsEndedByExit::WaitsEndedByExit() : m_before(g_waitsEndedByExit) {}

bool WaitsEndedByExit::any() const { return onGuiThread() && g_waitsEndedByExit != m_before; }

bool KeepGuiEventsGoing::active() { return onGuiThread() && g_keepGoing > 0; }

bool KeepGuiEventsGoing::endedByExit() const { return onGuiThread() && g_waitsEndedByExit != m_waitsEndedByExit; }

namespace {

void runWaiting(const std::function<void()>& work, QEventLoop::ProcessEventsFlags flags)
{
    if (!KeepGuiEventsGoing::active()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    // Set by the loop itself as it takes the work's end: a loop that ends
    // without it was ended by the application's exit.
    bool finished = false;
    // The exit and the work's end can come in one round of posted calls:
    // the end then finds the loop already told to stop by the exit.
    bool exitFirst = false;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered by the loop below, even when the work ended
        // before the loop began.
        sigfwd::invokeMethod(
            &loop,
            [&loop, &finished, &exitFirst] {
                finished = true;
                exitFirst = !loop.isRunning();
                loop.quit();
            },
            Qt::QueuedConnection);
    });
    // What the loop delivers is no part of the action waiting here.
    const int keepGoing = g_keepGoing;
    g_keepGoing = 0;
    // Taken as the loop's first event: a loop begun after the application's
    // exit ends before any (the wait is then the work's own, in place).
    bool began = false;
    sigfwd::invokeMethod(
        &loop, [&began] { began = true; }, Qt::QueuedConnection);
    const bool holdsInput = flags.testFlag(QEventLoop::ExcludeUserInputEvents);
    g_waitsHoldingInput += holdsInput ? 1 : 0;
    loop.exec(flags);
    g_waitsHoldingInput -= holdsInput ? 1 : 0;
    g_keepGoing = keepGoing;
    // The loop also ends when the application exits; the work is still
    // waited for, as nothing may outlive what it uses here.
    if (began && (!finished || exitFirst))
        ++g_waitsEndedByExit;
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

void runOffGuiThread(const std::function<void()>& work)
{
    // User input is held back, not lost: a click or a key press meant for
    // the window would start its next step before this one has its answer.
    runWaiting(work, QEventLoop::ExcludeUserInputEvents);
}

void runOffGuiThreadTakingInput(const std::function<void()>& work) { runWaiting(work, QEventLoop::AllEvents); }

bool guiWaitHoldsUserInput() { return onGuiThread() && g_waitsHoldingInput > 0; }

bool processGuiEventsOnce()
{
    if (!onGuiThread()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return true;
    }
    // A loop that ends with the call posted behind what is pending: one
    // round, as processEvents gives, but one that the application's exit
    // ends, so that the exit is seen.
    QEventLoop loop;
    bool began = false, finished = false;
    sigfwd::invokeMethod(
        &loop, [&began] { began = true; }, Qt::QueuedConnection);
    // An exit posted before this round is taken in the same round as the
    // end below, which then finds the loop already told to stop.
    sigfwd::invokeMethod(
        &loop,
        [&loop, &finished] {
            finished = loop.isRunning();
            loop.quit();
        },
        Qt::QueuedConnection);
    const int keepGoing = g_keepGoing;
    g_keepGoing = 0;
    loop.exec(QEventLoop::AllEvents);
    g_keepGoing = keepGoing;
    if (began && !finished)
        ++g_waitsEndedByExit;
    return finished;
}

void startOffGuiThread(const std::string& what, std::function<void()> work)
{
    RunningWork& running = runningWork();
    std::list<std::string>::iterator mine;
    {
        std::lock_guard<std::mutex> guard(running.lock);
        mine = running.names.insert(running.names.end(), what);
    }
    std::thread([work = std::move(work), mine] {
        try {
            work();
        } catch (...) {
            // The work hands its own failures on; nothing may leave a thread.
        }
        RunningWork& done = runningWork();
        std::lock_guard<std::mutex> guard(done.lock);
        done.names.erase(mine);
        done.ended.notify_all();
    }).detach();
}

bool waitForOffGuiWork(std::chrono::milliseconds limit, std::vector<std::string>* running)
{
    RunningWork& work = runningWork();
    std::unique_lock<std::mutex> lock(work.lock);
    const bool none = work.ended.wait_for(lock, limit, [&work] { return work.names.empty(); });
    if (running)
        running->assign(work.names.begin(), work.names.end());
    return none;
}
