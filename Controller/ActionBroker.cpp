// ScopedConnectionStore and ActionBroker: the connections a controller made
// for its actions, and the locks that give the actions back their former
// state when the controller stops handling them.
#include "Controller/ActionBroker.h"

#include "AppServices/SignalForwarding.h"
#include "View/ActionLock.h"
#include "Widgets/ScopedConnection.h"

#include <QAction>

#include <algorithm>

ScopedConnectionStore::ScopedConnectionStore() = default;

ScopedConnectionStore::~ScopedConnectionStore() { m_connections.clear(); }

void ScopedConnectionStore::clear()
{
    // Moved out first: a connection's end may run code that reaches this
    // store again.
    std::vector<boost::shared_ptr<ScopedConnection>> connections;
    connections.swap(m_connections);
    connections.clear();
}

void ScopedConnectionStore::add(const boost::signals2::connection& connection)
{
    m_connections.push_back(makeScopedConnection(connection));
}

void ScopedConnectionStore::add(const QMetaObject::Connection& connection)
{
    m_connections.push_back(makeScopedQtConnection(connection));
}

std::size_t ScopedConnectionStore::connectionCount() const { return m_connections.size(); }

ActionBroker::ActionBroker() = default;

ActionBroker::~ActionBroker() { clear(); }

template <class Signal, class Function>
ActionLock* ActionBroker::connectAction(QAction* action, Signal signal, const Function& function)
{
    if (!action)
        return nullptr;
    boost::shared_ptr<ActionLock> lock = ActionLock::acquire(action);
    add(sigfwd::connect(action, signal, function));
    m_connected.push_back(action);
    action->setEnabled(true);
    if (!lock)
        return nullptr;
    m_locks.push_back(lock);
    return lock.get();
}

ActionLock* ActionBroker::connectTriggered(QAction* action, boost::function<void()> function)
{
    return connectAction(action, &QAction::triggered, function);
}

ActionLock* ActionBroker::connectTriggered(QAction* action, boost::function<void(bool)> function)
{
    return connectAction(action, &QAction::triggered, function);
}

void ActionBroker::connectHovered(QAction* action, boost::function<void()> function)
{
    connectAction(action, &QAction::hovered, function);
}

void ActionBroker::connectToggled(QAction* action, boost::function<void(bool)> function)
{
    connectAction(action, &QAction::toggled, function);
}

void ActionBroker::clear()
{
    ScopedConnectionStore::clear();
    m_connected.clear();
    std::vector<boost::shared_ptr<ActionLock>> locks;
    locks.swap(m_locks);
    locks.clear();
}

std::size_t ActionBroker::lockCount() const { return m_locks.size(); }

bool ActionBroker::connects(const QAction* action) const
{
    return action && std::find(m_connected.begin(), m_connected.end(), action) != m_connected.end();
}
