// The connection record that copies of a socket share.
#pragma once

#include <atomic>
#include <cstdint>

struct ZQ_TSocketHandle
{
    int descriptor = -1;
    // Atomic: copies of one socket may be made and dropped on different threads.
    std::atomic<int32_t> references{1};
    bool bound = false;
    int32_t mode = 0;
    uint32_t remoteAddress = 0;
    uint16_t remotePort = 0;
    // The time-outs as set: the system rounds them to its clock ticks.
    int32_t readTimeOut = 0;
    int32_t writeTimeOut = 0;
};

// A new record with an open IPv4 stream socket; ZQ_ECouldNotCreateSocket
// when none can be opened.
ZQ_TSocketHandle* zq_NewSocketHandle();
// Blocking, no-delay and keep-alive, as every socket starts.
void zq_SetSocketDefaults(int descriptor);
// Drops one reference; the last closes the descriptor at once (unsent data
// is dropped and the peer sees a reset).
void zq_ReleaseSocketHandle(ZQ_TSocketHandle* handle);
