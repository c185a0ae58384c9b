// What Qt calls in this library (a queued start, a timer's turn, an
// instrument's delayed answer) runs code whose announcements reach the
// program's own slots, and those may throw. Qt is not exception safe: the
// exception ends only that call and goes to the error log, as it does in the
// program's own connections.
#pragma once

#include "Imported/FaultJournal/ErrorLogger.h"

#include <QObject>
#include <QTimer>

#include <exception>
#include <utility>

namespace huemeasure {

template <typename Call>
void guarded(Call&& call)
{
    try {
        call();
    } catch (const std::exception& e) {
        FaultJournal::ErrorLogger::instance().errorStream()
            << "An exception escaped the handling of a signal: " << e.what() << '\n';
    } catch (...) {
        FaultJournal::ErrorLogger::instance().errorStream()
            << "An unknown exception escaped the handling of a signal" << '\n';
    }
}

// QTimer::singleShot with the call inside the guard.
template <typename Call>
void singleShotGuarded(int msec, const QObject* context, Call call)
{
    QTimer::singleShot(msec, context, [call = std::move(call)]() mutable { guarded(call); });
}

} // namespace huemeasure
