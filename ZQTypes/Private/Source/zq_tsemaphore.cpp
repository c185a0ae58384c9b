// The counting semaphore, on a mutex and a condition so that the maximum
// count is checked as the other platform's semaphore checks it.
#include "ZQTypes/zq_tsemaphore.h"

#include "ZQTypes/zq_exceptions.h"

#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>

namespace {
const char kFile[] = "ZQTypes/Private/Source/zq_tsemaphore";
ZQ_TObject* CreateSemaphore() { return new ZQ_TSemaphore(); }
} // namespace

struct ZQ_TSemaphore::State
{
    std::mutex lock;
    std::condition_variable available;
    int32_t count = 0;
};

ZQ_TClassInfo* ZQ_TSemaphore::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TSemaphore", sizeof(ZQ_TSemaphore), ZQ_TObject::ClassInfo(),
                                  &CreateSemaphore, nullptr, {});
}

void* ZQ_TSemaphore::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TSemaphore") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TSemaphore::ZQ_TSemaphore() : ZQ_TSemaphore(1) {}

ZQ_TSemaphore::ZQ_TSemaphore(int32_t count) : m_state(nullptr)
{
    if (count < 0 || count > kMaximumCount)
        zq_raise<ZQ_ECouldNotCreateSemaphore>(kFile, 220);
    m_state = new State;
    m_state->count = count;
}

ZQ_TSemaphore::~ZQ_TSemaphore() { delete m_state; }

bool ZQ_TSemaphore::TryWait(uint32_t milliseconds)
{
    std::unique_lock guard(m_state->lock);
    if (!m_state->available.wait_for(guard, std::chrono::milliseconds(milliseconds),
                                     [this] { return m_state->count > 0; }))
        return false;
    --m_state->count;
    return true;
}

ZQ_TSemaphore& ZQ_TSemaphore::Wait()
{
    std::unique_lock guard(m_state->lock);
    m_state->available.wait(guard, [this] { return m_state->count > 0; });
    --m_state->count;
    return *this;
}

ZQ_TSemaphore& ZQ_TSemaphore::Release()
{
    // Woken while the lock is held: the waiter may destroy the semaphore as
    // soon as it has the lock, so nothing here may touch it after unlocking.
    std::lock_guard guard(m_state->lock);
    if (m_state->count >= kMaximumCount)
        zq_raise<ZQ_ECouldNotUnlockSemaphore>(kFile, 251);
    ++m_state->count;
    m_state->available.notify_one();
    return *this;
}

int32_t ZQ_TSemaphore::GetCount() const
{
    std::lock_guard guard(m_state->lock);
    return m_state->count;
}
