// Storage of the data block. Sizes are computed in 64 bits: a block whose
// capacity would pass 4 GiB raises ZQ_EOutOfMemory instead of wrapping.
#include "ZQTypes/zq_tdatablock.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_ipacking.h"
#include "ZQTypes/zq_iunpacking.h"
#include "ZQTypes/zq_memalloc.h"
#include "ZQTypes/zq_tdatastream.h"
#include "ZQTypes/zq_thumanreadablestream.h"

#include <cstring>

namespace {

ZQ_TObject* CreateDataBlock() { return new ZQ_TDataBlock(); }

// The mask works only while Granule is a power of two. A multiple of Granule, zero included, stays
// as it is, and Granule + 1 becomes 2 * Granule.
uint64_t RoundUp(uint64_t n) { return (n + ZQ_TDataBlock::Granule - 1) & ~uint64_t(ZQ_TDataBlock::Granule - 1); }

} // namespace

ZQ_TClassInfo* ZQ_TDataBlock::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TDataBlock", sizeof(ZQ_TDataBlock), ZQ_TObject::ClassInfo(),
                                  &CreateDataBlock, nullptr,
                                  {ZQ_IPackable::ClassInfo(), ZQ_IHumanReadable::ClassInfo()});
}

void* ZQ_TDataBlock::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    // Callers get a void pointer, so this must stay a ZQ_TDataBlock pointer: Equals casts the
    // result for this name straight back to that type.
    if (std::strcmp(name, "ZQ_TDataBlock") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    if (void* p = ZQ_IPackable::FindClass(name))
        return p;
    return ZQ_IHumanReadable::FindClass(name);
}

ZQ_TDataBlock::ZQ_TDataBlock() = default;

ZQ_TDataBlock::ZQ_TDataBlock(unsigned size)
{
    // Size 0 asks for capacity 0, which Grow ignores, so an empty block allocates nothing.
    Grow(RoundUp(size));
    m_size = size;
}

ZQ_TDataBlock::ZQ_TDataBlock(const ZQ_TDataBlock& other)
    : ZQ_IInterface(other), ZQ_IPackable(other), ZQ_IHumanReadable(other), ZQ_TObject(other)
{
    // The copy takes the full capacity but only the first m_size bytes, since those past the size
    // are not content.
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

// Capacity only rises here, and m_size is left to the caller.
void ZQ_TDataBlock::Grow(uint64_t capacity)
{
    if (capacity <= m_capacity)
        return;
    // This must come before the narrowing below, where a request of 2^32 would turn into 0.
    if (capacity > UINT32_MAX - (Granule - 1))
        zq_raise<ZQ_EOutOfMemory>("ZQTypes/Private/Source/zq_memalloc", 47);
    m_data = static_cast<unsigned char*>(zq_realloc(m_data, static_cast<unsigned>(capacity)));
    m_capacity = static_cast<uint32_t>(capacity);
}

ZQ_TDataBlock& ZQ_TDataBlock::operator=(const ZQ_TDataBlock& other)
{
    if (this == &other)
        return *this;
    // An already larger buffer is kept, so assignment never shrinks the capacity.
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

bool ZQ_TDataBlock::operator!=(const ZQ_TDataBlock& other) const { return !(*this == other); }

// Ownership of the buffer passes to the caller, and the block is left empty and ready to grow
// again. The result is null if nothing was allocated.
unsigned char* ZQ_TDataBlock::Release()
{
    unsigned char* data = m_data;
    m_data = nullptr;
    m_capacity = m_size = 0;
    return data;
}

unsigned char& ZQ_TDataBlock::At(unsigned index)
{
    // Adding 1 in 64 bits keeps index 0xFFFFFFFF from wrapping to 0; Grow then raises before the
    // size is touched.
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
        // Room is counted from the larger of size and offset, so an overlapping write reserves
        // more than it fills. With size 100, offset 40 and length 80, end is 120 but 180 bytes are
        // requested before rounding.
        const uint64_t from = m_size > offset ? m_size : offset;
        Grow(RoundUp(from + length));
    }
    // The cast loses nothing: an end beyond 32 bits exceeds any capacity, so Grow has already
    // raised.
    if (end > m_size)
        m_size = static_cast<uint32_t>(end);
    if (length)
        std::memcpy(m_data + offset, source, length);
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Append(const void* source, unsigned length) { return Write(m_size, source, length); }

ZQ_TDataBlock& ZQ_TDataBlock::Append(char byte)
{
    // At with the current size as index makes room if needed and raises the size by one.
    At(m_size) = static_cast<unsigned char>(byte);
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Truncate(unsigned length)
{
    // A longer length is ignored, and the capacity is kept for reuse.
    if (length < m_size)
        m_size = length;
    return *this;
}

ZQ_TDataBlock& ZQ_TDataBlock::Set(const void* source, unsigned length)
{
    if (m_capacity < length)
        Grow(RoundUp(length));
    m_size = length;
    // A null source still sets the size and leaves the buffer's bytes as they were.
    if (length && source)
        std::memcpy(m_data, source, length);
    return *this;
}

void ZQ_TDataBlock::Pack(ZQ_IPacking& packing) const
{
    // The size goes out twice, here and inside PackBytes. An empty block writes the count alone,
    // and Unpack relies on that.
    packing.Pack(uint32_t(m_size));
    if (m_size)
        packing.PackBytes(m_data, m_size);
}

void ZQ_TDataBlock::Unpack(ZQ_IUnpacking& unpacking)
{
    uint32_t size = 0;
    unpacking.Unpack(size);
    try {
        // The 5 covers the tag and four length bytes that a data stream puts before the bytes.
        // Checking before Grow stops a false size from causing a large allocation.
        if (size)
            zq_RequireUnpackable(unpacking, 5 + uint64_t(size));
        if (m_capacity < size)
            Grow(RoundUp(size));
        m_size = size;
        if (size)
            unpacking.UnpackBytes(m_data, size);
    } catch (...) {
        // The size may already be set while the bytes are only partly read, so a failure leaves
        // the block empty but keeps its buffer.
        m_size = 0;
        throw;
    }
}

bool ZQ_TDataBlock::Equals(const ZQ_IPackable& other) const
{
    const auto* block = static_cast<const ZQ_TDataBlock*>(other.Cast("ZQ_TDataBlock"));
    return block && *this == *block;
}

void ZQ_TDataBlock::WriteBody(ZQ_THumanReadableStream& stream) const
{
    static const char kDigits[] = "0123456789abcdef";
    unsigned groups = 0;
    for (uint32_t i = 0; i < m_size; i += 2) {
        // The break is written only when another group follows: 16 bytes fill one line with no
        // newline, and a 17th starts the second.
        if (groups == 8) {
            stream << zq_newline;
            groups = 0;
        }
        const uint32_t end = i + 2 <= m_size ? i + 2 : m_size;
        for (uint32_t k = i; k < end; ++k) {
            stream.Write(uint8_t(kDigits[m_data[k] >> 4]));
            stream.Write(uint8_t(kDigits[m_data[k] & 15]));
        }
        // A lone last byte gets two digits and no space after it.
        if (end == i + 2)
            stream.Write(uint8_t(' '));
        ++groups;
    }
}

bool ZQ_TDataBlock::ReadBody(ZQ_THumanReadableStream& stream)
{
    auto digit = [](int c) {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    Truncate(0);
    for (;;) {
        // White space is skipped only between bytes, so the two digits of one byte must be
        // adjacent. The closing brace is consumed.
        stream.SkipWhiteSpace();
        const int first = stream.Read();
        if (first == '}')
            return true;
        const int high = digit(first);
        if (high < 0)
            stream.RaiseSyntaxError();
        const int low = digit(stream.Read());
        if (low < 0)
            stream.RaiseSyntaxError();
        // For example, "4f" gives 4 * 16 + 15 = 79.
        Append(char(high * 16 + low));
    }
}
