// Single-instance lock, private local socket and the open-request transport.
// Frame: a 32-bit little-endian byte count, then that many bytes of UTF-16LE
// text ending with a zero unit.
#include "AppServices/SingleInstance.h"

#include "AppServices/LogStreams.h"
#include "AppServices/SignalForwarding.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QtEndian>

#include <memory>
#include <ostream>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxMessageBytes = 1 << 20;

QString g_identity;
std::unique_ptr<QLockFile> g_lock;
bool g_lockComputed = false;
UniqueWindow* g_window = nullptr;

QString basePath() { return singleInstanceBasePath(); }

} // namespace

namespace {

// A folder only this user can enter; empty when none can be had safely.
QString privateRuntimeFolder()
{
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (!dir.isEmpty())
            return dir;
    }
    // Asked once: without XDG_RUNTIME_DIR the toolkit warns on every lookup.
    static const QString fallback = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!fallback.isEmpty())
        return fallback;
    const QString dir = QDir::tempPath() + QStringLiteral("/chromaplan-%1").arg(::getuid());
    QDir().mkpath(dir);
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QFileInfo info(dir);
    // Someone else's folder under that name must not hold our lock.
    if (!info.isDir() || info.ownerId() != ::getuid()
        || (info.permissions()
            & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther
               | QFile::ExeOther)))
        return QString();
    return dir;
}

} // namespace

QString singleInstanceBasePath()
{
    const QString dir = privateRuntimeFolder();
    if (dir.isEmpty())
        return QString();
    const QByteArray hash =
        QCryptographicHash::hash(singleInstanceName(g_identity).toUtf8(), QCryptographicHash::Sha1).toHex();
    return dir + QStringLiteral("/chromaplan-") + QString::fromLatin1(hash.left(20));
}

namespace {

bool sameUser(QLocalSocket* socket)
{
    struct ucred cred
    {};
    socklen_t size = sizeof cred;
    const int fd = static_cast<int>(socket->socketDescriptor());
    return fd >= 0 && ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && cred.uid == ::getuid();
}

bool serverAnswers(const QString& name)
{
    QLocalSocket probe;
    probe.connectToServer(name);
    const bool up = probe.waitForConnected(1000);
    probe.abort();
    return up;
}

} // namespace

void setProgramIdentity(const QString& programPath)
{
    // The path as typed would make "bin/ChromacoreAssistant" of every
    // checkout one program; the file itself is one only where it lies.
    if (programPath.isEmpty()) {
        g_identity.clear();
        return;
    }
    const QFileInfo info(programPath);
    const QString canonical = info.canonicalFilePath();
    g_identity = canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

QString programIdentity() { return g_identity; }

QString singleInstanceName(const QString& programPath)
{
    QString name = programPath;
    name.replace(QLatin1Char('/'), QLatin1String("//"));
    name.replace(QLatin1Char('\\'), QLatin1String("/|"));
    return name;
}

QLockFile* singleInstanceMutex()
{
    if (!g_lockComputed && !basePath().isEmpty()) {
        g_lockComputed = true;
        auto lock = std::make_unique<QLockFile>(basePath() + QStringLiteral(".lock"));
        // A lock left by a crashed instance is taken over (its process is gone).
        if (lock->tryLock(0))
            g_lock = std::move(lock);
    }
    return g_lock.get();
}

bool acquireSingleInstance()
{
    if (basePath().isEmpty()) {
        logErrorStream() << "No private folder for the single-instance lock; running without it" << '\n';
        return true;
    }
    if (!singleInstanceMutex())
        return false;
    const QString name = basePath() + QStringLiteral(".sock");
    if (serverAnswers(name))
        return false;
    auto window = std::make_unique<UniqueWindow>(g_identity);
    if (!window->isListening())
        logErrorStream() << "Could not listen for open requests of other instances: "
                         << window->serverName().toStdString() << '\n';
    g_window = window.release();
    return true;
}

void sendToRunningInstance(const QString& text)
{
    if (basePath().isEmpty())
        return;
    QLocalSocket socket;
    socket.connectToServer(basePath() + QStringLiteral(".sock"));
    if (!socket.waitForConnected(1000))
        return;
    QByteArray block(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    block.append(2, '\0');
    QByteArray frame(4, '\0');
    qToLittleEndian<quint32>(static_cast<quint32>(block.size()), frame.data());
    frame += block;
    socket.write(frame);
    socket.waitForBytesWritten(1000);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(1000);
}

void releaseSingleInstance()
{
    delete g_window;
    g_window = nullptr;
    g_lock.reset();
    g_lockComputed = false;
}

UniqueWindow::UniqueWindow(const QString& title) : m_server(new QLocalServer(this))
{
    setObjectName(title);
    const QString name = basePath() + QStringLiteral(".sock");
    // The name is ours while we hold the lock; a socket left by a crash goes.
    QLocalServer::removeServer(name);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    m_server->listen(name);
    sigfwd::connect(m_server, &QLocalServer::newConnection, this, &UniqueWindow::onNewConnection);
}

UniqueWindow::~UniqueWindow() { m_server->close(); }

bool UniqueWindow::isListening() const { return m_server->isListening(); }

QString UniqueWindow::serverName() const { return m_server->fullServerName(); }

bool UniqueWindow::copyDataEvent(const char16_t* data, qsizetype byteCount, long* result)
{
    qsizetype n = 0;
    const qsizetype maxUnits = byteCount / 2;
    while (data && n < maxUnits && data[n] != 0)
        ++n;
    const QString text = QString::fromUtf16(data, n);
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, "_messageFromUniqueWindow", Qt::DirectConnection, Q_ARG(QString, text));
    if (!result)
        return false;
    *result = 0;
    return true;
}

void UniqueWindow::onNewConnection()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        if (!sameUser(socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        sigfwd::connect(socket, &QLocalSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        sigfwd::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

void UniqueWindow::onReadyRead(QLocalSocket* socket)
{
    if (socket->bytesAvailable() < 4)
        return;
    QByteArray head = socket->peek(4);
    const quint32 size = qFromLittleEndian<quint32>(head.constData());
    if (size > static_cast<quint32>(kMaxMessageBytes) || size % 2 != 0) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < 4 + static_cast<qint64>(size))
        return;
    socket->read(4);
    QByteArray block = socket->read(size);
    socket->disconnectFromServer();
    std::u16string units(static_cast<std::size_t>(size / 2), u'\0');
    for (std::size_t i = 0; i < units.size(); ++i)
        units[i] = qFromLittleEndian<quint16>(block.constData() + 2 * i);
    // Only open requests are ever sent between instances; anything else
    // comes from elsewhere and is dropped.
    if (QString::fromUtf16(units.c_str()).startsWith(QLatin1String("OPEN "))) {
        long result = 0;
        copyDataEvent(units.data(), static_cast<qsizetype>(size), &result);
    }
}
