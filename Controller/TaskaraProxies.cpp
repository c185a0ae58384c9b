// The two service clients of the workflow server and the check that keeps
// them on the configured server.
#include "Controller/TaskaraProxies.h"

#include "ZQMWare/zqm_exceptions.h"
#include "ZQTypes/zq_exceptions.h"

#include <netdb.h>
#include <netinet/in.h>
#include <strings.h>
#include <sys/socket.h>

#include <cstdlib>
#include <set>

namespace {

const char* const kFile = "Controller/TaskaraProxies";

std::set<uint32_t> ipv4Addresses(const std::string& host)
{
    std::set<uint32_t> addresses;
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &list) != 0)
        return addresses;
    for (addrinfo* a = list; a; a = a->ai_next)
        addresses.insert(reinterpret_cast<const sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(list);
    return addresses;
}

ZQ_TString serverOrEnvironment(const char* server)
{
    if ((!server || !*server) && std::getenv("ZQ_SERVER"))
        return ZQ_TString(std::getenv("ZQ_SERVER"));
    return ZQ_TString(server ? server : "");
}

// Locates the service through the locator on the server, then connects to
// the port it names on the server itself.
void connectToService(ZQM_TClient& client, const ZQ_TString& server, const char* service)
{
    ZQ_TString host;
    uint16_t port = 0;
    {
        ZQM_TClient locator(server, ZQM_TClient::GetLocatorPort(), 1);
        try {
            locator.Invoke("SetClientIdentification", ZQ_TAny(ZQM_TClient::ClientIdentification()));
        } catch (const ZQ_EException&) {
        }
        const ZQ_TAny name{ZQ_TString(service)};
        const ZQ_TAny instance{uint16_t(0)};
        const ZQ_TAny flag{uint8_t(0)};
        try {
            const ZQ_TAny reply = locator.Invoke("LocateEx", name, instance, flag);
            const ZQ_IPackable* object = reply.GetObject();
            const ZQ_TString* url = object ? zq_cast<ZQ_TString>(object) : nullptr;
            if (!url)
                zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Locator reply is not a text"));
            ZQM_TClient::ParseLocatorUrl(*url, host, port);
        } catch (const ZQM_ENoSuchServerMethod&) {
            port = locator.Invoke("Locate", name, instance, flag).ToUInt16();
            host = server;
        }
    }
    if (!isSameHost(server.ToUTF8(), host.ToUTF8()))
        zq_raise<ZQ_ESocketException>(kFile, __LINE__, ZQ_TString("The locator names a service on another host"),
                                      ZQ_TAny(host));
    client.Connect(server, port);
}

const ZQ_IPackable& objectOf(const ZQ_TAny& reply, const char* type)
{
    const ZQ_IPackable* object = reply.GetObject();
    if (!object || !object->CheckedCast(type, kFile, __LINE__))
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Unexpected reply type"), ZQ_TAny(type));
    return *object;
}

} // namespace

bool isSameHost(const std::string& server, const std::string& located)
{
    if (server.empty() || located.empty())
        return false;
    if (strcasecmp(server.c_str(), located.c_str()) == 0)
        return true;
    const std::set<uint32_t> ours = ipv4Addresses(server);
    for (uint32_t address : ipv4Addresses(located))
        if (ours.count(address))
            return true;
    return false;
}

TkLogonProxy::TkLogonProxy(const char* server) { connectToService(*this, serverOrEnvironment(server), "LogonServer"); }

ZQ_TUserInfo TkLogonProxy::CurrentID()
{
    const ZQ_TAny reply = Invoke("CurrentID");
    return *zq_cast<ZQ_TUserInfo>(&objectOf(reply, "ZQ_TUserInfo"));
}

ZQ_TUserInfo TkLogonProxy::Logon(const ZQ_TString& user, const ZQ_TString& password)
{
    // Seven arguments: the Invoke helpers stop at five.
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(ZQ_TString("Logon")));
    request.Set("P1", ZQ_TAny(user));
    request.Set("P2", ZQ_TAny(password));
    for (const char* key : {"P3", "P4", "P5", "P6", "P7"})
        request.Set(key, ZQ_TAny(ZQ_TString("*")));
    const ZQ_TAny reply = Call(request);
    const ZQ_TUserInfo info = *zq_cast<ZQ_TUserInfo>(&objectOf(reply, "ZQ_TUserInfo"));
    {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        m_logon = request;
    }
    keepSession();
    return info;
}

bool TkLogonProxy::SetApplicationName(const ZQ_TString& name)
{
    ZQ_TDict request;
    request.Set("M", ZQ_TAny(ZQ_TString("SetApplicationName")));
    request.Set("P1", ZQ_TAny(name));
    // Kept only once the service took it: a refused name fails no later
    // connection.
    const bool taken = Call(request).ToBool();
    {
        std::lock_guard<std::mutex> lock(m_sessionMutex);
        m_applicationName = request;
    }
    keepSession();
    return taken;
}

void TkLogonProxy::keepSession()
{
    std::lock_guard<std::mutex> lock(m_sessionMutex);
    ForgetSession();
    if (m_logon)
        KeepForEveryConnection(*m_logon);
    if (m_applicationName)
        KeepForEveryConnection(*m_applicationName);
}

Dvx_TProxy::Dvx_TProxy(const char* server) { connectToService(*this, serverOrEnvironment(server), "Dvx"); }

ZQ_TURL Dvx_TProxy::GetRootDirectory(const ZQ_TString& name, const ZQ_TString& second)
{
    const ZQ_TAny reply = second.IsEmpty() ? Invoke("GetRootDirectory", ZQ_TAny(name))
                                           : Invoke("GetRootDirectory", ZQ_TAny(name), ZQ_TAny(second));
    return *zq_cast<ZQ_TURL>(&objectOf(reply, "ZQ_TURL"));
}
