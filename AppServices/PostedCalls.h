// Runs a function object later or in its context object's thread, as
// QTimer::singleShot and QMetaObject::invokeMethod do, inside the guard of
// sigfwd::connect: an exception it throws ends only that call and goes to the
// error log as a connected slot's does.
//     sigfwd::singleShot(0, this, [this] { keepSelectedRowVisible(); });
//     sigfwd::invokeMethod(view, [this] { flush(); }, Qt::QueuedConnection);
// Qt calls a posted function object from its timer or from the receiving
// thread's event loop: an exception leaving it would unwind through Qt's
// event delivery, which is not exception safe. A blocking call from another
// thread is let go once the call ends, thrown or not.
#pragma once

#include "AppServices/SignalForwarding.h"

#include <QMetaObject>
#include <QTimer>

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace sigfwd {

namespace impl {

template <typename Call>
struct GuardedCall
{
    void operator()()
    {
        try {
            std::invoke(call);
        } catch (...) {
            reportEscapedException(std::current_exception());
        }
    }

    Call call;
};

} // namespace impl

// The function object inside the guard, to be handed to Qt.
template <typename Call>
requires std::is_invocable_v < std::decay_t<Call>
& > impl::GuardedCall<std::decay_t<Call>> guarded(Call&& call)
{
    return impl::GuardedCall<std::decay_t<Call>>{std::forward<Call>(call)};
}

// Runs the call once after msec milliseconds in the context object's thread,
// unless the context is gone by then.
template <typename Call>
requires std::is_invocable_v < std::decay_t<Call>
& > void singleShot(int msec, const QObject* context, Call&& call)
{
    QTimer::singleShot(msec, context, guarded(std::forward<Call>(call)));
}

template <typename Call>
requires std::is_invocable_v < std::decay_t<Call>
& > void singleShot(int msec, Qt::TimerType timerType, const QObject* context, Call&& call)
{
    QTimer::singleShot(msec, timerType, context, guarded(std::forward<Call>(call)));
}

// Runs the call in the context object's thread: at once, queued, or waiting
// for it from another thread, as the connection type says. False when Qt
// could not hand it over.
template <typename Call>
requires std::is_invocable_v < std::decay_t<Call>
& > bool invokeMethod(QObject* context, Call&& call, Qt::ConnectionType type = Qt::AutoConnection)
{
    return QMetaObject::invokeMethod(context, guarded(std::forward<Call>(call)), type);
}

} // namespace sigfwd
