// A whole workflow site on the loopback for tests and the demo: a locator
// daemon on a free port (clients of this process are pointed at it) and the
// workflow server's two services registered with it. Everything ends with
// the object, and the locator port of the process goes back to the default.
#pragma once

#include "Peers/WorkflowServer/WorkflowServer.h"

#include <cstdint>
#include <memory>

class ServerLoop;
class ZQMD_TLocator;

class WorkflowSite
{
public:
    explicit WorkflowSite(WorkflowServer::Settings settings);
    WorkflowSite(const WorkflowSite&) = delete;
    WorkflowSite& operator=(const WorkflowSite&) = delete;
    ~WorkflowSite();

    uint16_t LocatorPort() const { return m_locatorPort; }
    WorkflowServer& Server() { return *m_server; }

    // A port on the loopback that was free a moment ago (bound on port 0).
    static uint16_t FreeLoopbackPort();

private:
    std::unique_ptr<ZQMD_TLocator> m_locator;
    std::unique_ptr<ServerLoop> m_loop;
    std::unique_ptr<WorkflowServer> m_server;
    uint16_t m_locatorPort = 0;
};
