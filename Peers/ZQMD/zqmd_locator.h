// Stand-in locator daemon: a middleware server without a service name that
// keeps a register of services (name, instance, host, port) and tells
// clients where a service runs. A registration lasts as long as the
// service's registration connection, which is never dropped for being quiet;
// one connection may hold only a few registrations, so that nobody fills the
// register or squats names. Its debug level is set by loopback clients
// only; a shutdown, and a command to a registered service, only by a
// process of the daemon's own user, as the kernel's socket tables show the
// owner of the calling socket.
#pragma once

#include "ZQMWare/zqm_tserver.h"

#include <cstdint>
#include <string>
#include <vector>

class ZQMD_TLocator : public ZQM_TServer
{
public:
    struct Service
    {
        std::string name;
        uint16_t instance = 0;
        std::string host; // as the service reported it
        uint32_t peerAddress = 0;
        uint16_t port = 0;
        uint32_t pid = 0;
        ZQ_TSocket* socket = nullptr; // the registration connection
    };

    // Registrations one connection may hold.
    static constexpr size_t kMaxServicesPerConnection = 16;

    ZQMD_TLocator();
    // Listens on the port (0: any free one) of the address (host order):
    // the loopback unless another address is given.
    void Start(uint16_t port, uint32_t address = ZQ_TSocket::kLoopback);
    // Without "RegisterEx" the daemon answers it with ZQM_ENoSuchServerMethod,
    // as a daemon that only knows "Register" does.
    void SetRegisterExKnown(bool known) { m_registerExKnown = known; }
    // Serves until a process of its own user asks it to shut down.
    void Serve();
    bool ShutdownAsked() const { return m_shutdownAsked; }
    std::vector<Service> Services();

    static bool IsLoopback(uint32_t address) { return (address >> 24) == 127; }

protected:
    void OnConnectionClosed(ZQ_TSocket* socket) override;

private:
    uint16_t Enter(Service service, uint16_t wanted);
    const Service* FindService(const ZQ_TString& name, uint16_t instance) const;
    void RequireLocal(const ZQ_TDict& request);
    void RequireOwnUser(const ZQ_TDict& request);
    static ZQ_TString Url(const Service& service, bool localCaller);

    std::vector<Service> m_services;
    bool m_shutdownAsked = false;
    bool m_registerExKnown = true;
};
