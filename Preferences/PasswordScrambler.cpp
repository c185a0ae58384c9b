// Scrambling and unscrambling the stored passwords, and the key they use.
#include "Preferences/PasswordScrambler.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSettings>
#include <QtDebug>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char kVersion = 3;
constexpr char kFlagCompressed = 0x01;
constexpr char kFlagChecksum = 0x02;
constexpr char kFlagHash = 0x04;
constexpr int kHashBytes = 20;
// Passwords are short: anything larger is no value of ours and is not
// decoded (a compressed value could otherwise claim gigabytes).
constexpr qsizetype kMaxStoredBytes = 4096;
constexpr int kMaxNumberDigits = 31;

PasswordScrambler::RandomByteSource& randomByteSource()
{
    static PasswordScrambler::RandomByteSource source;
    return source;
}

std::uint8_t randomByte()
{
    const auto& source = randomByteSource();
    return source ? source() : static_cast<std::uint8_t>(QRandomGenerator::system()->generate() & 0xFF);
}

QByteArray checksumBytes(const QByteArray& payload)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream << static_cast<quint16>(qChecksum(payload));
    return out;
}

} // namespace

PasswordScrambler::PasswordScrambler(std::uint64_t key) { setKey(key); }

void PasswordScrambler::setKey(std::uint64_t key)
{
    m_key = key;
    m_keyParts.resize(8);
    for (int i = 0; i < 8; ++i)
        m_keyParts[i] = static_cast<char>((m_key >> (8 * i)) & 0xFF);
}

void PasswordScrambler::setRandomByteSource(RandomByteSource source) { randomByteSource() = std::move(source); }

QString PasswordScrambler::encryptToString(const QString& text) { return encryptToString(text.toUtf8()); }

QString PasswordScrambler::encryptToString(const QByteArray& bytes)
{
    return QString::fromLatin1(encryptToByteArray(bytes).toBase64());
}

QByteArray PasswordScrambler::encryptToByteArray(const QString& text) { return encryptToByteArray(text.toUtf8()); }

QString PasswordScrambler::decryptToString(const QString& text) { return QString::fromUtf8(decryptToByteArray(text)); }

QString PasswordScrambler::decryptToString(const QByteArray& bytes)
{
    return QString::fromUtf8(decryptToByteArray(bytes));
}

QByteArray PasswordScrambler::decryptToByteArray(const QString& text)
{
    const QByteArray latin1 = text.toLatin1();
    if (latin1.size() > kMaxStoredBytes * 4 / 3 + 4) {
        m_lastError = ErrorUnknownVersion;
        return QByteArray();
    }
    const auto decoded = QByteArray::fromBase64Encoding(latin1, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) {
        m_lastError = ErrorUnknownVersion;
        qWarning("Invalid version or not a cyphertext.");
        return QByteArray();
    }
    return decryptToByteArray(*decoded);
}

QByteArray PasswordScrambler::encryptToByteArray(const QByteArray& bytes)
{
    if (m_keyParts.isEmpty()) {
        qWarning("No key set.");
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }
    char flags = 0;
    QByteArray payload = bytes;
    if (m_compressionMode == CompressionAlways) {
        payload = qCompress(bytes, 9);
        flags |= kFlagCompressed;
    } else if (m_compressionMode == CompressionAuto) {
        const QByteArray compressed = qCompress(bytes, 9);
        if (compressed.size() < bytes.size()) {
            payload = compressed;
            flags |= kFlagCompressed;
        }
    }
    QByteArray integrity;
    if (m_protectionMode == ProtectionChecksum) {
        integrity = checksumBytes(payload);
        flags |= kFlagChecksum;
    } else if (m_protectionMode == ProtectionHash) {
        integrity = QCryptographicHash::hash(payload, QCryptographicHash::Sha1);
        flags |= kFlagHash;
    }
    QByteArray plain;
    plain.append(static_cast<char>(randomByte()));
    plain.append(integrity);
    plain.append(payload);

    QByteArray out;
    out.reserve(plain.size() + 2);
    out.append(kVersion);
    out.append(flags);
    char chain = 0;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        chain = static_cast<char>(plain[i] ^ m_keyParts[i % 8] ^ chain);
        out.append(chain);
    }
    m_lastError = ErrorNone;
    return out;
}

QByteArray PasswordScrambler::decryptToByteArray(const QByteArray& bytes)
{
    if (m_keyParts.isEmpty()) {
        qWarning("No key set.");
        m_lastError = ErrorNoKeySet;
        return QByteArray();
    }
    if (bytes.isEmpty() || bytes[0] != kVersion || bytes.size() > kMaxStoredBytes) {
        m_lastError = ErrorUnknownVersion;
        qWarning("Invalid version or not a cyphertext.");
        return QByteArray();
    }
    const char flags = bytes.size() > 1 ? bytes[1] : 0;
    const QByteArray chained = bytes.mid(2);
    QByteArray plain(chained.size(), '\0');
    char chain = 0;
    for (qsizetype i = 0; i < chained.size(); ++i) {
        plain[i] = static_cast<char>(chain ^ chained[i] ^ m_keyParts[i % 8]);
        chain = chained[i];
    }
    QByteArray rest = plain.mid(1);

    bool intact = true;
    if (flags & kFlagChecksum) {
        if (rest.size() < 2) {
            intact = false;
        } else {
            const QByteArray stored = rest.left(2);
            rest.remove(0, 2);
            intact = stored == checksumBytes(rest);
        }
    } else if (flags & kFlagHash) {
        if (rest.size() < kHashBytes) {
            intact = false;
        } else {
            const QByteArray stored = rest.left(kHashBytes);
            rest.remove(0, kHashBytes);
            intact = stored == QCryptographicHash::hash(rest, QCryptographicHash::Sha1);
        }
    }
    if (!intact) {
        m_lastError = ErrorIntegrity;
        return QByteArray();
    }
    if (flags & kFlagCompressed) {
        // qUncompress believes the length header; a password never needs more.
        if (rest.size() < 4)
            rest.clear();
        const quint32 claimed = rest.size() < 4 ? 0
                                                : (quint32(uchar(rest[0])) << 24) | (quint32(uchar(rest[1])) << 16)
                                                      | (quint32(uchar(rest[2])) << 8) | quint32(uchar(rest[3]));
        if (claimed > kMaxStoredBytes) {
            m_lastError = ErrorIntegrity;
            return QByteArray();
        }
        rest = rest.isEmpty() ? QByteArray() : qUncompress(rest);
    }
    m_lastError = ErrorNone;
    return rest;
}

namespace {

QString keyFilePath()
{
    if (const char* path = std::getenv("CHROMAPLAN_PASSWORD_KEY_FILE"); path && *path)
        return QString::fromLocal8Bit(path);
    const QFileInfo settingsFile(QSettings().fileName());
    return settingsFile.dir().filePath(settingsFile.completeBaseName() + QStringLiteral(".key"));
}

// Reads the key only from a regular file of ours that nobody else can read
// or write: a key anyone could read would make the scrambling pointless.
std::optional<std::uint64_t> readKeyFile(const QByteArray& path, bool& exists)
{
    exists = false;
    const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        exists = errno != ENOENT;
        if (exists)
            qWarning("The password key file cannot be opened.");
        return std::nullopt;
    }
    exists = true;
    struct stat info = {};
    char text[64] = {};
    ssize_t n = -1;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0)
        n = ::read(fd, text, sizeof text - 1);
    else
        qWarning("The password key file is not private to its owner; it is not used.");
    ::close(fd);
    if (n < 16)
        return std::nullopt;
    bool ok = false;
    const std::uint64_t key = QByteArray(text, 16).toULongLong(&ok, 16);
    const QByteArray tail = QByteArray(text + 16, static_cast<qsizetype>(n - 16)).trimmed();
    if (!ok || !tail.isEmpty())
        return std::nullopt;
    return key;
}

bool writeNewKeyFile(const QByteArray& path)
{
    const QString folder = QFileInfo(QString::fromLocal8Bit(path)).absolutePath();
    if (!QDir().exists(folder) && (!QDir().mkpath(folder) || ::chmod(folder.toLocal8Bit().constData(), 0700) != 0))
        return false;
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EEXIST; // made by another process meanwhile
    const QByteArray text =
        QByteArray::number(QRandomGenerator::system()->generate64(), 16).rightJustified(16, '0') + '\n';
    const bool written =
        ::write(fd, text.constData(), static_cast<size_t>(text.size())) == text.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!written)
        ::unlink(path.constData());
    return written;
}

} // namespace

std::optional<std::uint64_t> passwordKey(bool create)
{
    const QByteArray path = keyFilePath().toLocal8Bit();
    bool exists = false;
    if (auto key = readKeyFile(path, exists))
        return key;
    if (exists || !create || !writeNewKeyFile(path))
        return std::nullopt;
    return readKeyFile(path, exists);
}

std::string scramblePassword(const std::string& text, int* status)
{
    if (status)
        *status = -1;
    const auto key = passwordKey(true);
    if (!key)
        return std::string();
    PasswordScrambler scrambler(*key);
    const QString scrambled = scrambler.encryptToString(QString::fromUtf8(text.data(), qsizetype(text.size())));
    if (scrambler.lastError() != PasswordScrambler::ErrorNone)
        return std::string();
    if (status)
        *status = 0;
    return "0#" + scrambled.toStdString();
}

std::string unscramblePassword(const std::string& text, int* status)
{
    if (status)
        *status = -1;
    const QString stored = QString::fromUtf8(text.data(), qsizetype(text.size()));
    int digits = 0;
    while (digits < stored.size() && stored[digits].isDigit())
        ++digits;
    if (digits == 0 || digits > kMaxNumberDigits || digits >= stored.size() || stored[digits] != QLatin1Char('#'))
        return std::string();
    const auto key = passwordKey(false);
    if (!key)
        return std::string();
    PasswordScrambler scrambler(*key);
    const QString password = scrambler.decryptToString(stored.mid(digits + 1));
    if (scrambler.lastError() != PasswordScrambler::ErrorNone)
        return std::string();
    if (status)
        *status = 0;
    return password.toUtf8().toStdString();
}
