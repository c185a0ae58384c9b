// The non-template half of signal forwarding: the forwarder's dynamic slot,
// the connection of a signal to it, the type-name table, and ScopedConnection.
#include "Widgets/ScopedConnection.h"

#include <QMetaObject>
#include <QtDebug>

#include <boost/signals2/connection.hpp>

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

namespace sigfwd {

namespace {

struct TypeNameTable
{
    std::mutex mutex;
    std::map<std::type_index, std::string> names; // type_index orders by type_info::before
};

TypeNameTable& typeNameTable()
{
    static TypeNameTable table;
    return table;
}

// Qt matches slot and signal parameters by their spelling, so the compiler's
// mangled names ("i", "7QString") would never match: use the source spelling.
std::string readableName(const std::type_info& type)
{
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    if (status == 0 && demangled)
        return demangled.get();
    return type.name();
}

} // namespace

std::string typeName(const std::type_info& type)
{
    TypeNameTable& table = typeNameTable();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        const auto it = table.names.find(std::type_index(type));
        if (it != table.names.end())
            return it->second;
    }
    return readableName(type);
}

void registerTypeName(const std::type_info& type, const std::string& name)
{
    TypeNameTable& table = typeNameTable();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.names[std::type_index(type)] = name;
}

namespace impl {

signal_forwarder::signal_forwarder(QObject* parent) : QObject(parent) {}

signal_forwarder::~signal_forwarder() = default;

int signal_forwarder::qt_metacall(QMetaObject::Call call, int id, void** args)
{
    id = QObject::qt_metacall(call, id, args);
    if (id == -1 || call != QMetaObject::InvokeMetaMethod)
        return id;
    try {
        forward(args + 1); // element 0 is the unused return value
    } catch (const std::exception& e) {
        reportForwardingFailure(e.what());
    } catch (...) {
        reportForwardingFailure("unknown exception");
    }
    return -1;
}

void reportForwardingFailure(const char* what)
{
    // The emitter and the other receivers go on; the failure is not silent.
    qWarning("A function object connected to a Qt signal failed: %s", what);
}

} // namespace impl

connection connectForwarder(impl::signal_forwarder* forwarder, QObject* emitter, const char* signal,
                            const char* slotSignature, Qt::ConnectionType type, bool checkArguments)
{
    connection result{forwarder, -1};
    if (!forwarder || !emitter || !signal || !*signal || !slotSignature) {
        result.code = -2;
        return result;
    }
    const QByteArray normalisedSignal = QMetaObject::normalizedSignature(signal + 1);
    const QByteArray normalisedSlot = QMetaObject::normalizedSignature(slotSignature);
    if (!checkArguments || QMetaObject::checkConnectArgs(normalisedSignal.constData(), normalisedSlot.constData())) {
        const QMetaObject* meta = emitter->metaObject();
        const int signalIndex = meta->indexOfSignal(normalisedSignal.constData());
        result.code = -2;
        if (signalIndex >= 0) {
            QMetaObject::connect(emitter, signalIndex, forwarder, forwarder->metaObject()->methodCount(), type,
                                 nullptr);
            result.code = 0;
        }
    }
    return result;
}

} // namespace sigfwd

ScopedConnection::ScopedConnection(const sigfwd::connection& connection)
    : forwarder_(connection.forwarder), code_(connection.code)
{
    // A failed connect has no forwarder to watch.
    if (forwarder_)
        QObject::connect(forwarder_, &QObject::destroyed, [this] { forwarderGone_ = true; });
}

ScopedConnection::ScopedConnection(const boost::signals2::connection& connection)
    : code_(-2), connection_(std::make_unique<boost::signals2::connection>(connection))
{}

ScopedConnection::ScopedConnection(const QMetaObject::Connection& connection)
    : code_(connection ? 0 : -2), qtConnection_(connection)
{}

ScopedConnection::~ScopedConnection()
{
    if (forwarder_ && !forwarderGone_) {
        delete forwarder_;
        forwarder_ = nullptr;
    }
    if (connection_) {
        connection_->disconnect();
        connection_.reset();
    }
    // Safe after the sender went: the handle then names no connection.
    QObject::disconnect(qtConnection_);
}

boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const sigfwd::connection& connection)
{
    return boost::shared_ptr<ScopedConnection>(new ScopedConnection(connection));
}

boost::shared_ptr<ScopedConnection> makeScopedQtConnection(const QMetaObject::Connection& connection)
{
    return boost::shared_ptr<ScopedConnection>(new ScopedConnection(connection));
}

boost::shared_ptr<ScopedConnection> makeScopedConnection(const boost::signals2::connection& connection)
{
    return boost::shared_ptr<ScopedConnection>(new ScopedConnection(connection));
}
