// Counting semaphore (counts from 0 to 65535); any thread may release.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TSemaphore : public ZQ_TObject
{
    ZQ_DECLARE_CLASS(ZQ_TSemaphore)
public:
    static constexpr int32_t kMaximumCount = 65535;

    // Count 1.
    ZQ_TSemaphore();
    // A count below 0 or above kMaximumCount raises ZQ_ECouldNotCreateSemaphore.
    explicit ZQ_TSemaphore(int32_t count);
    ZQ_TSemaphore(const ZQ_TSemaphore&) = delete;
    ZQ_TSemaphore& operator=(const ZQ_TSemaphore&) = delete;
    ~ZQ_TSemaphore() override;

    // True when a count was taken within the given time.
    virtual bool TryWait(uint32_t milliseconds);
    virtual ZQ_TSemaphore& Wait();
    // Raises ZQ_ECouldNotUnlockSemaphore when the count would pass the maximum.
    virtual ZQ_TSemaphore& Release();
    virtual ZQ_TSemaphore& operator++(int) { return Wait(); }
    virtual ZQ_TSemaphore& operator++() { return Wait(); }
    virtual ZQ_TSemaphore& operator--(int) { return Release(); }
    virtual ZQ_TSemaphore& operator--() { return Release(); }

    int32_t GetCount() const;

private:
    struct State;
    State* m_state;
};
