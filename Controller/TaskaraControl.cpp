// Logging on to the workflow server, testing that it is reachable, and
// reading the colour-settings and curve roots from its file service.
#include "Controller/TaskaraControl.h"

#include "AppServices/LogStreams.h"
#include "AppServices/PathHelpers.h"
#include "Controller/TaskaraProxies.h"
#include "Preferences/TaskaraPreferences.h"
#include "ZQMWare/zqm_moduleinit.h"
#include "ZQTypes/zq_eexception.h"
#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_moduleinit.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/write.hpp>
#include <boost/make_shared.hpp>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <stdexcept>

namespace {

boost::shared_ptr<TaskaraControl> g_control;
std::mutex g_controlMutex;

// How long the plain reachability test waits for the server to accept.
constexpr auto kSocketTestLimit = std::chrono::seconds(5);

// Writes a failure to the error stream and passes over it.
void logFailure(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const ZQ_EException& e) {
        logErrorStream() << e << '\n';
    } catch (const std::exception& e) {
        logErrorStream() << e.what() << '\n';
    } catch (...) {
    }
}

// The host of a network path ("//host/share/..." or "\\host\share\..."),
// empty for any other path.
std::string shareHost(const std::string& path)
{
    if (path.size() < 3 || (path.compare(0, 2, "//") != 0 && path.compare(0, 2, "\\\\") != 0))
        return std::string();
    return path.substr(2, path.find_first_of("/\\", 2) - 2);
}

} // namespace

bool TaskaraControl::create()
{
    std::lock_guard<std::mutex> lock(g_controlMutex);
    if (!g_control) {
        try {
            g_control = boost::make_shared<TaskaraControl>();
        } catch (const std::exception&) {
        }
    }
    return g_control != nullptr;
}

void TaskaraControl::destroy()
{
    boost::shared_ptr<TaskaraControl> last;
    {
        std::lock_guard<std::mutex> lock(g_controlMutex);
        last.swap(g_control);
    }
    // Released outside the lock: the last holder may be a call under way.
}

boost::shared_ptr<TaskaraControl> TaskaraControl::shared()
{
    boost::shared_ptr<TaskaraControl> control;
    {
        std::lock_guard<std::mutex> lock(g_controlMutex);
        control = g_control;
    }
    if (!control)
        logErrorStream() << "TaskaraControl::instance() not initialized\n";
    return control;
}

TaskaraControl* TaskaraControl::instance() { return shared().get(); }

TaskaraControl::TaskaraControl()
{
    if (!__ZQ_INITIALIZATION_FUNCTION_zqtypes__() || !__ZQ_INITIALIZATION_FUNCTION_ZQMWare__()) {
        logErrorStream() << "Could not zq initialize for zqtypes and ZQMWare\n";
        throw std::runtime_error("");
    }
}

TaskaraControl::~TaskaraControl() = default;

bool TaskaraControl::isLoggedOn() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mLoggedOn;
}

int32_t TaskaraControl::state() const
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mState;
}

bool TaskaraControl::reset()
{
    boost::shared_ptr<TkLogonProxy> logon;
    boost::shared_ptr<Dvx_TProxy> dvx;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        ++mEpoch;
        mLoggedOn = false;
        mState = 0;
        logon.swap(mLogonProxy);
        dvx.swap(mDvxProxy);
    }
    // Closed outside the lock (a call under way keeps its own hold).
    return true;
}

int32_t TaskaraControl::login()
{
    // One copy, taken together: the servers pane may be writing them now.
    const TaskaraPreferences::LogOn preferences = TaskaraPreferences::instance()->logOn();
    const std::string& server = preferences.server;
    std::string user = preferences.userName;
    const std::string& password = preferences.password;
    if (user.find('@') == std::string::npos)
        user += "@" + server;
    logInfoStream() << "TaskaraControl::login() Server = " << server << ", User = " << user << '\n';
    bool owner = false;
    {
        // A log-on of the same account under way is the one this caller
        // needs (a radio change asks twice): it takes that one's answer,
        // holding no lock while it waits, rather than logging on beside it.
        std::unique_lock<std::mutex> lock(mMutex);
        if (mLoggingOn && mLoginServer == server && mLoginUser == user && mLoginPassword == password) {
            const uint64_t round = mLoginRound;
            mLoginEnded.wait(lock, [&] { return mLoginRound != round; });
            return mLoginAnswer;
        }
        if (!mLoggingOn) {
            mLoggingOn = true;
            mLoginServer = server;
            mLoginUser = user;
            mLoginPassword = password;
            owner = true;
        }
    }
    // Whatever way it ends, the callers waiting for it are let go.
    struct Ended
    {
        TaskaraControl& control;
        bool owner;
        int32_t answer = 2;
        ~Ended()
        {
            if (!owner)
                return;
            std::lock_guard<std::mutex> lock(control.mMutex);
            control.mLoggingOn = false;
            control.mLoginAnswer = answer;
            control.mLoginPassword.clear();
            ++control.mLoginRound;
            control.mLoginEnded.notify_all();
        }
    } ended{*this, owner};
    const int32_t answer = logOnAs(server, user, password);
    ended.answer = answer;
    return answer;
}

int32_t TaskaraControl::logOnAs(const std::string& server, const std::string& user, const std::string& password)
{
    // What this log-on works with, taken under the lock; the server is
    // asked without it.
    boost::shared_ptr<TkLogonProxy> logonProxy;
    boost::shared_ptr<Dvx_TProxy> dvxProxy;
    uint64_t epoch = 0;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLoggedOn = false;
        if (mServer != server) {
            ++mEpoch;
            mLogonProxy.reset();
            mDvxProxy.reset();
        }
        epoch = mEpoch;
        logonProxy = mLogonProxy;
        dvxProxy = mDvxProxy;
    }
    // Publishes the outcome unless a reset or another server's log-on came
    // meanwhile: that one's state stands.
    const auto finish = [&](int32_t state, bool loggedOn) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (epoch == mEpoch) {
            mLoggedOn = loggedOn;
            mState = state;
        }
        return state;
    };
    if (!tryConnect(server))
        return finish(1, false);
    if (!logonProxy) {
        try {
            logInfoStream() << "TaskaraControl::login() Creating TkLogonProxy\n";
            auto newLogon = boost::make_shared<TkLogonProxy>(server.c_str());
            logInfoStream() << "TaskaraControl::login() Creating Dvx_TProxy\n";
            auto newDvx = boost::make_shared<Dvx_TProxy>(server.c_str());
            std::lock_guard<std::mutex> lock(mMutex);
            if (epoch == mEpoch) {
                // Another thread's log-on may have made them first: one
                // pair serves every caller.
                if (!mLogonProxy) {
                    mLogonProxy = newLogon;
                    mDvxProxy = newDvx;
                    mServer = server;
                }
                logonProxy = mLogonProxy;
                dvxProxy = mDvxProxy;
            } else {
                logonProxy = newLogon;
                dvxProxy = newDvx;
            }
        } catch (...) {
            logFailure(std::current_exception());
            std::lock_guard<std::mutex> lock(mMutex);
            if (epoch == mEpoch && !mLogonProxy)
                mServer.clear();
        }
    }
    bool loggedOn = false;
    if (logonProxy) {
        const ZQ_TString qualified(user.c_str());
        try {
            logInfoStream() << "TaskaraControl::login() mLogonProxy->CurrentID()\n";
            loggedOn = std::string(logonProxy->CurrentID().UserName().ToUTF8()) == user;
        } catch (const ZQ_ENoSuchUser&) {
        } catch (...) {
            logFailure(std::current_exception());
        }
        if (!loggedOn) {
            try {
                logInfoStream() << "TaskaraControl::login() mLogonProxy->Logon()\n";
                logonProxy->Logon(qualified, ZQ_TString(password.c_str()));
                loggedOn = true;
                logInfoStream() << "TaskaraControl::login() mLogonProxy->CurrentID()\n";
                const ZQ_TUserInfo current = logonProxy->CurrentID();
                logInfoStream() << "Logged on UserID = " << current.UserName().ToUTF8() << '\n';
            } catch (...) {
                logFailure(std::current_exception());
            }
        }
        if (loggedOn) {
            // A refusal of the name is reported; the logon itself stands.
            try {
                logonProxy->SetApplicationName(ZQ_TString("Chromaplan"));
            } catch (...) {
                logErrorStream() << "TaskaraControl::login() SetApplicationName failed\n";
                logFailure(std::current_exception());
            }
        }
    }
    return finish(loggedOn ? 0 : 2, loggedOn);
}

bool TaskaraControl::tryConnect(const std::string& server)
{
    logInfoStream() << "TaskaraControl::tryConnect() Server = " << server << '\n';
    if (server.empty() || !testSocket(server))
        return false;
    try {
        ZQM_TClient client(ZQ_TString(server.c_str()), ZQM_TClient::GetLocatorPort(), 2);
        client.GetSocket().Close();
        return true;
    } catch (...) {
        logFailure(std::current_exception());
        return false;
    }
}

bool TaskaraControl::testSocket(const std::string& server)
{
    namespace asio = boost::asio;
    logInfoStream() << "TaskaraControl::testSocket() Server = " << server << '\n';
    try {
        asio::io_context context;
        asio::ip::tcp::resolver resolver(context);
        const auto results =
            resolver.resolve(asio::ip::tcp::v4(), server, std::to_string(ZQM_TClient::GetLocatorPort()),
                             asio::ip::resolver_base::numeric_service);
        if (results.empty())
            throw std::runtime_error("No address for " + server);
        logInfoStream() << "socket.connect()\n";
        asio::ip::tcp::socket socket(context);
        boost::system::error_code error = asio::error::would_block;
        socket.async_connect(results.begin()->endpoint(), [&error](const boost::system::error_code& e) { error = e; });
        // A server that never answers must not hold the caller for minutes.
        context.run_for(kSocketTestLimit);
        if (error == asio::error::would_block)
            error = asio::error::timed_out;
        if (error) {
            logErrorStream() << "Connection failed with error = " << error.category().name() << ":" << error.value()
                             << '\n';
            return false;
        }
        logInfoStream() << "socket.write_some()\n";
        asio::write(socket, asio::buffer("Connection Test", 15));
        socket.close();
        return true;
    } catch (...) {
        logFailure(std::current_exception());
        return false;
    }
}

std::string TaskaraControl::rootPathString(const char* kind, const char* rootName, std::string* localPath)
{
    std::string result;
    boost::shared_ptr<Dvx_TProxy> dvxProxy;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        dvxProxy = mDvxProxy;
    }
    if (!dvxProxy)
        return result;
    try {
        logInfoStream() << "TaskaraControl::get" << kind << "PathString()  mDvxProxy->GetRootDirectory(L\"" << rootName
                        << "\")\n";
        const ZQ_TURL url = dvxProxy->GetRootDirectory(ZQ_TString(rootName), ZQ_TString());
        logInfoStream() << "TaskaraControl::get" << kind << "PathString() " << kind
                        << " path = " << url.GetText().ToUTF8() << '\n';
        result = url.GetText().ToUTF8();
        if (localPath)
            *localPath = url.GetLocalFileName().ToUTF8();
    } catch (...) {
        logFailure(std::current_exception());
    }
    return result;
}

std::string TaskaraControl::getCMSPathString(std::string* localPath)
{
    return rootPathString("CMS", "zq_data_cms", localPath);
}

std::string TaskaraControl::getDGCPathString(std::string* localPath)
{
    return rootPathString("DGC", "zq_data_dgc", localPath);
}

bool TaskaraControl::rootFolder(std::string localPath, std::string& folder, bool connect)
{
    if (localPath.empty())
        return false;
    if (connect) {
        bool reachable = false;
        try {
            std::error_code error;
            reachable = std::filesystem::exists(localPath, error) && !error;
        } catch (...) {
        }
        if (!reachable) {
            // The user's password goes only to a share of the configured
            // server, never to a machine that the server's answer names.
            const TaskaraPreferences::LogOn preferences = TaskaraPreferences::instance()->logOn();
            const std::string host = shareHost(localPath);
            if (!host.empty() && isSameHost(preferences.server, host))
                connectNetworkShare(localPath, preferences.userName, preferences.password);
            else
                logErrorStream() << "TaskaraControl: not connecting " << localPath
                                 << ": not a share of the workflow server\n";
        }
    }
    folder = localPath;
    return true;
}

bool TaskaraControl::getColorSettingsFolder(std::string& folder, bool connect)
{
    std::string localPath;
    getCMSPathString(&localPath);
    return rootFolder(localPath, folder, connect);
}

bool TaskaraControl::getCurveFolder(std::string& folder, bool connect)
{
    std::string localPath;
    getDGCPathString(&localPath);
    return rootFolder(localPath, folder, connect);
}
