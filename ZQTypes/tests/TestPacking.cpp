#include "TestPacking.h"

#include "ZQTypes/zq_ipackable.h"
#include "ZQTypes/zq_packedclasses.h"
#include "ZQTypes/zq_tclassinfo.h"

#include <cstring>

ZQ_TClassInfo* TestPacking::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "TestPacking", sizeof(TestPacking),
                                  ZQ_TObject::ClassInfo(), nullptr, nullptr,
                                  {ZQ_IPacking::ClassInfo(), ZQ_IUnpacking::ClassInfo()});
}

void* TestPacking::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "TestPacking") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPacking::FindClass(name))
        return p;
    return ZQ_IUnpacking::FindClass(name);
}

TestPacking& TestPacking::Tagged(uint8_t tag, uint64_t value, int width)
{
    m_bytes.push_back(tag);
    for (int i = width - 1; i >= 0; --i)
        m_bytes.push_back(uint8_t(value >> (8 * i)));
    return *this;
}

ZQ_IPacking& TestPacking::Pack(double value)
{
    uint64_t bits;
    std::memcpy(&bits, &value, 8);
    return Tagged(12, bits, 8);
}

ZQ_IPacking& TestPacking::Pack(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return Tagged(11, bits, 4);
}

ZQ_IPacking& TestPacking::Pack(const ZQ_IPackable& object)
{
    const int index = zq_GetPackedIndex(object.GetPackingClassInfo());
    if (index >= 0) {
        m_bytes.push_back(uint8_t(index));
        object.Pack(*this);
        return *this;
    }
    const char* name = object.GetPackingClassName();
    Tagged(13, std::strlen(name), 4);
    WriteBytes(name, uint32_t(std::strlen(name)));
    object.Pack(*this);
    m_bytes.push_back(0xFF);
    return *this;
}

ZQ_IPacking& TestPacking::PackBytes(const void* data, uint32_t length)
{
    Tagged(15, length, 4);
    return WriteBytes(data, length);
}

ZQ_IPacking& TestPacking::WriteBytes(const void* data, uint32_t length)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + length);
    return *this;
}

ZQ_IPacking& TestPacking::BeginClass(const char* className)
{
    Tagged(14, std::strlen(className), 4);
    return WriteBytes(className, uint32_t(std::strlen(className)));
}

ZQ_IPacking& TestPacking::EndClass(const char*)
{
    m_bytes.push_back(0xFF);
    return *this;
}

uint8_t TestPacking::Byte()
{
    if (m_read >= m_bytes.size())
        throw std::out_of_range("end of test bytes");
    return m_bytes[m_read++];
}

uint64_t TestPacking::Raw(int width)
{
    uint64_t v = 0;
    for (int i = 0; i < width; ++i)
        v = (v << 8) | Byte();
    return v;
}

uint64_t TestPacking::Expect(uint8_t tag, int width)
{
    if (Byte() != tag)
        throw std::runtime_error("wrong tag");
    return Raw(width);
}

std::string TestPacking::Name()
{
    const uint32_t n = uint32_t(Raw(4));
    std::string s;
    for (uint32_t i = 0; i < n; ++i)
        s += char(Byte());
    return s;
}

ZQ_IUnpacking& TestPacking::Unpack(double& value)
{
    const uint64_t bits = Expect(12, 8);
    std::memcpy(&value, &bits, 8);
    return *this;
}

ZQ_IUnpacking& TestPacking::Unpack(float& value)
{
    const uint32_t bits = uint32_t(Expect(11, 4));
    std::memcpy(&value, &bits, 4);
    return *this;
}

uint32_t TestPacking::UnpackBytes(void* buffer, uint32_t minimum, uint32_t maximum)
{
    const uint32_t n = uint32_t(Expect(15, 4));
    if (n < minimum || n > maximum)
        throw std::length_error("wrong packet size");
    ReadBytes(buffer, n);
    return n;
}

ZQ_IUnpacking& TestPacking::ReadBytes(void* buffer, uint32_t length)
{
    if (m_bytes.size() - m_read < length)
        throw std::out_of_range("end of test bytes");
    if (length)
        std::memcpy(buffer, m_bytes.data() + m_read, length);
    m_read += length;
    return *this;
}

ZQ_IUnpacking& TestPacking::UnpackBeginClass(const char* className)
{
    if (Byte() != 14 || Name() != className)
        throw std::runtime_error("wrong section");
    return *this;
}

ZQ_IUnpacking& TestPacking::UnpackEndClass(const char*)
{
    if (Byte() != 0xFF)
        throw std::runtime_error("missing end byte");
    return *this;
}

uint8_t TestPacking::PeekTag()
{
    if (m_read >= m_bytes.size())
        throw std::out_of_range("end of test bytes");
    return m_bytes[m_read];
}

ZQ_IUnpacking& TestPacking::Unpack(ZQ_IPackable& object)
{
    const uint8_t tag = Byte();
    if (tag == 13) {
        if (Name() != object.GetPackingClassName())
            throw std::runtime_error("wrong class");
        object.Unpack(*this);
        return UnpackEndClass(nullptr);
    }
    if (zq_GetPackedClass(tag) != object.GetPackingClassInfo())
        throw std::runtime_error("wrong index");
    object.Unpack(*this);
    return *this;
}

ZQ_IPackable* TestPacking::UnpackObject(bool)
{
    const uint8_t tag = Byte();
    ZQ_TClassInfo* record = nullptr;
    bool byName = false;
    if (tag == 13) {
        const std::string name = Name();
        record = ZQ_TClassInfo::Find(name.c_str());
        byName = true;
    } else {
        record = zq_GetPackedClass(tag);
    }
    if (!record || !record->GetFactory())
        throw std::runtime_error("unknown class");
    ZQ_TObject* object = record->CreateInstance();
    auto* packable = static_cast<ZQ_IPackable*>(object->Cast("ZQ_IPackable"));
    if (!packable) {
        delete object;
        throw std::runtime_error("not packable");
    }
    packable->Unpack(*this);
    if (byName)
        UnpackEndClass(nullptr);
    return packable;
}

std::vector<uint8_t> Hex(const char* text)
{
    std::vector<uint8_t> out;
    unsigned value = 0;
    int digits = 0;
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        int d = -1;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        if (d < 0)
            continue;
        value = value * 16 + unsigned(d);
        if (++digits == 2) {
            out.push_back(uint8_t(value));
            value = 0;
            digits = 0;
        }
    }
    return out;
}
