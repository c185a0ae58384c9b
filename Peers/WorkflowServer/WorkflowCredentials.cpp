// Reading, checking and writing the workflow server's user list.
#include "Peers/WorkflowServer/WorkflowCredentials.h"

#include "Imported/WideFileShared/RegularFile.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <vector>

namespace {

constexpr size_t kKeyLength = 32;
constexpr size_t kSaltLength = 16;
constexpr uint32_t kMaxIterations = 1000000;
constexpr std::streamoff kMaxFileBytes = 1 << 20;

std::string toHex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

bool fromHex(const std::string& text, std::string& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    auto value = [](char c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]), low = value(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        bytes += char(high * 16 + low);
    }
    return true;
}

bool deriveKey(const std::string& password, const std::string& salt, uint32_t iterations, std::string& key)
{
    key.assign(kKeyLength, '\0');
    return PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.data()),
                             int(salt.size()), int(iterations), EVP_sha256(), int(kKeyLength),
                             reinterpret_cast<unsigned char*>(key.data()))
           == 1;
}

bool validUser(const std::string& user)
{
    return !user.empty() && user.size() <= WorkflowCredentials::kMaxTextLength
           && user.find_first_of(":\r\n") == std::string::npos;
}

} // namespace

bool WorkflowCredentials::Load(const std::string& path)
{
    m_users.clear();
    std::string text, why;
    if (WideFile::ReadRegularFile(path, kMaxFileBytes, text, why) != WideFile::RegularFileRead::Ok)
        return false;
    std::istringstream in(text);
    std::map<std::string, Entry> users;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::stringstream parts(line);
        std::string field;
        while (std::getline(parts, field, ':'))
            fields.push_back(field);
        Entry entry;
        unsigned long iterations = 0;
        try {
            iterations = fields.size() == 4 ? std::stoul(fields[1]) : 0;
        } catch (...) {
        }
        if (fields.size() != 4 || !validUser(fields[0]) || iterations == 0 || iterations > kMaxIterations
            || !fromHex(fields[2], entry.salt) || !fromHex(fields[3], entry.key) || entry.key.size() != kKeyLength)
            return false;
        entry.iterations = uint32_t(iterations);
        users[fields[0]] = entry;
    }
    m_users = std::move(users);
    return true;
}

bool WorkflowCredentials::Check(const std::string& user, const std::string& password) const
{
    if (password.size() > kMaxTextLength)
        return false;
    const auto it = m_users.find(user);
    if (it == m_users.end())
        return false;
    std::string key;
    return deriveKey(password, it->second.salt, it->second.iterations, key)
           && CRYPTO_memcmp(key.data(), it->second.key.data(), kKeyLength) == 0;
}

bool WorkflowCredentials::AddUser(const std::string& path, const std::string& user, const std::string& password)
{
    if (!validUser(user) || password.size() > kMaxTextLength)
        return false;
    std::string salt(kSaltLength, '\0');
    std::string key;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1
        || !deriveKey(password, salt, kIterations, key))
        return false;
    const std::string line = user + ":" + std::to_string(kIterations) + ":" + toHex(salt) + ":" + toHex(key) + "\n";
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, line.data(), line.size()) == ssize_t(line.size());
    return ::close(fd) == 0 && written;
}
