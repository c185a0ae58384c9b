// The log-on to the workflow server: its host, the user name and the
// password. The password is plain text in memory and stored only scrambled.
#pragma once

#include <string>

class TaskaraPreferences
{
public:
    // The shared object, loaded from the store on first use.
    static TaskaraPreferences* instance();
    void load();
    void save() const;

    std::string server() const { return m_server; }
    void setServer(std::string v) { m_server = std::move(v); }
    std::string userName() const { return m_userName; }
    void setUserName(std::string v) { m_userName = std::move(v); }
    std::string password() const { return m_password; }
    void setPassword(std::string v) { m_password = std::move(v); }

    bool isEmpty() const { return m_server.empty() && m_userName.empty() && m_password.empty(); }
    bool isComplete() const { return !m_server.empty() && !m_userName.empty() && !m_password.empty(); }
    bool operator==(const TaskaraPreferences&) const = default;

private:
    std::string m_server;
    std::string m_userName;
    std::string m_password;
};
