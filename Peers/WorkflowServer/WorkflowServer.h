// Stand-in workflow server: the logon service "LogonServer" and the file
// service "Dvx", two middleware servers that register with the locator
// daemon. Logons are checked against the server's own user list
// (WorkflowCredentials); the file service answers the root folders of the
// colour settings and of the dot-gain curves as "file" URLs.
#pragma once

#include "ZQTypes/zq_tsocket.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ServerLoop;
class ZQM_TServer;

class WorkflowServer
{
public:
    struct Settings
    {
        std::string credentialsFile;
        std::string cmsRoot; // answered for "zq_data_cms"
        std::string dgcRoot; // answered for "zq_data_dgc"
        uint32_t listenAddress = ZQ_TSocket::kLoopback;
        std::string locatorHost = "127.0.0.1";
    };

    explicit WorkflowServer(Settings settings);
    WorkflowServer(const WorkflowServer&) = delete;
    WorkflowServer& operator=(const WorkflowServer&) = delete;
    ~WorkflowServer();

    // Reads the user list, listens on the two ports and registers both
    // services with the locator; raises when any of that fails.
    void Start(uint16_t logonPort, uint16_t dvxPort);
    void Stop();

    // What the services saw, for tests and the log of a demo run.
    int AcceptedLogons() const { return m_accepted; }
    int RefusedLogons() const { return m_refused; }
    std::vector<std::string> ApplicationNames() const;
    // Makes "SetApplicationName" answer with an exception.
    void SetApplicationNameFails(bool fails) { m_applicationNameFails = fails; }

private:
    class LogonService;

    Settings m_settings;
    std::unique_ptr<LogonService> m_logon;
    std::unique_ptr<ZQM_TServer> m_dvx;
    std::vector<std::unique_ptr<ServerLoop>> m_runners;
    std::atomic<int> m_accepted{0};
    std::atomic<int> m_refused{0};
    std::atomic<bool> m_applicationNameFails{false};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_applicationNames;
};
