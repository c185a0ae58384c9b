/*
 * Holds the state of a measurement session on the press so that several threads can read and write
 * it. Each getter and setter takes the session's own lock and works on copies; the setters notify
 * nobody, so a change reaches the views only through postChanged(). Apart from the sessions, one
 * registry for the whole process records by key which sessions are blocked, and a shared map finds
 * sessions by key.
 */
#include "AppServices/TextLookup.h"
#include "Models/InlineMeasurementSession.h"

#include "Models/ModelNotifications.h"
#include "Models/ModelTexts.h"

#include <boost/weak_ptr.hpp>

namespace {

// Weak pointers let the registry see a block without keeping it alive. An expired entry stays
// under its key until the next block for that key replaces it.
struct BlockRegistry
{
    std::mutex lock;
    std::map<std::string, boost::weak_ptr<InlineMeasurementSessionBlock>> blocks;
};

BlockRegistry& blockRegistry()
{
    static BlockRegistry registry;
    return registry;
}

} // namespace

InlineMeasurementSessionModel::InlineMeasurementSessionModel(std::function<int()> resumeCallback)
    : m_resumeCallback(std::move(resumeCallback))
{}

std::string InlineMeasurementSessionModel::sessionKey() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_key;
}

// A block already acquired stays registered under the old key.
void InlineMeasurementSessionModel::setSessionKey(const std::string& key)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_key = key;
}

std::int32_t InlineMeasurementSessionModel::state() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_state;
}

void InlineMeasurementSessionModel::setState(std::int32_t state)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_state = state;
}

std::string InlineMeasurementSessionModel::message() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_message;
}

void InlineMeasurementSessionModel::setMessage(const std::string& message)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_message = message;
}

boost::shared_ptr<Progress> InlineMeasurementSessionModel::progress() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_progress;
}

void InlineMeasurementSessionModel::setProgress(const boost::shared_ptr<Progress>& progress)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_progress = progress;
}

// The state is read once, so both comparisons see the same value even if another thread changes it
// meanwhile.
bool InlineMeasurementSessionModel::isFinished() const
{
    const std::int32_t s = state();
    return s != Created && s != Waiting;
}

bool InlineMeasurementSessionModel::hasMeasurements() const { return state() == Received; }

// state() and message() each take the lock themselves, and it is not recursive, so this must not
// be called with m_lock held.
std::string InlineMeasurementSessionModel::stateText() const
{
    switch (state()) {
    case Created:
    case Waiting: return localizeKey("WAITING FOR MEASUREMENTS FROM THE PRESS.");
    case Received: return localizeKey("RECEIVED MEASUREMENTS FROM THE PRESS.");
    case PressError: return localizeKey("MEASUREMENT ON THE PRESS RETURNED AN ERROR:") + " " + message();
    case CancelledOnPress: return localizeKey("MEASUREMENT WAS CANCELLED ON THE PRESS.");
    case CancelledByUser: return localizeKey("USER CANCELLED.");
    case LocalError: return localizeKey("AN ERROR OCCURED:") + message();
    default: return std::string();
    }
}

void InlineMeasurementSessionModel::postChanged()
{
    // A session dropped before the GUI thread gets to it notifies nobody.
    boost::weak_ptr<InlineMeasurementSessionModel> weak = weak_from_this();
    postModelNotification([weak] {
        // The locked pointer also keeps the session alive while changed() runs.
        if (auto self = weak.lock())
            self->changed();
    });
}

// The callback is copied under the lock and run outside it, so it may itself call setState() or
// setResumeCallback() without a deadlock. Without a callback the result is 0.
int InlineMeasurementSessionModel::runResumeCallback()
{
    std::function<int()> close;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        close = m_resumeCallback;
    }
    return close ? close() : 0;
}

void InlineMeasurementSessionModel::setResumeCallback(std::function<int()> resumeCallback)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_resumeCallback = std::move(resumeCallback);
}

// Holders of the same key share one block, and the key is free again when the last of them lets
// go. Lookup and creation happen under one lock, so two threads cannot each make a block.
InlineMeasurementSessionBlockPtr InlineMeasurementSessionModel::acquireBlock()
{
    const std::string key = sessionKey();
    BlockRegistry& registry = blockRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // For a new key the index operator adds an empty weak pointer, whose lock() gives null, so the
    // code goes on to create the block.
    if (InlineMeasurementSessionBlockPtr held = registry.blocks[key].lock())
        return held;
    InlineMeasurementSessionBlockPtr block(new InlineMeasurementSessionBlock(key));
    registry.blocks[key] = block;
    return block;
}

bool isInlineMeasurementSessionBlocked(const std::string& key)
{
    BlockRegistry& registry = blockRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    // find() is used so that merely asking does not add an entry.
    auto it = registry.blocks.find(key);
    return it != registry.blocks.end() && !it->second.expired();
}

InlineMeasurementSessionMap& inlineMeasurementSessions()
{
    static InlineMeasurementSessionMap map;
    return map;
}

// Locks the map itself, so the caller must not already hold map.lock. The returned pointer keeps
// the session alive even if its entry is erased afterwards; an unknown key gives null.
InlineMeasurementSessionModelPtr findInlineMeasurementSession(InlineMeasurementSessionMap& map, const std::string& key)
{
    std::lock_guard<std::mutex> guard(map.lock);
    auto it = map.sessions.find(key);
    return it == map.sessions.end() ? InlineMeasurementSessionModelPtr() : it->second;
}
