// The workflow server's own list of users: one line per user,
// "user@server:iterations:salt:key" with the salt and the key in hex, the
// key derived from the password with PBKDF2-HMAC-SHA256. The file never
// holds a password, and nothing here logs one.
#pragma once

#include <cstdint>
#include <map>
#include <string>

class WorkflowCredentials
{
public:
    // Longest user name and password a logon may carry.
    static constexpr size_t kMaxTextLength = 256;
    static constexpr uint32_t kIterations = 10000;

    // Reads the file; false (and no users) when it cannot be read or a line
    // is malformed.
    bool Load(const std::string& path);
    // Whether the user is listed and the password derives the stored key.
    bool Check(const std::string& user, const std::string& password) const;
    size_t Count() const { return m_users.size(); }

    // Appends a user to the file (created owner-only when missing).
    static bool AddUser(const std::string& path, const std::string& user, const std::string& password);

private:
    struct Entry
    {
        uint32_t iterations = 0;
        std::string salt; // raw bytes
        std::string key;  // raw bytes
    };
    std::map<std::string, Entry> m_users;
};
