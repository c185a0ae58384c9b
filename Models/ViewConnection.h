// Connecting a view to a model's signal. The models emit on whichever
// thread changes them, worker threads included; a view's slot must run on
// the view's own (GUI) thread. An emission on another thread is therefore
// queued to the view's thread with copies of its arguments, and dropped when
// the view is gone by then.
#pragma once

#include "Models/ColorObjectModel.h"
#include "AppServices/PostedCalls.h"
#include "AppServices/Signals.h"

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <boost/signals2/connection.hpp>

#include <functional>
#include <tuple>
#include <type_traits>

template <class... Args>
boost::signals2::connection connectToView(boost::signals2::signal<void(Args...)>& signal, QObject* view,
                                          std::function<void(std::decay_t<Args>...)> slot)
{
    static_assert((std::is_copy_constructible_v<std::decay_t<Args>> && ...), "arguments cross threads by copy");
    QPointer<QObject> guard(view);
    return signal.connect([guard, slot](Args... args) {
        QObject* target = guard.data();
        if (!target)
            return;
        if (QThread::currentThread() == target->thread()) {
            slot(args...);
            return;
        }
        auto copies = std::make_tuple(std::decay_t<Args>(args)...);
        sigfwd::invokeMethod(
            target,
            [guard, slot, copies]() {
                if (guard)
                    std::apply(slot, copies);
            },
            Qt::QueuedConnection);
    });
}

// The change signal carries the model by reference; across threads the view
// receives it by shared pointer, which keeps it alive until delivered.
boost::signals2::connection connectChangedToView(ColorObjectModel& model, QObject* view,
                                                 std::function<void(const ColorObjectModelPtr&)> slot);
