// The unregistered-class holder.
#include "ZQTypes/zq_tunknown.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_tmemorystream.h"

#include <cstring>

namespace {

const char* const kSource = "ZQTypes/Private/Source/zq_tunknown";

ZQ_TObject* CreateUnknown() { return new ZQ_TUnknown(); }

char* CopyName(const char* name)
{
    return name ? static_cast<char*>(zq_memdup(name, unsigned(std::strlen(name) + 1))) : nullptr;
}

} // namespace

ZQ_TClassInfo* ZQ_TUnknown::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TUnknown", sizeof(ZQ_TUnknown), ZQ_TObject::ClassInfo(), &CreateUnknown,
                                  nullptr, {ZQ_IHashable::ClassInfo()});
}

void* ZQ_TUnknown::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TUnknown") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IHashable::FindClass(name);
}

ZQ_TUnknown::ZQ_TUnknown() = default;

ZQ_TUnknown::ZQ_TUnknown(const ZQ_TUnknown& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHashable(other), ZQ_TObject(other), m_block(other.m_block),
      m_bodyStart(other.m_bodyStart), m_bodyLength(other.m_bodyLength)
{
    m_className = CopyName(other.m_className);
}

ZQ_TUnknown::ZQ_TUnknown(const char* className) : m_className(CopyName(className)) {}

ZQ_TUnknown::ZQ_TUnknown(const char* className, const void* bytes, uint32_t length)
{
    m_block.Set(bytes, length);
    m_className = CopyName(className);
}

ZQ_TUnknown::~ZQ_TUnknown()
{
    zq_free(m_className);
    delete m_resolved;
}

bool ZQ_TUnknown::Equals(const ZQ_TUnknown& other) const
{
    const bool names = (!m_className && !other.m_className)
                       || (m_className && other.m_className && std::strcmp(m_className, other.m_className) == 0);
    return names && m_bodyStart == other.m_bodyStart && m_bodyLength == other.m_bodyLength && m_block == other.m_block;
}

bool ZQ_TUnknown::Resolve()
{
    if (m_resolved)
        return true;
    try {
        ZQ_TMemoryStream memory(m_block.GetData(), m_block.GetSize(), m_block.GetSize());
        ZQ_TDataStream data(&memory);
        m_resolved = data.UnpackObject(false);
    } catch (...) {
        m_resolved = nullptr;
    }
    return m_resolved != nullptr;
}

ZQ_TClassInfo* ZQ_TUnknown::GetClassInfo()
{
    if (Resolve())
        return m_resolved->GetClassInfo();
    return ZQ_TClassInfo::Find("ILLEGAL");
}

const char* ZQ_TUnknown::GetClassName() { return GetClassInfo()->GetName(); }

bool ZQ_TUnknown::IsA(const char* name) { return GetClassInfo()->IsA(name); }

void* ZQ_TUnknown::Cast(const char* name)
{
    if (!name)
        return nullptr;
    if (void* p = FindClass(name))
        return p;
    return Resolve() ? m_resolved->Cast(name) : nullptr;
}

void ZQ_TUnknown::Pack(ZQ_IPacking& packing) const
{
    if (!m_className)
        zq_raise<ZQ_EIllegalCast>(kSource, __LINE__);
    const uint32_t size = m_block.GetSize();
    if (m_bodyStart >= size)
        return;
    const uint32_t length = m_bodyLength < size - m_bodyStart ? m_bodyLength : size - m_bodyStart;
    packing.WriteBytes(m_block.GetData() + m_bodyStart, length);
}

void ZQ_TUnknown::Unpack(ZQ_IUnpacking&) { zq_raise<ZQ_EIllegalCast>(kSource, __LINE__); }

ZQ_IPackable* ZQ_TUnknown::Clone() const { return new ZQ_TUnknown(*this); }

bool ZQ_TUnknown::Equals(const ZQ_IPackable& other) const
{
    if (const void* asUnknown = other.Cast("ZQ_TUnknown"))
        return Equals(*static_cast<const ZQ_TUnknown*>(asUnknown));
    auto* self = const_cast<ZQ_TUnknown*>(this);
    return self->Resolve() && self->m_resolved->Equals(other);
}

const char* ZQ_TUnknown::GetPackingClassName() const
{
    if (!m_className)
        zq_raise<ZQ_EIllegalCast>(kSource, __LINE__);
    return m_className;
}
