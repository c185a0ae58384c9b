// The connection to the online ink-library service: whether to connect, the
// account, its password, the server, and the product identifier the
// program logs on with. The password is plain text in memory and stored
// only scrambled.
#pragma once

#include <string>

class PantoneLivePreferences
{
public:
    // The shared object, loaded from the store on first use.
    static PantoneLivePreferences* instance();
    void load();
    void save() const;

    // "PLConnect".
    bool connect() const { return m_connect; }
    void setConnect(bool v) { m_connect = v; }
    // "PLAccountName".
    std::string accountName() const { return m_accountName; }
    void setAccountName(std::string v) { m_accountName = std::move(v); }
    std::string password() const { return m_password; }
    void setPassword(std::string v) { m_password = std::move(v); }
    // "PLServer".
    std::string server() const { return m_server; }
    void setServer(std::string v) { m_server = std::move(v); }
    // "PLProductId": the identifier the service knows the program by; empty
    // until the installation sets it, and then no log-on is tried.
    std::string productId() const { return m_productId; }
    void setProductId(std::string v) { m_productId = std::move(v); }

    bool isEmpty() const { return m_server.empty() && m_accountName.empty() && m_password.empty(); }
    bool isComplete() const { return !m_server.empty() && !m_accountName.empty() && !m_password.empty(); }
    bool operator==(const PantoneLivePreferences&) const = default;

private:
    bool m_connect = false;
    std::string m_accountName;
    std::string m_password;
    std::string m_server;
    std::string m_productId;
};
