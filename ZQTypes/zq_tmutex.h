// Recursive mutual-exclusion lock with an owner thread and optional time-out.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TMutex : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TMutex)
public:
    ZQ_TMutex();
    ZQ_TMutex(const ZQ_TMutex&) = delete;
    ZQ_TMutex& operator=(const ZQ_TMutex&) = delete;
    ~ZQ_TMutex() override;

    // An owner takes it again at once (one more level).
    ZQ_TMutex& Lock();
    // False when it has not become free within the given time.
    bool TryLock(uint32_t milliseconds);
    // Only the owner may call it; the last level frees the mutex.
    ZQ_TMutex& Unlock();

private:
    struct State;
    State* m_state;
};
