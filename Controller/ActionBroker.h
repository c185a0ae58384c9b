// Holders of a controller's connections. A ScopedConnectionStore decides the
// lifetime of the connections it keeps; the ActionBroker adds the locks of
// the actions it connected, so that clearing it gives every action back the
// state it had before the broker enabled it.
#pragma once

#include <QMetaObject>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <vector>

class ActionLock;
class QAction;
class ScopedConnection;

namespace boost {
namespace signals2 {
class connection;
}
} // namespace boost

class ScopedConnectionStore
{
public:
    ScopedConnectionStore();
    virtual ~ScopedConnectionStore();
    ScopedConnectionStore(const ScopedConnectionStore&) = delete;
    ScopedConnectionStore& operator=(const ScopedConnectionStore&) = delete;

    // Drops every kept connection (each disconnects).
    virtual void clear();

    void add(const boost::signals2::connection& connection);
    void add(const QMetaObject::Connection& connection);

    std::size_t connectionCount() const;

private:
    std::vector<boost::shared_ptr<ScopedConnection>> m_connections;
};

class ActionBroker : public ScopedConnectionStore
{
public:
    ActionBroker();
    ~ActionBroker() override;

    // Each connects one signal of the action to the function, locks the
    // action when nobody else holds it, and enables it. A null action is
    // ignored. A bare lambda fits both connectTriggered overloads: wrap it
    // in the boost::function of the wanted signature. The triggered forms
    // return the lock taken, which the broker owns, so that the caller may
    // mark the action while it is connected; null when another holder
    // already has the action or it is null.
    ActionLock* connectTriggered(QAction* action, boost::function<void()> function);
    ActionLock* connectTriggered(QAction* action, boost::function<void(bool)> function);
    void connectHovered(QAction* action, boost::function<void()> function);
    void connectToggled(QAction* action, boost::function<void(bool)> function);

    // Drops every connection, then releases every lock.
    void clear() override;

    std::size_t lockCount() const;
    // True while this broker has a connection of the action.
    bool connects(const QAction* action) const;

private:
    template <class Signal, class Function>
    ActionLock* connectAction(QAction* action, Signal signal, const Function& function);

    std::vector<boost::shared_ptr<ActionLock>> m_locks;
    std::vector<const QAction*> m_connected;
};
