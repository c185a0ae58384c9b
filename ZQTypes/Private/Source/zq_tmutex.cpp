// The recursive timed mutex.
#include "ZQTypes/zq_tmutex.h"

#include <chrono>
#include <cstring>
#include <mutex>

// The standard recursive timed mutex locks and unlocks through the system's
// recursive mutex alone: the server and the client take one on every call.
struct ZQ_TMutex::State
{
    std::recursive_timed_mutex lock;
};

namespace {
ZQ_TObject* CreateMutex() { return new ZQ_TMutex(); }
} // namespace

ZQ_TClassInfo* ZQ_TMutex::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TMutex", sizeof(ZQ_TMutex), ZQ_TObject::ClassInfo(), &CreateMutex, nullptr,
                                  {});
}

void* ZQ_TMutex::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TMutex") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TMutex::ZQ_TMutex() : m_state(new State) {}

ZQ_TMutex::~ZQ_TMutex() { delete m_state; }

ZQ_TMutex& ZQ_TMutex::Lock()
{
    m_state->lock.lock();
    return *this;
}

bool ZQ_TMutex::TryLock(uint32_t milliseconds)
{
    return m_state->lock.try_lock_for(std::chrono::milliseconds(milliseconds));
}

ZQ_TMutex& ZQ_TMutex::Unlock()
{
    m_state->lock.unlock();
    return *this;
}
