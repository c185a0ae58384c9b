// The packed-class table: 256 record pointers, all null at load.
#include "ZQTypes/zq_packedclasses.h"

#include <atomic>

namespace {
std::atomic<ZQ_TClassInfo*> g_table[256];
}

ZQ_TClassInfo* zq_SetPackedClass(uint32_t index, ZQ_TClassInfo* record)
{
    g_table[index & 0xFF].store(record, std::memory_order_release);
    return record;
}

ZQ_TClassInfo* zq_GetPackedClass(uint8_t index) { return g_table[index].load(std::memory_order_acquire); }

int zq_GetPackedIndex(const ZQ_TClassInfo* record)
{
    if (!record)
        return -1;
    for (int i = 0; i < 256; ++i)
        if (g_table[i].load(std::memory_order_acquire) == record)
            return i;
    return -1;
}
