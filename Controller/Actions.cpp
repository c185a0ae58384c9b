// Actions: the window's table of actions by id, its tool-bar proxies, and the
// first step of every rebuild of the action connections.
#include "Controller/Actions.h"

#include "View/ActionLock.h"
#include "View/ProxyAction.h"

#include <QAction>

Actions::Actions(QObject* parent) : QObject(parent) {}

Actions::~Actions() = default;

bool Actions::registerAction(int id, QAction* action)
{
    if (!action)
        return false;
    QPointer<QAction>& slot = m_actions[id];
    if (slot)
        return false;
    slot = action;
    return true;
}

QAction* Actions::action(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second.data();
}

QAction* Actions::toolBarAction(int id)
{
    const auto proxy = m_toolBarProxies.find(id);
    if (proxy != m_toolBarProxies.end())
        return proxy->second;
    QAction* registered = action(id);
    if (!registered)
        return nullptr;
    const QString text = registered->text();
    if (!text.endsWith(QLatin1String("...")))
        return registered;
    auto* made = new ProxyAction(registered, text.left(text.size() - 3), this);
    m_toolBarProxies.emplace(id, made);
    return made;
}

void Actions::disableFreeActions()
{
    for (const auto& entry : m_actions) {
        QAction* a = entry.second.data();
        if (!a)
            continue;
        bool free = false;
        {
            // Released at once: the test is whether anybody holds the action.
            const boost::shared_ptr<ActionLock> probe = ActionLock::acquire(a);
            free = bool(probe);
        }
        if (free)
            a->setEnabled(false);
    }
}
