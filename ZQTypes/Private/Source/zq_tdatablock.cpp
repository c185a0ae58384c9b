// Storage of the data block. Sizes are computed in 64 bits: a block whose
// capacity would pass 4 GiB raises ZQ_EOutOfMemory instead of wrapping.
#include "ZQTypes/zq_tdatablock.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"

#include <cstring>

namespace {

ZQ_TObject* CreateDataBlock()
{
    return new ZQ_TDataBlock();
}

uint64_t RoundUp(uint64_t n)
{
    return (n + ZQ_TDataBlock::Granule - 1) & ~uint64_t(ZQ_TDataBlock::Granule - 1);
}

} // namespace

ZQ_TClassInfo* ZQ_TDataBlock::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TDataBlock", sizeof(ZQ_TDataBlock),
                                  ZQ_TObject::ClassInfo(), &CreateDataBlock, nullptr, {});
}

void* ZQ_TDataBlock::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TDataBlock") == 0)
        return this;
    return ZQ_TObject::FindClass(name);
}

ZQ_TDataBlock::ZQ_TDataBlock() = default;

ZQ_TDataBlock::ZQ_TDataBlock(unsigned size)
{
    Grow(RoundUp(size));
    m_size = size;
}

ZQ_TDataBlock::ZQ_TDataBlock(const ZQ_TDataBlock& other)
    : ZQ_IInterface(other), ZQ_TObject(other)
{
    if (other.m_capacity) {
        m_data = static_cast<unsigned char*>(zq_malloc(other.m_capacity));
        m_capacity = other.m_capacity;
        if (other.m_size)
            std::memcpy(m_data, other.m_data, other.m_size);
        m_size = other.m_size;
    }
}

ZQ_TDataBlock::~ZQ_TDataBlock()
{
    zq_free(m_data);
    m_data = nullptr;
    m_capacity = m_size = 0;
}

void ZQ_TDataBlock::Grow(uint64_t capacity)
{
    if (capacity <= m_capacity)
        return;
    if (capacity > UINT32_MAX - (Granule - 1))
        zq_raise<ZQ_EOutOfMemory>("ZQTypes/Private/Source/zq_memalloc", 47);
    m_data = static_cast<unsigned char*>(zq_realloc(m_data, static_cast<unsigned>(capacity)));
    m_capacity = static_cast<uint32_t>(capacity);
}

ZQ_TDataBlock& ZQ_TDataBlock::operator=(const ZQ_TDataBlock& other)
{
    if (this == &other)
        return *this;
    Grow(other.m_capacity);
    m_size = other.m_size;
    if (m_size)
        std::memcpy(m_data, other.m_data, m_size);
    return *this;
}

bool ZQ_TDataBlock::operator==(const ZQ_TDataBlock& other) const
{
    return m_size == other.m_size && (m_size == 0 || std::memcmp(m_data, other.m_data, m_size) == 0);
}

bool ZQ_TDataBlock::operator!=(const ZQ_TDataBlock& other) const
{
    return !(*this == other);
}

unsigned char* ZQ_TDataBlock::Release()
{
    unsigned char* data = m_data;
    m_data = nullptr;
    m_capacity = m_size = 0;
    return data;
}

unsigned char& ZQ_TDataBlock::At(unsigned index)
{
    if (index >= m_capacity)
        Grow(RoundUp(uint64_t(index) + 1));
    if (index >= m_size)
        m_size = index + 1;
    return m_data[index];
}

ZQ_TDataBlock& ZQ_TDataBlock::Write(unsigned offset, const void* source, unsigned length)
{
    const uint64_t end = uint64_t(offset) + length;
    if (end > m_capacity) {
        const uint64_t from = m_size > offset ? m_size : offset;
        Grow(RoundUp(from + length));
    }
    if (end > m_size)
        m_size = static_cast<uint32_t>(end);
    if (length)
        std::memcpy(m_data + offset, source, length);
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Append(const void* source, unsigned length)
{
    return Write(m_size, source, length);
}

ZQ_TDataBlock& ZQ_TDataBlock::Append(char byte)
{
    At(m_size) = static_cast<unsigned char>(byte);
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Truncate(unsigned length)
{
    if (length < m_size)
        m_size = length;
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Set(const void* source, unsigned length)
{
    if (m_capacity < length)
        Grow(RoundUp(length));
    m_size = length;
    if (length && source)
        std::memcpy(m_data, source, length);
    return *this;
}
