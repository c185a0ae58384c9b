// Which proof server the program works with: none, the one on this
// computer, or a remote one by name.
#pragma once

#include <string>

class ProofServerPreferences
{
public:
    enum Option {
        None = 0,
        Local = 1,
        Remote = 2
    };

    static ProofServerPreferences* instance();
    void load();
    void save() const;

    // "ProofServerOption".
    int option() const { return m_option; }
    void setOption(int v) { m_option = v; }
    // The remote server for option 2; empty (this computer) otherwise.
    std::string serverName() const { return m_option == Remote ? m_remoteServer : std::string(); }
    std::string remoteServer() const { return m_remoteServer; }
    void setRemoteServer(std::string v) { m_remoteServer = std::move(v); }

private:
    int m_option = None;
    std::string m_remoteServer;
};
