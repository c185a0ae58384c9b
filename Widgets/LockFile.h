// An exclusive lock file beside a file that one program instance owns. The
// lock holds its owner's time-out in seconds ("300") and its modification
// time is the heartbeat; a keep-alive thread refreshes it every half
// time-out, and anyone may remove a lock that has missed its time-out.
// "Now" is always the file system's time (the modification time of a probe
// file written next to the lock), so hosts with skewed clocks agree.
//
// Unlike a delete-on-close file, a lock left by a killed owner stays until
// its time-out has passed; then the next creator takes it over.
#pragma once

#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

class LockFileObject
{
public:
    // Takes the lock or throws std::runtime_error
    // ("Failed to create LockFile: <path>"). The time-out must be 1 to 86400.
    LockFileObject(const std::string& path, int timeout);
    ~LockFileObject();
    LockFileObject(const LockFileObject&) = delete;
    LockFileObject& operator=(const LockFileObject&) = delete;

    std::string path() const { return m_path; }
    int timeout() const { return m_timeout; }
    bool holdsLock() const;

    void setLockKeepAlive(bool on);
    bool isLockKeepAliveRunning() const;
    // One keep-alive step; false (and a log entry) when the lock is lost.
    bool refreshLockFile();
    void releaseLockFile();

    // The expiry test on an open lock: reads the time-out the lock states
    // and yields the file system's "now". Throws "Could not read lock file"
    // or "Could not create temp file".
    static bool isLockStale(const std::string& path, std::FILE* stream, std::int64_t& now);
    // Removes the lock at path when it has expired; true when removed.
    static bool removeExpiredLockFile(const std::string& path);
    // Whole seconds between refreshes: half the time-out, at least 1.
    static unsigned keepAlivePeriodSeconds(int timeout);

private:
    struct Private;

    std::FILE* createLockFile();
    void lockKeepAlive();
    void stopLockKeepAlive();
    bool pathIsOurs() const;

    std::string m_path;
    int m_timeout;
    std::unique_ptr<Private> d;
};

// A handle on a lock; copies share it and the last one releases it.
class LockFile
{
public:
    LockFile(const std::string& path, int timeout);

    LockFileObject* operator->() const { return m_object.get(); }
    LockFileObject& object() const { return *m_object; }

private:
    boost::shared_ptr<LockFileObject> m_object;
};
