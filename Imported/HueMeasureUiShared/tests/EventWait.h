// Waiting in the instrument's tests while the event loop runs. Between rounds
// of events the thread sleeps in the event dispatcher instead of spinning,
// so the simulated instrument's threads get the CPU they are waited for.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

namespace MeasureTest {

// How often a wait looks again at a condition that a thread may change
// without posting an event.
constexpr int kWaitTickMs = 5;

// Processes what is pending or, with nothing pending, sleeps until an event
// arrives or ms milliseconds have passed.
inline void processEventsWaiting(int ms)
{
    if (ms <= 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        return;
    }
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    wake.start(ms);
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

// Runs the event loop until done() holds or ms milliseconds have passed.
template <class Done>
bool runEventsUntil(Done done, int ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        processEventsWaiting(int(std::min<qint64>(kWaitTickMs, deadline.remainingTime())));
    }
    return true;
}

inline void runEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    while (!deadline.hasExpired())
        processEventsWaiting(int(deadline.remainingTime()));
}

} // namespace MeasureTest
