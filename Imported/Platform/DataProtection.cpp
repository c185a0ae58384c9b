// Machine-scope data protection on AES-256-GCM with a machine key file.
#include "Imported/Platform/DataProtection.h"

#include "Imported/WideFileShared/RegularFile.h"
#include "Imported/Platform/PlatformState.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kMagic[4] = {'Z', 'Q', 'D', 'P'};
constexpr unsigned char kVersion = 1;
constexpr std::size_t kKeyBytes = 32, kNonceBytes = 12, kTagBytes = 16;
constexpr std::size_t kHeaderBytes = sizeof kMagic + 1;

bool readKey(const std::filesystem::path& file, std::string& key)
{
    WideFile::RegularFileRead opened = WideFile::RegularFileRead::Failed;
    std::string why;
    const int fd = WideFile::OpenRegularFile(file, WideFile::kAnyFileSize, opened, why);
    if (fd < 0)
        return false;
    key.assign(kKeyBytes, '\0');
    const ssize_t n = ::read(fd, key.data(), kKeyBytes);
    ::close(fd);
    return n == static_cast<ssize_t>(kKeyBytes);
}

// The machine key, made on first use. Two processes that race here both end
// up with the key that reached the final name first.
std::optional<std::string> machineKey()
{
    const auto folder = stateRoot() / "dataprotection";
    const auto file = folder / "machine.key";
    std::string key;
    if (readKey(file, key))
        return key;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    ::chmod(folder.c_str(), 0700);
    key.assign(kKeyBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(kKeyBytes)) != 1)
        return std::nullopt;
    const auto temporary = folder / ("machine.key." + std::to_string(::getpid()));
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return std::nullopt;
    const bool written = ::write(fd, key.data(), kKeyBytes) == static_cast<ssize_t>(kKeyBytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (written)
        (void)::link(temporary.c_str(), file.c_str());
    ::unlink(temporary.c_str());
    if (readKey(file, key))
        return key;
    return std::nullopt;
}

using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

const unsigned char* bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

} // namespace

std::string base64Encode(const std::string& data)
{
    std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
    const int n =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes(data), static_cast<int>(data.size()));
    out.resize(static_cast<std::size_t>(n));
    return out;
}

std::optional<std::string> base64Decode(const std::string& text)
{
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    for (char c : text)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/' || c == '='))
            return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    const int n =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()), bytes(text), static_cast<int>(text.size()));
    if (n < 0)
        return std::nullopt;
    std::size_t size = static_cast<std::size_t>(n);
    if (text.back() == '=')
        --size;
    if (text.size() >= 2 && text[text.size() - 2] == '=')
        --size;
    out.resize(size);
    return out;
}

std::optional<std::string> protectSecret(const std::string& secret)
{
    const auto key = machineKey();
    if (!key)
        return std::nullopt;
    std::string blob(kMagic, sizeof kMagic);
    blob += static_cast<char>(kVersion);
    std::string nonce(kNonceBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), static_cast<int>(kNonceBytes)) != 1)
        return std::nullopt;
    blob += nonce;
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int len = 0;
    std::string cipher(secret.size() + 16, '\0');
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(*key), bytes(nonce)) != 1
        || EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytes(blob), static_cast<int>(kHeaderBytes)) != 1
        || EVP_EncryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &len, bytes(secret),
                             static_cast<int>(secret.size()))
               != 1)
        return std::nullopt;
    int total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()) + total, &len) != 1)
        return std::nullopt;
    total += len;
    cipher.resize(static_cast<std::size_t>(total));
    std::string tag(kTagBytes, '\0');
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        return std::nullopt;
    return base64Encode(blob + cipher + tag);
}

UnprotectResult unprotectSecret(const std::string& stored, std::string& secret)
{
    const auto blob = base64Decode(stored);
    if (!blob || blob->size() < kHeaderBytes + kNonceBytes + kTagBytes
        || std::memcmp(blob->data(), kMagic, sizeof kMagic) != 0) {
        secret = stored;
        return UnprotectResult::NotTagged;
    }
    if (static_cast<unsigned char>((*blob)[sizeof kMagic]) != kVersion)
        return UnprotectResult::Failed;
    const auto key = machineKey();
    if (!key)
        return UnprotectResult::Failed;
    const std::string nonce = blob->substr(kHeaderBytes, kNonceBytes);
    const std::size_t cipherBytes = blob->size() - kHeaderBytes - kNonceBytes - kTagBytes;
    const std::string cipher = blob->substr(kHeaderBytes + kNonceBytes, cipherBytes);
    std::string tag = blob->substr(blob->size() - kTagBytes);
    CipherCtx ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    std::string plain(cipher.size() + 16, '\0');
    int len = 0;
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytes(*key), bytes(nonce)) != 1
        || EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytes(*blob), static_cast<int>(kHeaderBytes)) != 1
        || EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, bytes(cipher),
                             static_cast<int>(cipher.size()))
               != 1
        || EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) != 1)
        return UnprotectResult::Failed;
    int total = len;
    if (EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + total, &len) != 1)
        return UnprotectResult::Failed;
    total += len;
    plain.resize(static_cast<std::size_t>(total));
    secret = plain;
    return UnprotectResult::Secret;
}

} // namespace platform
