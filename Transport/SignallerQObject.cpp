#include "SignallerQObject.h"

#include "AppServices/SignalForwarding.h"

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <memory>
#include <thread>

SignallerQObject::SignallerQObject() = default;
SignallerQObject::~SignallerQObject() = default;

void runOnWorkerThenOnGuiThread(std::function<void()> work, std::function<void()> completion)
{
    auto* signaller = new SignallerQObject;
    // The context is the signaller itself: it lives on this thread, so the
    // worker's emission arrives queued; the function object goes with it.
    // The completion runs once and is released right after, so that what it
    // owns does not wait for the signaller's deferred deletion.
    auto pending = boost::make_shared<std::function<void()>>(std::move(completion));
    sigfwd::connect(signaller, &SignallerQObject::signal, signaller, [pending] {
        std::function<void()> run = std::move(*pending);
        *pending = nullptr;
        if (run)
            run();
    });
    std::thread([signaller, work = std::move(work)]() mutable {
        work();
        work = nullptr;
        Q_EMIT signaller->signal();
        signaller->deleteLater();
    }).detach();
}

void StepWait::ended()
{
    m_ended = true;
    m_loop.quit();
}

bool StepWait::wait()
{
    if (m_ended)
        return true;
    m_loop.exec();
    if (m_ended)
        return true;
    // Only the exit ends the loop otherwise, and no event loop runs after it
    // until the program's own ends: the posted completion is taken here.
    while (!m_ended)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    return false;
}
