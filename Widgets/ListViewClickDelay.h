// A release on a selected cell that may start an edit waits for the
// double-click interval, so that a double click does not start the edit; a
// press arriving meanwhile waits behind it. The view hands the held events
// back through its press and release handlers.
#pragma once

#include <QMouseEvent>
#include <QObject>

#include <functional>
#include <memory>

class QTimer;
class QWidget;

// A held copy of a press or release; the deferral timer is its child and
// goes with it.
class DelayedMouseEvent : public QMouseEvent, public QObject
{
public:
    explicit DelayedMouseEvent(const QMouseEvent& event);
    ~DelayedMouseEvent() override;
};

class ListViewClickDelay
{
public:
    using Handler = std::function<void(QMouseEvent*)>;

    // The held events go back to the view only while it exists.
    ListViewClickDelay(QWidget* view, Handler press, Handler release);
    ~ListViewClickDelay();

    bool holdsRelease() const { return bool(pendingRelease); }
    // Keeps a press that arrives while a release is held; false otherwise.
    bool holdPress(QMouseEvent* event);
    void holdRelease(QMouseEvent* event);
    // Hands the held release, then the held press, to the view.
    void flush();

    // A double click arrived: a held release is handed on, and the edit of
    // a selected cell stays off until the double click's release.
    void beginDoubleClick();
    bool doubleClickInProgress() const { return inDoubleClick; }
    void endDoubleClick();
    bool suppressesSelectedClickEdit() const { return suppressSelectedClickEdit; }

private:
    Handler press;
    Handler release;
    void onDelayTimeout();

    QWidget* view;
    std::shared_ptr<DelayedMouseEvent> pendingRelease;
    std::shared_ptr<DelayedMouseEvent> pendingPress;
    bool suppressSelectedClickEdit = false;
    bool inDoubleClick = false;
};
