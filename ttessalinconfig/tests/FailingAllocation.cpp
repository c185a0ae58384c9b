// The test program's global allocation functions: plain malloc and free, with
// the one refusal FailLargeAllocation asks for. Every form that can pair
// with another is replaced, so that new and delete always match.
#include "ttessalinconfig/tests/FailingAllocation.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t tFailFrom = 0;
thread_local bool tFailed = false;

void* allocate(std::size_t size)
{
    if (tFailFrom != 0 && size >= tFailFrom) {
        tFailFrom = 0;
        tFailed = true;
        return nullptr;
    }
    return std::malloc(size ? size : 1);
}

} // namespace

namespace ttctest {

FailLargeAllocation::FailLargeAllocation(std::size_t from)
{
    tFailFrom = from;
    tFailed = false;
}

FailLargeAllocation::~FailLargeAllocation() { tFailFrom = 0; }

bool FailLargeAllocation::failed() const { return tFailed; }

} // namespace ttctest

void* operator new(std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size)
{
    if (void* p = allocate(size))
        return p;
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
