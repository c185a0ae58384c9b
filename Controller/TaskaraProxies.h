// Clients of the workflow server's logon service ("LogonServer") and file
// service ("Dvx"). Each finds its service through the locator on the
// server and then connects to the port the locator names on that same
// server: a locator that names a service on another host is refused before
// anything (least of all a password) goes there.
#pragma once

#include "ZQMWare/zqm_tclient.h"
#include "ZQTypes/zq_turl.h"
#include "ZQTypes/zq_tuserinfo.h"

#include <mutex>
#include <optional>
#include <string>

// The logon service keeps who is logged on, and the application's name,
// per connection: a log-on and a name it took are made again on every
// further connection the client opens for a call of another thread.
class TkLogonProxy : public ZQM_TClient
{
public:
    // Null or empty server: the environment variable ZQ_SERVER. Raises when
    // the service cannot be located or reached.
    explicit TkLogonProxy(const char* server);
    ZQ_TUserInfo CurrentID();
    ZQ_TUserInfo Logon(const ZQ_TString& user, const ZQ_TString& password);
    bool SetApplicationName(const ZQ_TString& name);

private:
    void keepSession();

    std::mutex m_sessionMutex;
    std::optional<ZQ_TDict> m_logon;
    std::optional<ZQ_TDict> m_applicationName;
};

class Dvx_TProxy : public ZQM_TClient
{
public:
    explicit Dvx_TProxy(const char* server);
    // The second text is sent only when it is not empty.
    ZQ_TURL GetRootDirectory(const ZQ_TString& name, const ZQ_TString& second);
};

// Whether a host the locator named is the configured server: the same text
// (letter case aside) or a name that shares an IPv4 address with it.
bool isSameHost(const std::string& server, const std::string& located);
