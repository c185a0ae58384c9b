// The observable state of one inline measurement session with a press
// front end, the process-wide map of open sessions, and the blocks that
// mark a session as being worked on. The session control sets the state
// from its own thread; views read it on the GUI thread, so state and
// message are kept under a lock and the change signal is posted to the
// GUI thread.
#pragma once

#include "AppServices/Signals.h"

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

class Progress;

class InlineMeasurementSessionBlock
{
public:
    explicit InlineMeasurementSessionBlock(const std::string& key) : m_key(key) {}
    const std::string& sessionKey() const { return m_key; }

private:
    std::string m_key;
};
using InlineMeasurementSessionBlockPtr = boost::shared_ptr<InlineMeasurementSessionBlock>;

class InlineMeasurementSessionModel : public boost::enable_shared_from_this<InlineMeasurementSessionModel>
{
public:
    enum State {
        Created = 0,
        Waiting = 1,
        Received = 2,
        PressError = 3,
        CancelledOnPress = 4,
        CancelledByUser = 5,
        LocalError = 6
    };

    boost::signals2::signal<void()> changed;

    // The resume callback is the owning session's step for its record: it
    // leaves a session in use alone, cancels one still waiting and ends the
    // others. The record of the session runs it when the record goes.
    explicit InlineMeasurementSessionModel(std::function<int()> resumeCallback);

    std::string sessionKey() const;
    void setSessionKey(const std::string& key);
    std::int32_t state() const;
    void setState(std::int32_t state);
    std::string message() const;
    void setMessage(const std::string& message);
    boost::shared_ptr<Progress> progress() const;
    void setProgress(const boost::shared_ptr<Progress>& progress);

    bool isFinished() const;
    bool hasMeasurements() const;
    // The text the session views show for the state.
    std::string stateText() const;
    // Emits changed on the GUI thread (through the model poster).
    void postChanged();
    // 0 when no resume callback is set.
    int runResumeCallback();
    void setResumeCallback(std::function<int()> resumeCallback);
    InlineMeasurementSessionBlockPtr acquireBlock();

private:
    mutable std::mutex m_lock;
    std::string m_key;
    std::int32_t m_state = Created;
    std::string m_message;
    boost::shared_ptr<Progress> m_progress;
    std::function<int()> m_resumeCallback;
};
using InlineMeasurementSessionModelPtr = boost::shared_ptr<InlineMeasurementSessionModel>;

// The open sessions by key, with the lock that guards every use of the map.
struct InlineMeasurementSessionMap
{
    std::mutex lock;
    std::map<std::string, InlineMeasurementSessionModelPtr> sessions;
};

InlineMeasurementSessionMap& inlineMeasurementSessions();
InlineMeasurementSessionModelPtr findInlineMeasurementSession(InlineMeasurementSessionMap& map, const std::string& key);
bool isInlineMeasurementSessionBlocked(const std::string& key);
