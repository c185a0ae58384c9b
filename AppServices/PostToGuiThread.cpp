// Queued and blocking-queued calls onto the GUI thread.
#include "AppServices/PostToGuiThread.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"

#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <ostream>

namespace {

// A posted function that throws must not end the program from inside the
// event loop; its failure is logged instead.
void runSafely(const VoidFunctionPtr& function)
{
    if (!function) {
        logErrorStream() << "An empty function was posted to the GUI thread" << '\n';
        return;
    }
    try {
        function();
    } catch (const std::exception& e) {
        logErrorStream() << "A function posted to the GUI thread failed: " << e.what() << '\n';
    } catch (...) {
        logErrorStream() << "A function posted to the GUI thread failed" << '\n';
    }
}

} // namespace

PostToGuiThread* PostToGuiThread::instance()
{
    static PostToGuiThread* object = new PostToGuiThread; // lives until exit, like a static
    return object;
}

PostToGuiThread::PostToGuiThread()
{
    // Whichever thread asks first, the poster must live on the GUI thread.
    if (QCoreApplication* app = QCoreApplication::instance())
        moveToThread(app->thread());
    qRegisterMetaType<VoidFunctionPtr>("VoidFunctionPtr");
    sigfwd::connect(this, &PostToGuiThread::_signalPosted, this, &PostToGuiThread::_onSignalPosted,
                    Qt::QueuedConnection);
    sigfwd::connect(this, &PostToGuiThread::_signalPostedBlocking, this, &PostToGuiThread::_onSignalPostedBlocking,
                    Qt::BlockingQueuedConnection);
}

void PostToGuiThread::post(VoidFunctionPtr function, bool blocking)
{
    if (blocking && QThread::currentThread() != thread())
        Q_EMIT _signalPostedBlocking(std::move(function));
    else
        Q_EMIT _signalPosted(std::move(function));
}

void PostToGuiThread::_onSignalPosted(VoidFunctionPtr function) { runSafely(function); }

void PostToGuiThread::_onSignalPostedBlocking(VoidFunctionPtr function) { runSafely(function); }

void runOnGuiThread(const std::function<void()>& function, bool blocking)
{
    PostToGuiThread::instance()->post(function, blocking);
}
