// The recursive timed mutex.
#include "ZQTypes/zq_tmutex.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

// The server and the client take a mutex on every call: uncontended, it is
// one atomic exchange each way and a look at its owner, without the
// system's mutex and its bookkeeping around it. Waiters sleep on the word
// (0 free, 1 held, 2 held and maybe waited for), as futexes are meant to be
// used.
struct ZQ_TMutex::State
{
    std::atomic<uint32_t> word{0};
    // The owning thread's token, 0 for none: compared only with the asking
    // thread's own, which no other thread ever stores.
    std::atomic<uintptr_t> owner{0};
    uint32_t depth = 0; // levels held; the owner's alone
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

namespace {
// Each thread's token: the address of a byte of its own, never 0.
thread_local char t_token;
uintptr_t OwnToken() { return reinterpret_cast<uintptr_t>(&t_token); }

void Wait(std::atomic<uint32_t>& word, const timespec* relative)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAIT_PRIVATE, 2u, relative, nullptr, 0);
}

void WakeOne(std::atomic<uint32_t>& word)
{
    syscall(SYS_futex, reinterpret_cast<uint32_t*>(&word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}
} // namespace

[[gnu::hot]] ZQ_TMutex& ZQ_TMutex::Lock()
{
    State& s = *m_state;
    const uintptr_t self = OwnToken();
    if (s.owner.load(std::memory_order_relaxed) == self) {
        ++s.depth;
        return *this;
    }
    uint32_t c = 0;
    if (!s.word.compare_exchange_strong(c, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        if (c != 2)
            c = s.word.exchange(2, std::memory_order_acquire);
        while (c != 0) {
            Wait(s.word, nullptr);
            c = s.word.exchange(2, std::memory_order_acquire);
        }
    }
    s.owner.store(self, std::memory_order_relaxed);
    s.depth = 1;
    return *this;
}

bool ZQ_TMutex::TryLock(uint32_t milliseconds)
{
    State& s = *m_state;
    const uintptr_t self = OwnToken();
    if (s.owner.load(std::memory_order_relaxed) == self) {
        ++s.depth;
        return true;
    }
    uint32_t c = 0;
    if (!s.word.compare_exchange_strong(c, 1, std::memory_order_acquire, std::memory_order_relaxed)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        if (c != 2)
            c = s.word.exchange(2, std::memory_order_acquire);
        while (c != 0) {
            const auto left = deadline - std::chrono::steady_clock::now();
            if (left <= std::chrono::steady_clock::duration::zero())
                return false;
            const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
            const timespec relative{time_t(ns / 1000000000), long(ns % 1000000000)};
            Wait(s.word, &relative);
            c = s.word.exchange(2, std::memory_order_acquire);
        }
    }
    s.owner.store(self, std::memory_order_relaxed);
    s.depth = 1;
    return true;
}

[[gnu::hot]] ZQ_TMutex& ZQ_TMutex::Unlock()
{
    State& s = *m_state;
    // A thread that does not hold it changes nothing.
    if (s.owner.load(std::memory_order_relaxed) != OwnToken())
        return *this;
    if (--s.depth > 0)
        return *this;
    s.owner.store(0, std::memory_order_relaxed);
    if (s.word.exchange(0, std::memory_order_release) == 2)
        WakeOne(s.word);
    return *this;
}
