// The package: packed values in memory.
#include "ZQTypes/zq_tpackage.h"

#include "ZQTypes/zq_exceptions.h"

#include <cstring>

namespace {
ZQ_TObject* CreatePackage() { return new ZQ_TPackage(); }
} // namespace

ZQ_TClassInfo* ZQ_TPackage::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TPackage", sizeof(ZQ_TPackage), ZQ_TObject::ClassInfo(), &CreatePackage,
                                  nullptr,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IPacking::ClassInfo(), ZQ_IUnpacking::ClassInfo()});
}

void* ZQ_TPackage::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TPackage") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    if (void* p = ZQ_IPacking::FindClass(name))
        return p;
    return ZQ_IUnpacking::FindClass(name);
}

ZQ_TPackage::ZQ_TPackage() : m_packer(&m_bytes) {}

ZQ_TPackage::ZQ_TPackage(const ZQ_TPackage& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IPacking(other), ZQ_IUnpacking(other), ZQ_TObject(other),
      m_bytes(other.m_bytes), m_packer(&m_bytes)
{}

ZQ_TPackage::ZQ_TPackage(void* data, uint32_t length) : m_packer(&m_bytes) { Attach(data, length); }

ZQ_TPackage::~ZQ_TPackage() = default;

ZQ_TPackage& ZQ_TPackage::CopyFrom(const ZQ_TPackage& other)
{
    m_bytes.CopyFrom(other.m_bytes);
    m_packer.SetStream(&m_bytes);
    return *this;
}

ZQ_TPackage& ZQ_TPackage::Clear()
{
    m_bytes.SetSize(0);
    m_packer.SetStream(&m_bytes);
    return *this;
}

ZQ_TPackage& ZQ_TPackage::SetSize(uint32_t size)
{
    m_bytes.SetSize(size);
    return *this;
}

ZQ_TPackage& ZQ_TPackage::SetData(const void* data, uint32_t length)
{
    Clear();
    m_bytes.Write(data, length);
    m_bytes.Seek(0);
    return *this;
}

ZQ_TPackage& ZQ_TPackage::Attach(void* data, uint32_t length)
{
    m_bytes.Attach(data, length, length, nullptr);
    m_packer.SetStream(&m_bytes);
    return *this;
}

#define ZQ_TPACKAGE_GET(NAME, TYPE)                                                                                    \
    TYPE ZQ_TPackage::NAME()                                                                                           \
    {                                                                                                                  \
        TYPE value{};                                                                                                  \
        m_packer.Unpack(value);                                                                                        \
        return value;                                                                                                  \
    }

ZQ_TPACKAGE_GET(GetInt8, int8_t)
ZQ_TPACKAGE_GET(GetInt16, int16_t)
ZQ_TPACKAGE_GET(GetInt32, int32_t)
ZQ_TPACKAGE_GET(GetInt64, int64_t)
ZQ_TPACKAGE_GET(GetUInt8, uint8_t)
ZQ_TPACKAGE_GET(GetUInt16, uint16_t)
ZQ_TPACKAGE_GET(GetUInt32, uint32_t)
ZQ_TPACKAGE_GET(GetUInt64, uint64_t)
ZQ_TPACKAGE_GET(GetBool, bool)
ZQ_TPACKAGE_GET(GetChar, char)
ZQ_TPACKAGE_GET(GetFloat, float)
ZQ_TPACKAGE_GET(GetDouble, double)

#undef ZQ_TPACKAGE_GET

ZQ_IPackable* ZQ_TPackage::GetObject() { return m_packer.UnpackObject(true); }

ZQ_IPacking& ZQ_TPackage::Pack(const ZQ_IPackable& object)
{
    m_packer.Pack(object);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(double value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(float value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(char value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(bool value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(uint64_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(uint32_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(uint16_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(uint8_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(int64_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(int32_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(int16_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::Pack(int8_t value)
{
    m_packer.Pack(value);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::PackBytes(const void* data, uint32_t length)
{
    m_packer.PackBytes(data, length);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::WriteBytes(const void* data, uint32_t length)
{
    m_packer.WriteBytes(data, length);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::BeginClass(const char* name)
{
    m_packer.BeginClass(name);
    return *this;
}
ZQ_IPacking& ZQ_TPackage::EndClass(const char* name)
{
    m_packer.EndClass(name);
    return *this;
}

ZQ_IUnpacking& ZQ_TPackage::Unpack(ZQ_IPackable& object)
{
    m_packer.Unpack(object);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(double& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(float& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(char& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(bool& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(uint64_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(uint32_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(uint16_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(uint8_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(int64_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(int32_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(int16_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::Unpack(int8_t& value)
{
    m_packer.Unpack(value);
    return *this;
}
uint32_t ZQ_TPackage::UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum)
{
    return m_packer.UnpackBytes(buffer, minimum, maximum);
}
ZQ_IUnpacking& ZQ_TPackage::ReadBytes(void* buffer, uint32_t length)
{
    m_packer.ReadBytes(buffer, length);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::UnpackBeginClass(const char* name)
{
    m_packer.UnpackBeginClass(name);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::UnpackEndClass(const char* name)
{
    m_packer.UnpackEndClass(name);
    return *this;
}
ZQ_IUnpacking& ZQ_TPackage::SkipValue()
{
    m_packer.SkipValue();
    return *this;
}
uint8_t ZQ_TPackage::PeekTag() { return m_packer.PeekTag(); }
ZQ_IPackable* ZQ_TPackage::UnpackObject(bool keepUnregistered) { return m_packer.UnpackObject(keepUnregistered); }

void ZQ_TPackage::Pack(ZQ_IPacking& packing) const
{
    packing.Pack(uint32_t(m_bytes.GetSize()));
    packing.PackBytes(m_bytes.GetData(), m_bytes.GetSize());
}

void ZQ_TPackage::Unpack(ZQ_IUnpacking& unpacking)
{
    uint32_t n = 0;
    unpacking.Unpack(n);
    zq_RequireUnpackable(unpacking, 5 + uint64_t(n));
    m_bytes.Clear();
    m_bytes.SetSize(n);
    try {
        unpacking.UnpackBytes(m_bytes.GetData(), n);
    } catch (...) {
        m_bytes.Clear();
        m_packer.SetStream(&m_bytes);
        throw;
    }
    m_bytes.Seek(0);
    m_packer.SetStream(&m_bytes);
}

bool ZQ_TPackage::Equals(const ZQ_IPackable& other) const
{
    const auto* p = static_cast<const ZQ_TPackage*>(other.Cast("ZQ_TPackage"));
    return p && p->GetSize() == GetSize() && (GetSize() == 0 || std::memcmp(p->GetData(), GetData(), GetSize()) == 0);
}
