// Holder of an object whose class this process does not know: its class
// name and its exact packed bytes, so that it passes through unchanged. It
// can later try to turn the bytes into a real object and then answers class
// questions for that object.
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_ihashable.h"
#include "ZQTypes/zq_tdatablock.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>

class ZQ_TUnknown : public ZQ_TObject, public virtual ZQ_IHashable
{
    ZQ_DECLARE_CLASS(ZQ_TUnknown)
public:
    ZQ_TUnknown();
    ZQ_TUnknown(const ZQ_TUnknown& other);
    explicit ZQ_TUnknown(const char* className);
    ZQ_TUnknown(const char* className, const void* bytes, uint32_t length);
    ZQ_TUnknown& operator=(const ZQ_TUnknown&) = delete;
    ~ZQ_TUnknown() override;

    virtual bool Equals(const ZQ_TUnknown& other) const;
    virtual bool NotEquals(const ZQ_TUnknown& other) const { return !Equals(other); }
    const ZQ_TDataBlock& GetBlock() const { return m_block; }
    ZQ_TDataBlock& GetBlock() { return m_block; }
    uint32_t GetBodyStart() const { return m_bodyStart; }
    void SetBodyStart(uint32_t start) { m_bodyStart = start; }
    uint32_t GetBodyLength() const { return m_bodyLength; }
    void SetBodyLength(uint32_t length) { m_bodyLength = length; }
    const char* GetUnknownClassName() const { return m_className; }

    // Tries to make the object from the held bytes; never raises.
    bool Resolve();

    ZQ_TClassInfo* GetClassInfo() override;
    const char* GetClassName() override;
    bool IsA(const char* name) override;
    void* Cast(const char* name) override;
    using ZQ_IInterface::Cast;
    using ZQ_IInterface::GetClassInfo;
    using ZQ_IInterface::GetClassName;
    using ZQ_IInterface::IsA;

    void Pack(ZQ_IPacking& packing) const override;
    void Unpack(ZQ_IUnpacking& unpacking) override;
    ZQ_IPackable* Clone() const override;
    bool Equals(const ZQ_IPackable& other) const override;
    ZQ_TClassInfo* GetPackingClassInfo() const override { return nullptr; }
    const char* GetPackingClassName() const override;
    uint32_t Hash(uint32_t shift) const override { return shift; }

private:
    char* m_className = nullptr;
    ZQ_TDataBlock m_block;
    uint32_t m_bodyStart = 0;
    uint32_t m_bodyLength = 0;
    ZQ_IPackable* m_resolved = nullptr;
};
