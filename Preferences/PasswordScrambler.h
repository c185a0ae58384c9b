// The scrambled form of the stored passwords: a 64-bit key, a byte-wise XOR
// chain behind one random byte, and a CRC-16 that tells a damaged value from
// a good one. It hides a password from a casual reader of the settings file;
// it is no encryption (whoever has the key reads every value), so the key
// file and the settings file are kept readable by their owner only.
#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class PasswordScrambler
{
public:
    enum CompressionMode {
        CompressionAuto = 0,
        CompressionAlways = 1,
        CompressionNever = 2
    };
    enum ProtectionMode {
        ProtectionNone = 0,
        ProtectionChecksum = 1,
        ProtectionHash = 2
    };
    enum Error {
        ErrorNone = 0,
        ErrorNoKeySet = 1,
        ErrorUnknownVersion = 2,
        ErrorIntegrity = 3
    };

    // Without a key every operation fails with ErrorNoKeySet until setKey.
    PasswordScrambler() = default;
    explicit PasswordScrambler(std::uint64_t key);

    void setKey(std::uint64_t key);

    void setCompressionMode(CompressionMode mode) { m_compressionMode = mode; }
    void setProtectionMode(ProtectionMode mode) { m_protectionMode = mode; }

    // UTF-8 of the text, scrambled and Base64-encoded.
    QString encryptToString(const QString& text);
    // Base64 text back to the password; empty (with lastError) when it fails.
    QString decryptToString(const QString& text);
    QByteArray encryptToByteArray(const QByteArray& bytes);
    QByteArray decryptToByteArray(const QByteArray& bytes);
    // The mixed forms: text is UTF-8 on the plain side and Base64 on the
    // scrambled side, bytes are the raw scrambled or plain bytes.
    QString encryptToString(const QByteArray& bytes);
    QByteArray encryptToByteArray(const QString& text);
    QString decryptToString(const QByteArray& bytes);
    QByteArray decryptToByteArray(const QString& text);

    Error lastError() const { return m_lastError; }

    // Where the first byte of each scrambled value comes from; the system
    // generator unless a test installs a fixed source (empty restores it).
    using RandomByteSource = std::function<std::uint8_t()>;
    static void setRandomByteSource(RandomByteSource source);

private:
    std::uint64_t m_key = 0;
    QByteArray m_keyParts;
    CompressionMode m_compressionMode = CompressionAuto;
    ProtectionMode m_protectionMode = ProtectionChecksum;
    Error m_lastError = ErrorNone;
};

// The key of the stored passwords. It is a setting of the installation: a
// file of 16 hexadecimal digits, readable by its owner only, beside the
// settings file (or where CHROMAPLAN_PASSWORD_KEY_FILE points). When
// create is set and there is no file yet, a random key is made and written.
// Nothing when the file is missing (without create), unsafe or unreadable.
std::optional<std::uint64_t> passwordKey(bool create);

// Stored text form: "0#" and the Base64 of the scrambled bytes. status (if
// given) is 0 on success, -1 on failure with an empty result.
std::string scramblePassword(const std::string& text, int* status = nullptr);
// The password of a stored text form; empty with status -1 when the text is
// not in that form, was made with another key or is damaged.
std::string unscramblePassword(const std::string& text, int* status = nullptr);
