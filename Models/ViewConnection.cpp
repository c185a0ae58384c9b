// Delivery of model signals on the view's thread.
#include "Models/ViewConnection.h"

#include "AppServices/PostedCalls.h"

boost::signals2::connection connectChangedToView(ColorObjectModel& model, QObject* view,
                                                 std::function<void(const ColorObjectModelPtr&)> slot)
{
    QPointer<QObject> guard(view);
    return model.changed.connect([guard, slot](const ColorObjectModel& emitter) {
        QObject* target = guard.data();
        if (!target)
            return;
        // A model not held by a shared pointer cannot outlive this call.
        ColorObjectModelPtr held = const_cast<ColorObjectModel&>(emitter).weak_from_this().lock();
        if (QThread::currentThread() == target->thread()) {
            slot(held);
            return;
        }
        if (!held)
            return;
        sigfwd::invokeMethod(
            target,
            [guard, slot, held]() {
                if (guard)
                    slot(held);
            },
            Qt::QueuedConnection);
    });
}
