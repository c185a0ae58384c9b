// The class registry: 4096 buckets of record pointers, each grown by one
// entry per insertion, and the sixteen primitive type records that exist
// before any other record. Writers take an exclusive lock and readers a
// shared one, so a class that registers lazily on another thread is safe;
// the module initialisation still fills the registry before threads start.
#include "ZQTypes/zq_tclassinfo.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_tobject.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>

namespace {

struct Bucket
{
    uint32_t count = 0;
    ZQ_TClassInfo** records = nullptr;
};

struct Registry
{
    std::shared_mutex lock;
    Bucket buckets[ZQ_TClassInfo::BucketCount];
};

std::atomic<bool> g_registryInitialized{false};

// Bumped by every insertion: a lookup made at one value still holds while
// the value has not moved.
std::atomic<uint64_t> g_insertions{0};

// Record getters ask for their record by the same name literal on every
// call; each thread keeps its latest answers by name pointer, checked
// against the insertion count, so a repeated ask takes no lock.
struct RecentLookup
{
    const char* name = nullptr;
    ZQ_TClassInfo* record = nullptr;
    uint64_t insertions = 0;
};
constexpr size_t kRecentLookups = 64;
thread_local RecentLookup t_recent[kRecentLookups];

RecentLookup& RecentSlot(const char* name)
{
    return t_recent[(reinterpret_cast<uintptr_t>(name) >> 3) % kRecentLookups];
}

ZQ_TClassInfo* FindLocked(Registry& reg, const char* name)
{
    const Bucket& b = reg.buckets[ZQ_TClassInfo::Hash(name)];
    for (uint32_t i = b.count; i > 0; --i) {
        ZQ_TClassInfo* r = b.records[i - 1];
        if (std::strcmp(r->GetName(), name) == 0)
            return r;
    }
    return nullptr;
}

// Grows an array of record pointers by count entries. Exhaustion is
// reported by the caller once the registry's lock is released, since
// raising looks up the exception's own record.
bool GrowLocked(ZQ_TClassInfo**& array, uint32_t used, size_t count)
{
    void* grown = std::realloc(array, (used + count) * sizeof(ZQ_TClassInfo*));
    if (!grown)
        return false;
    array = static_cast<ZQ_TClassInfo**>(grown);
    return true;
}

bool InsertLocked(Registry& reg, ZQ_TClassInfo* record)
{
    Bucket& b = reg.buckets[ZQ_TClassInfo::Hash(record->GetName())];
    if (!GrowLocked(b.records, b.count, 1))
        return false;
    b.records[b.count++] = record;
    g_insertions.fetch_add(1, std::memory_order_release);
    return true;
}

[[noreturn]] void RaiseOutOfMemory() { zq_raise<ZQ_EOutOfMemory>("ZQTypes/Private/Source/zq_memalloc", 47); }

Registry& TheRegistry();

} // namespace

struct ZQ_TClassInfoAccess
{
    static Registry* MakeRegistry()
    {
        struct Primitive
        {
            const char* name;
            bool isInterface;
            uint32_t size;
        };
        static const Primitive primitives[] = {
            // clang-format off
            {"ZQ_TBool", false, 1},   {"ZQ_TCPointer", false, sizeof(void*)},
            {"ZQ_TChar", false, 1},   {"ZQ_TDouble", false, 8},
            {"ZQ_TFloat", false, 4},  {"ILLEGAL", true, 0},
            {"ZQ_TInt16", false, 2},  {"ZQ_TInt32", false, 4},
            {"ZQ_TInt64", false, 8},  {"ZQ_TInt8", false, 1},
            {"NULL", true, 0},        {"ZQ_TPointer", false, sizeof(void*)},
            // clang-format on
            {"ZQ_TUInt16", false, 2},
            {"ZQ_TUInt32", false, 4},
            {"ZQ_TUInt64", false, 8},
            {"ZQ_TUInt8", false, 1},
        };
        auto* reg = new Registry;
        for (const Primitive& p : primitives)
            if (!InsertLocked(*reg, new ZQ_TClassInfo(ZQ_TClassInfo::NoInsert{}, p.isInterface, p.name, p.size, nullptr,
                                                      nullptr, nullptr)))
                std::abort(); // no memory at program load
        return reg;
    }
    static void Delete(ZQ_TClassInfo* record) { delete record; }
    static ZQ_TClassInfo* New(bool isInterface, const char* name, uint32_t size, ZQ_TClassInfo* base,
                              ZQ_TClassInfo::Factory f, ZQ_TClassInfo::Initializer init)
    {
        return new ZQ_TClassInfo(ZQ_TClassInfo::NoInsert{}, isInterface, name, size, base, f, init);
    }
};

namespace {

Registry& TheRegistry()
{
    // Never destroyed: records are asked for until the very end of the process.
    static Registry* registry = ZQ_TClassInfoAccess::MakeRegistry();
    return *registry;
}

// The primitive records exist from program load, before the entry point.
[[maybe_unused]] const bool g_primitivesAtLoad = (TheRegistry(), true);

} // namespace

ZQ_TClassInfo::ZQ_TClassInfo(NoInsert, bool isInterface_, const char* name_, uint32_t instanceSize_,
                             ZQ_TClassInfo* base_, Factory factory_, Initializer initializer_)
    : isInterface(isInterface_), name(name_), instanceSize(instanceSize_), factory(factory_), initializer(initializer_),
      base(base_)
{}

ZQ_TClassInfo::ZQ_TClassInfo(bool isInterface_, const char* name_, uint32_t instanceSize_, ZQ_TClassInfo* base_,
                             Factory factory_, Initializer initializer_)
    : ZQ_TClassInfo(NoInsert{}, isInterface_, name_, instanceSize_, base_, factory_, initializer_)
{
    Registry& reg = TheRegistry();
    bool inserted;
    {
        std::unique_lock guard(reg.lock);
        inserted = InsertLocked(reg, this);
    }
    if (!inserted)
        RaiseOutOfMemory();
}

int ZQ_TClassInfo::Hash(const char* name)
{
    uint32_t h = 0;
    for (const char* p = name; *p; ++p)
        h = h * 65521u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(*p)));
    return static_cast<int>(h & 0xFFF);
}

ZQ_TClassInfo* ZQ_TClassInfo::Find(const char* name)
{
    if (!name)
        return nullptr;
    Registry& reg = TheRegistry();
    std::shared_lock guard(reg.lock);
    return FindLocked(reg, name);
}

ZQ_TClassInfo* ZQ_TClassInfo::Register(bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base,
                                       Factory factory, Initializer initializer)
{
    Registry& reg = TheRegistry();
    RecentLookup& recent = RecentSlot(name);
    const uint64_t insertions = g_insertions.load(std::memory_order_acquire);
    // The name is compared too, unless the record holds this very pointer: a
    // caller may reuse one buffer for other names.
    if (recent.name == name && recent.insertions == insertions
        && (recent.record->GetName() == name || std::strcmp(recent.record->GetName(), name) == 0))
        return recent.record;
    {
        std::shared_lock guard(reg.lock);
        if (ZQ_TClassInfo* r = FindLocked(reg, name)) {
            recent = {name, r, insertions};
            return r;
        }
    }
    std::unique_lock guard(reg.lock);
    if (ZQ_TClassInfo* r = FindLocked(reg, name))
        return r;
    ZQ_TClassInfo* r = ZQ_TClassInfoAccess::New(isInterface, name, instanceSize, base, factory, initializer);
    try {
        InsertLocked(reg, r);
    } catch (...) {
        delete r;
        throw;
    }
    return r;
}

ZQ_TClassInfo* ZQ_TClassInfo::Declare(bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base,
                                      Factory factory, Initializer initializer,
                                      std::initializer_list<ZQ_TClassInfo*> interfaces)
{
    ZQ_TClassInfo* r = Register(isInterface, name, instanceSize, base, factory, initializer);
    if (!r->IsComplete())
        r->Complete(interfaces);
    return r;
}

ZQ_TClassInfo* ZQ_TClassInfo::AddInterface(ZQ_TClassInfo* record)
{
    Registry& reg = TheRegistry();
    {
        std::unique_lock guard(reg.lock);
        if (GrowLocked(interfaces, interfaceCount, 1)) {
            interfaces[interfaceCount++] = record;
            return this;
        }
    }
    RaiseOutOfMemory();
}

ZQ_TClassInfo* ZQ_TClassInfo::Complete(std::initializer_list<ZQ_TClassInfo*> list)
{
    // A complete record never changes again.
    if (complete.load(std::memory_order_acquire))
        return this;
    Registry& reg = TheRegistry();
    {
        std::unique_lock guard(reg.lock);
        if (complete.load(std::memory_order_acquire))
            return this;
        if (list.size() == 0 || GrowLocked(interfaces, interfaceCount, list.size())) {
            for (ZQ_TClassInfo* i : list)
                interfaces[interfaceCount++] = i;
            complete.store(true, std::memory_order_release);
            return this;
        }
    }
    RaiseOutOfMemory();
}

uint32_t ZQ_TClassInfo::GetInterfaceCount() const
{
    std::shared_lock guard(TheRegistry().lock);
    return interfaceCount;
}

ZQ_TClassInfo* ZQ_TClassInfo::GetInterface(uint32_t index) const
{
    std::shared_lock guard(TheRegistry().lock);
    return index < interfaceCount ? interfaces[index] : nullptr;
}

bool ZQ_TClassInfo::IsA(const char* name_) const
{
    if (!name_)
        return false;
    for (const ZQ_TClassInfo* r = this; r; r = r->base)
        if (std::strcmp(r->name, name_) == 0)
            return true;
    return false;
}

bool ZQ_TClassInfo::WalkInterfaces(const ZQ_TClassInfo* r, const char* name)
{
    for (uint32_t i = r->interfaceCount; i > 0; --i) {
        const ZQ_TClassInfo* e = r->interfaces[i - 1];
        if (std::strcmp(e->name, name) == 0 || WalkInterfaces(e, name))
            return true;
    }
    return false;
}

bool ZQ_TClassInfo::Implements(const char* name_) const
{
    if (!name_)
        return false;
    std::shared_lock guard(TheRegistry().lock);
    return WalkInterfaces(this, name_);
}

// An entry bearing the name answers both tests alike, so ImplementsOrIs only
// adds the record's own name.
bool ZQ_TClassInfo::ImplementsOrIs(const char* name_) const
{
    if (!name_)
        return false;
    if (std::strcmp(name, name_) == 0)
        return true;
    std::shared_lock guard(TheRegistry().lock);
    return WalkInterfaces(this, name_);
}

ZQ_TObject* ZQ_TClassInfo::CreateInstance() const { return factory ? factory() : nullptr; }

bool ZQ_TClassInfo::Validate()
{
    if (validated.load(std::memory_order_acquire))
        return true;
    bool ok = base ? base->Validate() : true;
    for (uint32_t i = GetInterfaceCount(); ok && i > 0; --i)
        ok = GetInterface(i - 1)->Validate();
    if (ok && (!initializer || initializer()))
        validated.store(true, std::memory_order_release);
    else
        ok = false;
    g_registryInitialized.store(true, std::memory_order_release);
    return ok;
}

bool ZQ_TClassInfo::IsRegistryInitialized() { return g_registryInitialized.load(std::memory_order_acquire); }
