// A temporary hold on one QAction: the holder may change the action's
// enabled state, icon, text and tool tip, and all four go back to their
// former values when the hold ends. At most one hold exists per action.
#pragma once

#include <QMap>
#include <QMetaObject>
#include <QPointer>
#include <QVariant>

#include <boost/shared_ptr.hpp>

class QAction;
class QIcon;
class QString;

class ActionLock
{
public:
    // Keys of the saved properties.
    enum Key {
        EnabledKey = 0,
        IconKey = 1,
        TextKey = 2,
        ToolTipKey = 3
    };

    // A new lock, or an empty pointer when the action is null or already
    // held by a live lock.
    static boost::shared_ptr<ActionLock> acquire(QAction* action);

    ~ActionLock();
    ActionLock(const ActionLock&) = delete;
    ActionLock& operator=(const ActionLock&) = delete;

    // Null once the action has been destroyed.
    QAction* action() const;

    void setEnabled(bool enabled);
    void setIcon(const QIcon& icon);
    void setText(const QString& text);
    void setToolTip(const QString& toolTip);

    // Puts the property saved under key back on the action; the saved value
    // stays, so a later release restores the same value.
    void restore(int key);

    // True while a live lock holds the action.
    static bool isLocked(const QAction* action);

private:
    explicit ActionLock(QAction* action);
    void save(int key);
    void apply(int key, const QVariant& value);
    void actionDestroyed();

    QPointer<QAction> m_action;
    QAction* m_registered = nullptr; // the registry entry this lock owns
    QMap<int, QVariant> m_saved;
    QMetaObject::Connection m_destroyedConnection;
};
