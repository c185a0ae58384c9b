// A release on a selected cell that may start an edit waits for the
// double-click interval, so that a double click does not start the edit; a
// press arriving meanwhile waits behind it. The view hands the held events
// back through its press and release handlers.
#pragma once

#include <functional>
#include <memory>

class QMouseEvent;
class QTimer;
class QWidget;

class ListViewClickDelay
{
public:
    using Handler = std::function<void(QMouseEvent*)>;

    // The timer is a child of the view: it cannot fire once the view is gone.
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
    std::unique_ptr<QMouseEvent> pendingRelease;
    std::unique_ptr<QMouseEvent> pendingPress;
    QTimer* timer;
    bool suppressSelectedClickEdit = false;
    bool inDoubleClick = false;
};
