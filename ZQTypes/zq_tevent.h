// A monitor: a recursive lock and a condition on which holders wait until
// another thread signals. A signal that finds no waiter is lost.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TEvent : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TEvent)
public:
    ZQ_TEvent();
    ZQ_TEvent(const ZQ_TEvent&) = delete;
    ZQ_TEvent& operator=(const ZQ_TEvent&) = delete;
    ~ZQ_TEvent() override;

    // The caller holds the lock; one level of it is given up while waiting.
    // True when woken by a signal, false on time-out; the level is held again
    // in both cases.
    virtual bool TimedWait(uint32_t milliseconds);
    virtual ZQ_TEvent& Wait();
    // Wakes one thread waiting at this moment.
    virtual ZQ_TEvent& Signal();
    virtual ZQ_TEvent& operator++(int) { return Wait(); }
    virtual ZQ_TEvent& operator++() { return Wait(); }
    virtual ZQ_TEvent& operator--(int) { return Signal(); }
    virtual ZQ_TEvent& operator--() { return Signal(); }
    virtual ZQ_TEvent& Lock();
    virtual ZQ_TEvent& Unlock();
    // The depth before the call; leaves the event unlocked.
    virtual uint32_t UnlockAll();
    // Gives back a depth that UnlockAll returned.
    virtual ZQ_TEvent& Relock(uint32_t depth);

    uint32_t GetLockDepth() const { return m_depth; }

private:
    struct State;
    State* m_state;
    uint32_t m_depth = 0;
};
