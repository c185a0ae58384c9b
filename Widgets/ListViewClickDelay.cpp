#include "Widgets/ListViewClickDelay.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

ListViewClickDelay::ListViewClickDelay(QWidget* view, Handler press, Handler release)
    : press(std::move(press)), release(std::move(release)), timer(new QTimer(view))
{
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, view, [this] { flush(); });
}

ListViewClickDelay::~ListViewClickDelay() = default;

bool ListViewClickDelay::holdPress(QMouseEvent* event)
{
    if (!pendingRelease)
        return false;
    pendingPress.reset(event->clone());
    return true;
}

void ListViewClickDelay::holdRelease(QMouseEvent* event)
{
    pendingRelease.reset(event->clone());
    timer->start(QApplication::doubleClickInterval());
}

void ListViewClickDelay::flush()
{
    timer->stop();
    if (std::unique_ptr<QMouseEvent> held = std::move(pendingRelease))
        release(held.get());
    if (std::unique_ptr<QMouseEvent> held = std::move(pendingPress))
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
