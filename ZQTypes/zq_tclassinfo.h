// Run-time class records and the process-wide registry through which every
// class of the base library is found, tested, cast and created by name.
#pragma once

#include <atomic>
#include <cstdint>
#include <initializer_list>

class ZQ_TObject;

class ZQ_TClassInfo
{
public:
    using Factory = ZQ_TObject* (*)();
    using Initializer = bool (*)();

    static constexpr int BucketCount = 4096;

    // Fills a record and appends it to its bucket without looking for an
    // existing one; used directly only for the primitive type records.
    ZQ_TClassInfo(bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base, Factory factory,
                  Initializer initializer);
    ZQ_TClassInfo(const ZQ_TClassInfo&) = delete;
    ZQ_TClassInfo& operator=(const ZQ_TClassInfo&) = delete;

    static int Hash(const char* name);
    static ZQ_TClassInfo* Find(const char* name);
    static ZQ_TClassInfo* Register(bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base,
                                   Factory factory, Initializer initializer);

    // The record getter of a class in one call: registers the record and, the
    // first time, attaches the directly implemented interfaces in order and
    // marks the record complete.
    static ZQ_TClassInfo* Declare(bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base,
                                  Factory factory, Initializer initializer,
                                  std::initializer_list<ZQ_TClassInfo*> interfaces);

    ZQ_TClassInfo* AddInterface(ZQ_TClassInfo* record);
    // Attaches the interfaces unless the record is already complete, then
    // sets complete; safe when two threads complete the same record.
    ZQ_TClassInfo* Complete(std::initializer_list<ZQ_TClassInfo*> interfaces = {});

    bool IsA(const char* name) const;
    bool Implements(const char* name) const;
    bool ImplementsOrIs(const char* name) const;
    ZQ_TObject* CreateInstance() const;
    bool Validate();
    static bool IsRegistryInitialized();

    bool IsComplete() const { return complete.load(std::memory_order_acquire); }
    bool IsInterface() const { return isInterface; }
    bool IsValidated() const { return validated.load(std::memory_order_acquire); }
    const char* GetName() const { return name; }
    uint32_t GetInstanceSize() const { return instanceSize; }
    Factory GetFactory() const { return factory; }
    Initializer GetInitializer() const { return initializer; }
    ZQ_TClassInfo* GetBase() const { return base; }
    uint32_t GetInterfaceCount() const;
    ZQ_TClassInfo* GetInterface(uint32_t index) const;

private:
    friend struct ZQ_TClassInfoAccess;
    struct NoInsert
    {};
    ZQ_TClassInfo(NoInsert, bool isInterface, const char* name, uint32_t instanceSize, ZQ_TClassInfo* base,
                  Factory factory, Initializer initializer);
    ~ZQ_TClassInfo() = default; // records live for the whole process
    static bool WalkInterfaces(const ZQ_TClassInfo* record, const char* name);

    std::atomic<bool> complete{false};
    const bool isInterface;
    std::atomic<bool> validated{false};
    const char* const name;
    const uint32_t instanceSize;
    const Factory factory;
    const Initializer initializer;
    ZQ_TClassInfo* const base;
    uint32_t interfaceCount = 0;
    ZQ_TClassInfo** interfaces = nullptr;
};
