// The event: a recursive lock with a condition. The waits give up exactly one
// level of the lock, as the condition unlocks its lock once.
#include "ZQTypes/zq_tevent.h"

#include "ZQTypes/zq_exceptions.h"

#include <boost/thread/condition_variable.hpp>
#include <boost/thread/recursive_mutex.hpp>

#include <cstring>

namespace {
const char kFile[] = "ZQTypes/Private/Source/zq_tevent";
ZQ_TObject* CreateEvent() { return new ZQ_TEvent(); }
} // namespace

struct ZQ_TEvent::State
{
    boost::condition_variable_any condition;
    boost::recursive_mutex lock;
};

ZQ_TClassInfo* ZQ_TEvent::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TEvent", sizeof(ZQ_TEvent), ZQ_TObject::ClassInfo(), &CreateEvent, nullptr,
                                  {});
}

void* ZQ_TEvent::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TEvent") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TEvent::ZQ_TEvent() : m_state(new State) {}

ZQ_TEvent::~ZQ_TEvent() { delete m_state; }

ZQ_TEvent& ZQ_TEvent::Wait()
{
    try {
        m_state->condition.wait(m_state->lock);
    } catch (...) {
        zq_raise<ZQ_ECouldNotWaitOnEvent>(kFile, 33);
    }
    return *this;
}

bool ZQ_TEvent::TimedWait(uint32_t milliseconds)
{
    try {
        return m_state->condition.wait_for(m_state->lock, boost::chrono::milliseconds(milliseconds))
               == boost::cv_status::no_timeout;
    } catch (...) {
        zq_raise<ZQ_ECouldNotWaitOnEvent>(kFile, 48);
    }
}

ZQ_TEvent& ZQ_TEvent::Signal()
{
    try {
        m_state->condition.notify_one();
    } catch (...) {
        zq_raise<ZQ_ECouldNotSignalEvent>(kFile, 62);
    }
    return *this;
}

ZQ_TEvent& ZQ_TEvent::Lock()
{
    try {
        m_state->lock.lock();
    } catch (...) {
        zq_raise<ZQ_ECouldNotLockEvent>(kFile, 77);
    }
    ++m_depth;
    return *this;
}

// The depth moves while the caller still holds the lock: moved after the
// release, it would race with the next holder's own count.
ZQ_TEvent& ZQ_TEvent::Unlock()
{
    --m_depth;
    try {
        m_state->lock.unlock();
    } catch (...) {
        ++m_depth;
        zq_raise<ZQ_ECouldNotUnlockEvent>(kFile, 92);
    }
    return *this;
}

uint32_t ZQ_TEvent::UnlockAll()
{
    const uint32_t depth = m_depth;
    while (m_depth > 0)
        Unlock();
    return depth;
}

ZQ_TEvent& ZQ_TEvent::Relock(uint32_t depth)
{
    if (depth == 0)
        return *this;
    Lock();
    while (m_depth < depth)
        Lock();
    return *this;
}
