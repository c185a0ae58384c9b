// Starting and ending the loopback workflow site.
#include "Peers/WorkflowServer/WorkflowSite.h"

#include "Peers/WorkflowServer/ServerLoop.h"
#include "Peers/ZQMD/zqmd_locator.h"
#include "ZQMWare/zqm_tclient.h"

WorkflowSite::WorkflowSite(WorkflowServer::Settings settings)
{
    m_locator = std::make_unique<ZQMD_TLocator>();
    m_locator->Start(0, ZQ_TSocket::kLoopback);
    m_locatorPort = m_locator->GetPort();
    ZQM_TClient::SetLocatorPort(m_locatorPort);
    m_loop = std::make_unique<ServerLoop>(*m_locator);
    // A port found free can be taken by another process before the server
    // binds it (tests run side by side): such a start is tried again on
    // other ports.
    constexpr int kAttempts = 5;
    for (int attempt = 1;; ++attempt) {
        try {
            m_server = std::make_unique<WorkflowServer>(settings);
            m_server->Start(FreeLoopbackPort(), FreeLoopbackPort());
            return;
        } catch (...) {
            m_server.reset();
            if (attempt < kAttempts)
                continue;
            m_loop.reset();
            ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
            throw;
        }
    }
}

WorkflowSite::~WorkflowSite()
{
    m_server.reset();
    m_loop.reset();
    m_locator.reset();
    ZQM_TClient::SetLocatorPort(ZQM_TClient::kDefaultLocatorPort);
}

uint16_t WorkflowSite::FreeLoopbackPort()
{
    ZQ_TSocket probe;
    probe.Bind(0, true, ZQ_TSocket::kLoopback);
    const uint16_t port = probe.GetLocalPort();
    probe.Close();
    return port;
}
