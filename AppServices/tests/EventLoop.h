// Waiting in tests while the event loop runs: for a condition, with a time
// limit, or for a fixed time. Between rounds of events the thread sleeps in
// the event dispatcher, so a wait leaves the CPU to the threads, servers and
// tests it waits beside instead of spinning.
#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>

#include <algorithm>

// How often a wait looks again at a condition that another thread may change
// without posting an event (an atomic, a file, a child process).
constexpr int kEventWaitTickMs = 5;

// Processes what is pending or, with nothing pending, sleeps until an event
// arrives or at most ms milliseconds have passed and processes what arrived.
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

template <class Predicate>
bool waitUntil(Predicate predicate, int timeoutMs = 60000)
{
    const QDeadlineTimer deadline(timeoutMs, Qt::PreciseTimer);
    while (!predicate()) {
        if (deadline.hasExpired())
            return false;
        processEventsWaiting(int(std::min<qint64>(kEventWaitTickMs, deadline.remainingTime())));
    }
    return true;
}

inline void processEventsFor(int ms)
{
    const QDeadlineTimer deadline(ms, Qt::PreciseTimer);
    while (!deadline.hasExpired())
        processEventsWaiting(int(deadline.remainingTime()));
}
