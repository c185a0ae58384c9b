// ActionLock: saves the four properties of an action when the lock is made
// and puts them back when it goes; a process-wide registry of locked actions
// keeps the hold exclusive. GUI thread only.
#include "View/ActionLock.h"

#include "AppServices/SignalForwarding.h"

#include <QAction>
#include <QIcon>
#include <QString>

#include <set>

namespace {

std::set<const QAction*>& lockedActions()
{
    static std::set<const QAction*> registry;
    return registry;
}

} // namespace

boost::shared_ptr<ActionLock> ActionLock::acquire(QAction* action)
{
    if (!action || lockedActions().count(action))
        return boost::shared_ptr<ActionLock>();
    return boost::shared_ptr<ActionLock>(new ActionLock(action));
}

bool ActionLock::isLocked(const QAction* action) { return action && lockedActions().count(action) > 0; }

ActionLock::ActionLock(QAction* action) : m_action(action), m_registered(action)
{
    lockedActions().insert(action);
    // An action destroyed under a live lock must leave the registry at once:
    // a later action at the same address would otherwise be refused a lock.
    m_destroyedConnection = sigfwd::connect(action, &QObject::destroyed, [this]() { actionDestroyed(); });
    save(IconKey);
    save(TextKey);
    save(EnabledKey);
    save(ToolTipKey);
}

ActionLock::~ActionLock()
{
    QObject::disconnect(m_destroyedConnection);
    if (m_action) {
        for (int key : {TextKey, IconKey, EnabledKey, ToolTipKey}) {
            auto it = m_saved.constFind(key);
            if (it != m_saved.constEnd())
                apply(key, it.value());
        }
    }
    if (m_registered)
        lockedActions().erase(m_registered);
}

void ActionLock::actionDestroyed()
{
    if (m_registered)
        lockedActions().erase(m_registered);
    m_registered = nullptr;
}

QAction* ActionLock::action() const { return m_action.data(); }

void ActionLock::save(int key)
{
    if (!m_action || m_saved.contains(key))
        return;
    switch (key) {
    case EnabledKey: m_saved.insert(key, m_action->isEnabled()); break;
    case IconKey: m_saved.insert(key, QVariant::fromValue(m_action->icon())); break;
    case TextKey: m_saved.insert(key, m_action->text()); break;
    case ToolTipKey: m_saved.insert(key, m_action->toolTip()); break;
    default: break;
    }
}

void ActionLock::apply(int key, const QVariant& value)
{
    if (!m_action)
        return;
    switch (key) {
    case EnabledKey: m_action->setEnabled(value.toBool()); break;
    case IconKey: m_action->setIcon(value.value<QIcon>()); break;
    case TextKey: m_action->setText(value.toString()); break;
    case ToolTipKey:
        // Without a tool tip of its own an action shows its text; setting the
        // same value again would pin that text as its tool tip for good.
        if (m_action->toolTip() != value.toString())
            m_action->setToolTip(value.toString());
        break;
    default: break;
    }
}

void ActionLock::setEnabled(bool enabled)
{
    save(EnabledKey);
    apply(EnabledKey, enabled);
}

void ActionLock::setIcon(const QIcon& icon)
{
    save(IconKey);
    apply(IconKey, QVariant::fromValue(icon));
}

void ActionLock::setText(const QString& text)
{
    save(TextKey);
    apply(TextKey, text);
}

void ActionLock::setToolTip(const QString& toolTip)
{
    save(ToolTipKey);
    apply(ToolTipKey, toolTip);
}

void ActionLock::restore(int key)
{
    auto it = m_saved.constFind(key);
    if (it != m_saved.constEnd())
        apply(key, it.value());
}
