// Allocation with one way of reporting exhaustion (ZQ_EOutOfMemory), the
// small-block pool, and the ring of temporaries through which the library
// hands out texts that the caller does not free.
#pragma once

#include <new>

class ZQ_IInterface;

// Size 0 gives null; exhaustion raises ZQ_EOutOfMemory.
void* zq_malloc(unsigned size);
void* zq_calloc(unsigned count, unsigned size);
// Size 0 frees the block and gives null; a null block allocates. On failure
// the old block stays valid and owned by the caller.
void* zq_realloc(void* block, unsigned size);
// Always gives null; a null block is allowed.
void* zq_free(void* block);
void* zq_memdup(const void* source, unsigned length);

// Pool of four size classes (32, 128, 512, 4096 bytes); larger blocks are
// allocated at their own size. Freed class blocks are kept for reuse.
void* zq_poolalloc(unsigned length);
void* zq_poolcalloc(unsigned length);
void* zq_poolrealloc(void* block, unsigned length);
void zq_poolfree(void* block);

// Ring of 2048 temporaries, one ring per thread: a result stays valid through
// 2047 further uses of the ring by the same thread, and no other thread ever
// reuses it.
inline constexpr unsigned zq_tempring_size = 2048;
char* zq_tempbuf(unsigned size);
// Hands a block (later freed with zq_free) or an owned object (later deleted)
// to the ring, which releases it when its slot comes round again.
void* zq_tempkeep(void* block);
ZQ_IInterface* zq_tempkeep(ZQ_IInterface* object);

// Turns a failing object allocation into ZQ_EOutOfMemory; both give the
// handler installed before.
std::new_handler zq_install_new_handler();
std::new_handler zq_remove_new_handler();
