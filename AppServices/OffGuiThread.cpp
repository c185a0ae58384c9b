// A task that waits on a server: on a worker thread, with a nested event loop
// on the GUI thread that ends when the worker has.
#include "AppServices/OffGuiThread.h"
#include "AppServices/PostedCalls.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// The user actions under way on the GUI thread, only ever touched there.
int g_keepGoing = 0;

} // namespace

bool onGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

KeepGuiEventsGoing::KeepGuiEventsGoing()
{
    if (onGuiThread())
        ++g_keepGoing;
}

KeepGuiEventsGoing::~KeepGuiEventsGoing()
{
    if (onGuiThread())
        --g_keepGoing;
}

bool KeepGuiEventsGoing::active() { return onGuiThread() && g_keepGoing > 0; }

void runOffGuiThread(const std::function<void()>& work)
{
    if (!KeepGuiEventsGoing::active()) {
        work();
        return;
    }
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered by the loop below, even when the work ended
        // before the loop began.
        sigfwd::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // What the loop delivers is no part of the action waiting here.
    const int keepGoing = g_keepGoing;
    g_keepGoing = 0;
    // User input is held back, not lost: a click or a key press meant for
    // the window would start its next step before this one has its answer.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    g_keepGoing = keepGoing;
    // The loop also ends when the application quits; the work is still
    // waited for, as nothing may outlive what it uses here.
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
