// The program's one connection to the workflow server: logs on to its logon
// service and asks its file service for the root folders of the colour
// settings and of the dot-gain curves. Server, user name and password come
// from the workflow-server preferences; everything the control does goes to
// the information and error streams, the password never.
//
// Calls may come from several threads at once (the start-up's worker, the
// preferences' background look-ups, a dialog's check): the control's state
// is under a lock that is never held over a server call, and each call
// works with the proxies it found, whose connections the middleware keeps
// one per call.
#pragma once

#include <boost/shared_ptr.hpp>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class TkLogonProxy;
class Dvx_TProxy;

class TaskaraControl
{
public:
    // Makes the process-wide control unless it exists; false when the
    // constructor failed. destroy() releases it.
    static bool create();
    static void destroy();
    // The control, or null (reported on the error stream).
    static TaskaraControl* instance();
    // The control kept alive for as long as the caller holds it (a call on
    // another thread while destroy() runs), or null.
    static boost::shared_ptr<TaskaraControl> shared();

    // Raises std::runtime_error when the base library or the middleware
    // cannot be initialised.
    TaskaraControl();
    TaskaraControl(const TaskaraControl&) = delete;
    TaskaraControl& operator=(const TaskaraControl&) = delete;
    ~TaskaraControl();

    // 0 logged on, 1 server not reachable, 2 not logged on.
    int32_t login();
    bool reset();
    bool isLoggedOn() const;
    int32_t state() const;
    bool tryConnect(const std::string& server);
    bool testSocket(const std::string& server);
    std::string getCMSPathString(std::string* localPath = nullptr);
    std::string getDGCPathString(std::string* localPath = nullptr);
    bool getColorSettingsFolder(std::string& folder, bool connect);
    bool getCurveFolder(std::string& folder, bool connect);

private:
    std::string rootPathString(const char* kind, const char* rootName, std::string* localPath);
    bool rootFolder(std::string localPath, std::string& folder, bool connect);
    int32_t logOnAs(const std::string& server, const std::string& user, const std::string& password);

    // Guards the members below; never held over a server call.
    mutable std::mutex mMutex;
    // Counts reset() calls and server changes: a log-on that began before
    // one does not publish what it found.
    uint64_t mEpoch = 0;
    bool mLoggedOn = false;
    int32_t mState = 0;
    std::string mServer;
    boost::shared_ptr<TkLogonProxy> mLogonProxy;
    boost::shared_ptr<Dvx_TProxy> mDvxProxy;
    // The log-on under way, which callers for the same account share: its
    // account, and the round and answer of the last one that ended.
    std::condition_variable mLoginEnded;
    bool mLoggingOn = false;
    std::string mLoginServer;
    std::string mLoginUser;
    std::string mLoginPassword;
    uint64_t mLoginRound = 0;
    int32_t mLoginAnswer = 0;
};
