#include "Widgets/ScopedConnection.h"

#include <boost/signals2/connection.hpp>

ScopedConnection::ScopedConnection(const boost::signals2::connection& connection)
    : code_(-2), connection_(std::make_unique<boost::signals2::connection>(connection))
{}

ScopedConnection::ScopedConnection(const QMetaObject::Connection& connection)
    : code_(connection ? 0 : -2), qtConnection_(connection)
{}

ScopedConnection::~ScopedConnection()
{
    if (connection_) {
        connection_->disconnect();
        connection_.reset();
    }
    // Safe after the sender went: the handle then names no connection.
    QObject::disconnect(qtConnection_);
}

boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const QMetaObject::Connection& connection)
{
    return boost::shared_ptr<ScopedConnection>(new ScopedConnection(connection));
}

boost::shared_ptr<ScopedConnection> makeScopedConnection(const boost::signals2::connection& connection)
{
    return boost::shared_ptr<ScopedConnection>(new ScopedConnection(connection));
}
