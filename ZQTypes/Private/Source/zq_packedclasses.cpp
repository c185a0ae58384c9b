// The packed-class table: 256 record pointers, all null at load.
#include "ZQTypes/zq_packedclasses.h"

#include <atomic>
#include <cstddef>

namespace {
std::atomic<ZQ_TClassInfo*> g_table[256];
// Bumped by every store: an index found at one value still holds while the
// value has not moved.
std::atomic<uint64_t> g_stores{0};

// Every packed object looks up its class's index; each thread keeps its
// latest answers instead of scanning the table each time.
struct RecentIndex
{
    const ZQ_TClassInfo* record = nullptr;
    int index = -1;
    uint64_t stores = 0;
};
constexpr size_t kRecentIndices = 16;
thread_local RecentIndex t_recentFromTop[kRecentIndices];
} // namespace

ZQ_TClassInfo* zq_SetPackedClass(uint32_t index, ZQ_TClassInfo* record)
{
    g_table[index & 0xFF].store(record, std::memory_order_release);
    g_stores.fetch_add(1, std::memory_order_release);
    return record;
}

int zq_GetPackedIndexFromTop(const ZQ_TClassInfo* record)
{
    RecentIndex& recent = t_recentFromTop[(reinterpret_cast<uintptr_t>(record) >> 4) % kRecentIndices];
    const uint64_t stores = g_stores.load(std::memory_order_acquire);
    if (recent.record == record && recent.stores == stores)
        return recent.index;
    int index = -1;
    for (int i = 255; i >= 0; --i)
        if (g_table[i].load(std::memory_order_acquire) == record) {
            index = i;
            break;
        }
    recent = {record, index, stores};
    return index;
}

[[gnu::hot]] uint64_t zq_PackedClassStores() { return g_stores.load(std::memory_order_acquire); }

[[gnu::hot]] ZQ_TClassInfo* zq_GetPackedClass(uint8_t index) { return g_table[index].load(std::memory_order_acquire); }

int zq_GetPackedIndex(const ZQ_TClassInfo* record)
{
    if (!record)
        return -1;
    for (int i = 0; i < 256; ++i)
        if (g_table[i].load(std::memory_order_acquire) == record)
            return i;
    return -1;
}
