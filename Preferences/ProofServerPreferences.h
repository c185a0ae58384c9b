// Which proof server the program works with: the one on this computer, a
// remote one by name, or none.
#pragma once

#include <string>

class ProofServerPreferences
{
public:
    enum Option {
        None = 0, // no proof server: start-up connects to nothing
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
    // "RemoteProofServer".
    std::string remoteServer() const { return m_remoteServer; }
    void setRemoteServer(std::string v) { m_remoteServer = std::move(v); }

    bool operator==(const ProofServerPreferences&) const = default;

private:
    int m_option = Local;
    std::string m_remoteServer;
};
