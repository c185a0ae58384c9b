#include "Widgets/ListViewClickDelay.h"

#include "AppServices/PostedCalls.h"
#include "AppServices/SignalForwarding.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

DelayedMouseEvent::DelayedMouseEvent(const QMouseEvent& event)
    : QMouseEvent(event.type(), event.position(), event.scenePosition(), event.globalPosition(), event.button(),
                  event.buttons(), event.modifiers(), event.pointingDevice())
{}

DelayedMouseEvent::~DelayedMouseEvent() = default;

ListViewClickDelay::ListViewClickDelay(QWidget* view, Handler press, Handler release)
    : press(std::move(press)), release(std::move(release)), view(view)
{}

ListViewClickDelay::~ListViewClickDelay() = default;

bool ListViewClickDelay::holdPress(QMouseEvent* event)
{
    if (!pendingRelease)
        return false;
    pendingPress = std::make_shared<DelayedMouseEvent>(*event);
    return true;
}

void ListViewClickDelay::holdRelease(QMouseEvent* event)
{
    pendingRelease = std::make_shared<DelayedMouseEvent>(*event);
    auto* timer = new QTimer(pendingRelease.get());
    timer->setSingleShot(true);
    sigfwd::connect(timer, &QTimer::timeout, view, [this] { onDelayTimeout(); });
    timer->start(QApplication::doubleClickInterval());
}

void ListViewClickDelay::onDelayTimeout()
{
    // The timer belongs to the held release: it is not deleted inside its
    // own signal, the flush runs next on the view's queue.
    const std::weak_ptr<DelayedMouseEvent> expired = pendingRelease;
    sigfwd::invokeMethod(
        view,
        [this, expired] {
            // Only the release that waited long enough: a later one waits on.
            if (!expired.expired() && expired.lock() == pendingRelease)
                flush();
        },
        Qt::QueuedConnection);
}

void ListViewClickDelay::flush()
{
    if (const std::shared_ptr<DelayedMouseEvent> held = std::move(pendingRelease))
        release(held.get());
    if (const std::shared_ptr<DelayedMouseEvent> held = std::move(pendingPress))
        press(held.get());
}

void ListViewClickDelay::beginDoubleClick()
{
    // Also when the first release went on already (a slow double click):
    // the double click's own release must not start the edit either.
    suppressSelectedClickEdit = true;
    if (pendingRelease)
        flush();
    inDoubleClick = true;
}

void ListViewClickDelay::endDoubleClick()
{
    if (!inDoubleClick)
        return;
    inDoubleClick = false;
    suppressSelectedClickEdit = false;
}
