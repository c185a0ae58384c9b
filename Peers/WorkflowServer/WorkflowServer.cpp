// The two services of the stand-in workflow server and the threads that run
// them. Who is logged on is kept per connection and forgotten when the
// connection closes.
#include "Peers/WorkflowServer/WorkflowServer.h"

#include "Peers/WorkflowServer/ServerLoop.h"
#include "Peers/WorkflowServer/WorkflowCredentials.h"
#include "ZQMWare/zqm_exceptions.h"
#include "ZQMWare/zqm_tserver.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <map>
#include <stdexcept>

namespace {

const char* const kFile = "Peers/WorkflowServer/WorkflowServer";

std::string textArgument(const ZQ_TDict& request, const char* key)
{
    const ZQ_TAny* value = request.Find(key);
    const ZQ_TString* text = nullptr;
    try {
        text = value ? zq_cast<ZQ_TString>(value->GetObject()) : nullptr;
    } catch (const ZQ_EException&) {
    }
    if (!text)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Expected a text argument"), ZQ_TAny(key));
    std::string result = text->ToUTF8();
    if (result.size() > WorkflowCredentials::kMaxTextLength)
        zq_raise<ZQ_EIllegalCast>(kFile, __LINE__, ZQ_TString("Text argument too long"), ZQ_TAny(key));
    return result;
}

ZQ_TUserInfo userInfo(const std::string& user)
{
    const size_t at = user.find('@');
    return ZQ_TUserInfo(ZQ_TString(user.c_str()),
                        ZQ_TString(at == std::string::npos ? "" : user.substr(at + 1).c_str()));
}

} // namespace

class WorkflowServer::LogonService : public ZQM_TServer
{
public:
    explicit LogonService(WorkflowServer& owner) : m_owner(owner)
    {
        SetListenAddress(owner.m_settings.listenAddress);
        SetLocatorHost(ZQ_TString(owner.m_settings.locatorHost.c_str()));
        RegisterMethod(
            "CurrentID",
            [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                const auto it = m_users.find(GetClientSocket(r));
                if (it == m_users.end())
                    zq_raise<ZQ_ENoSuchUser>(kFile, __LINE__, ZQ_TString("Nobody is logged on"));
                reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(userInfo(it->second)));
            },
            false);
        RegisterMethod(
            "Logon",
            [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                const std::string user = textArgument(r, "P1");
                const std::string password = textArgument(r, "P2");
                if (!m_credentials.Check(user, password)) {
                    ++m_owner.m_refused;
                    zq_raise<ZQ_ENotLoggedOn>(kFile, __LINE__, ZQ_TString("Logon refused"),
                                              ZQ_TAny(ZQ_TString(user.c_str())));
                }
                ++m_owner.m_accepted;
                m_users[GetClientSocket(r)] = user;
                reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(userInfo(user)));
            },
            false);
        RegisterMethod(
            "SetApplicationName",
            [this](const ZQ_TDict& r, ZQ_TAny& reply) {
                const std::string name = textArgument(r, "P1");
                if (m_owner.m_applicationNameFails)
                    zq_raise<ZQM_EException>(kFile, __LINE__, ZQ_TString("Application name not accepted"));
                if (!m_users.count(GetClientSocket(r)))
                    zq_raise<ZQ_ENotLoggedOn>(kFile, __LINE__, ZQ_TString("Not logged on"));
                std::lock_guard<std::mutex> lock(m_owner.m_mutex);
                m_owner.m_applicationNames.push_back(name);
                reply = true;
            },
            false);
    }

    void LoadCredentials()
    {
        if (!m_credentials.Load(m_owner.m_settings.credentialsFile))
            throw std::runtime_error("Cannot read the user list " + m_owner.m_settings.credentialsFile);
    }

protected:
    void OnConnectionClosed(ZQ_TSocket* socket) override { m_users.erase(socket); }

private:
    WorkflowServer& m_owner;
    WorkflowCredentials m_credentials;
    // Touched only on the service's processing thread.
    std::map<ZQ_TSocket*, std::string> m_users;
};

WorkflowServer::WorkflowServer(Settings settings) : m_settings(std::move(settings)) {}

WorkflowServer::~WorkflowServer() { Stop(); }

void WorkflowServer::Start(uint16_t logonPort, uint16_t dvxPort)
{
    Stop();
    auto logon = std::make_unique<LogonService>(*this);
    logon->LoadCredentials();
    auto dvx = std::make_unique<ZQM_TServer>();
    dvx->SetListenAddress(m_settings.listenAddress);
    dvx->SetLocatorHost(ZQ_TString(m_settings.locatorHost.c_str()));
    dvx->RegisterMethod(
        "GetRootDirectory",
        [this](const ZQ_TDict& r, ZQ_TAny& reply) {
            const std::string name = textArgument(r, "P1");
            const std::string* root = name == "zq_data_cms"   ? &m_settings.cmsRoot
                                      : name == "zq_data_dgc" ? &m_settings.dgcRoot
                                                              : nullptr;
            if (!root || root->empty())
                zq_raise<ZQ_ENoMatchingDictKey>(kFile, __LINE__, ZQ_TString("No such root directory"),
                                                ZQ_TAny(ZQ_TString(name.c_str())));
            reply = ZQ_TAny(static_cast<const ZQ_IPackable&>(ZQ_TURL::LocalToURL(ZQ_TString(root->c_str()))));
        },
        false);
    logon->Launch(ZQ_TString("LogonServer"), 0, logonPort, true);
    dvx->Launch(ZQ_TString("Dvx"), 0, dvxPort, true);
    m_logon = std::move(logon);
    m_dvx = std::move(dvx);
    m_runners.push_back(std::make_unique<ServerLoop>(*m_logon));
    m_runners.push_back(std::make_unique<ServerLoop>(*m_dvx));
}

void WorkflowServer::Stop()
{
    m_runners.clear();
    m_dvx.reset();
    m_logon.reset();
}

std::vector<std::string> WorkflowServer::ApplicationNames() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_applicationNames;
}
