// The owner object that ends a connection when it goes away, a Qt one or a
// boost::signals2 one:
// m_connection = makeScopedQtConnection(sigfwd::connect(button, &QAbstractButton::clicked, [this] { onClicked(); }));
#pragma once

#include <QObject>

#include <boost/shared_ptr.hpp>

#include <memory>

// boost/signals2 is heavy; callers that make signals2 connections have it.
namespace boost::signals2 {
class connection;
}

// Owns one connection, a member-pointer Qt signal or a boost::signals2 slot,
// and ends it on destruction.
class ScopedConnection
{
public:
    explicit ScopedConnection(const boost::signals2::connection& connection);
    // Code 0 when connected, -2 when Qt refused the connection.
    explicit ScopedConnection(const QMetaObject::Connection& connection);
    ~ScopedConnection();

    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    int code() const { return code_; }

private:
    int code_ = -2;
    std::unique_ptr<boost::signals2::connection> connection_; // null when made from a Qt connection
    QMetaObject::Connection qtConnection_;
};

boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const QMetaObject::Connection& connection);
boost::shared_ptr<ScopedConnection> makeScopedConnection(const boost::signals2::connection& connection);
