// A task that waits on a server: on a worker thread, with a nested event loop
// on the GUI thread that ends when the worker has.
#include "AppServices/OffGuiThread.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QThread>

#include <exception>
#include <thread>

namespace {

// The user actions under way on the GUI thread, and the waits the
// application's exit ended, only ever touched there.
int g_keepGoing = 0;
int g_waitsEndedByExit = 0;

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

bool KeepGuiEventsGoing::active() { return onGuiThread() && g_keepGoing > 0; }

bool KeepGuiEventsGoing::endedByExit() const { return onGuiThread() && g_waitsEndedByExit != m_waitsEndedByExit; }

void runOffGuiThread(const std::function<void()>& work)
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
    std::thread worker([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Queued: delivered by the loop below, even when the work ended
        // before the loop began.
        QMetaObject::invokeMethod(
            &loop,
            [&loop, &finished] {
                finished = true;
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
    QMetaObject::invokeMethod(
        &loop, [&began] { began = true; }, Qt::QueuedConnection);
    // User input is held back, not lost: a click or a key press meant for
    // the window would start its next step before this one has its answer.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    g_keepGoing = keepGoing;
    // The loop also ends when the application exits; the work is still
    // waited for, as nothing may outlive what it uses here.
    if (began && !finished)
        ++g_waitsEndedByExit;
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
