// The memory stream. Bytes that become part of the data without having been
// written (a gap after Seek past the end, SetSize) are zero, so no stale
// buffer content ever reaches a reader or the wire.
#include "ZQTypes/zq_tmemorystream.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"

#include <cstring>

namespace {

// Reads and writes bytes at a position in one memory block that is either owned or attached from
// outside. Writes go through Reserve to ReserveTo, which makes room, fills a gap and sets where
// the data ends; only then are bytes copied, since the block may have moved. Owned blocks are
// freed by ReleaseAll, attached ones are left to their supplier. An attached block grows only if
// reallocation is allowed or a reallocator was given; otherwise running out of room raises
// ZQ_EStreamEndReached.
const char* const kSource = "ZQTypes/Private/Source/zq_tmemorystream";

ZQ_TObject* CreateMemoryStream() { return new ZQ_TMemoryStream(); }

} // namespace

ZQ_TClassInfo* ZQ_TMemoryStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TMemoryStream", sizeof(ZQ_TMemoryStream), ZQ_TObject::ClassInfo(),
                                  &CreateMemoryStream, nullptr, {ZQ_IStream::ClassInfo()});
}

void* ZQ_TMemoryStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TMemoryStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TMemoryStream::ZQ_TMemoryStream() = default;

ZQ_TMemoryStream::ZQ_TMemoryStream(const ZQ_TMemoryStream& other)
    : ZQ_IInterface(other), ZQ_IStream(other), ZQ_TObject(other)
{
    CopyFrom(other);
}

ZQ_TMemoryStream::ZQ_TMemoryStream(const ZQ_TMemoryStream& other, ShareAttached)
    : ZQ_IInterface(other), ZQ_IStream(other), ZQ_TObject(other)
{
    Assign(other);
}

ZQ_TMemoryStream::ZQ_TMemoryStream(void* buffer, uint32_t capacity, uint32_t size, Reallocator reallocator)
{
    Attach(buffer, capacity, size, reallocator);
}

ZQ_TMemoryStream::~ZQ_TMemoryStream() { ReleaseAll(); }

ZQ_TMemoryStream& ZQ_TMemoryStream::operator=(const ZQ_TMemoryStream& other) { return CopyFrom(other); }

// Leaves size, capacity and position as they were, so each caller that keeps the stream alive must
// set them afterwards.
void ZQ_TMemoryStream::ReleaseAll()
{
    if (m_owned)
        zq_free(m_buffer);
    zq_free(m_marks);
    m_buffer = nullptr;
    m_marks = nullptr;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::CopyFrom(const ZQ_TMemoryStream& other)
{
    if (&other == this)
        return *this;
    // Copies are made before anything of this stream is released.
    unsigned char* buffer = static_cast<unsigned char*>(zq_memdup(other.m_buffer, other.m_capacity));
    uint32_t* marks = nullptr;
    try {
        if (other.m_marks)
            marks = static_cast<uint32_t*>(zq_memdup(other.m_marks, 256 * sizeof(uint32_t)));
    } catch (...) {
        zq_free(buffer);
        throw;
    }
    ReleaseAll();
    m_position = other.m_position;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_buffer = buffer;
    m_marks = marks;
    // The copy owns its block even if the source was attached to one, so the source's permission
    // to reallocate and its reallocator are not taken over.
    m_owned = true;
    m_mayReallocate = false;
    m_reallocator = nullptr;
    return *this;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::Assign(const ZQ_TMemoryStream& other)
{
    if (&other == this)
        return *this;
    // An owned block is duplicated, as two streams would otherwise both free it. An attached block
    // is shared, and only the marks are copied.
    if (other.m_owned) {
        CopyFrom(other);
    } else {
        uint32_t* marks =
            other.m_marks ? static_cast<uint32_t*>(zq_memdup(other.m_marks, 256 * sizeof(uint32_t))) : nullptr;
        ReleaseAll();
        m_position = other.m_position;
        m_size = other.m_size;
        m_capacity = other.m_capacity;
        m_buffer = other.m_buffer;
        m_marks = marks;
    }
    // CopyFrom has reset these three, so they are set again here to give the source's growth rules
    // to this stream in both cases.
    m_owned = other.m_owned;
    m_mayReallocate = other.m_mayReallocate;
    m_reallocator = other.m_reallocator;
    return *this;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::Attach(void* buffer, uint32_t capacity, uint32_t size, Reallocator reallocator)
{
    ReleaseAll();
    m_buffer = static_cast<unsigned char*>(buffer);
    m_capacity = capacity;
    // The size is cut to the capacity, so reads cannot go beyond the attached block: capacity 100
    // with size 150 gives 100.
    m_size = size > capacity ? capacity : size;
    m_position = 0;
    m_owned = false;
    m_mayReallocate = false;
    m_reallocator = reallocator;
    return *this;
}

const unsigned char* ZQ_TMemoryStream::At(uint32_t index) const
{
    if (index >= m_size)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    return m_buffer + index;
}

unsigned char* ZQ_TMemoryStream::At(uint32_t index)
{
    // Unlike the const form, which raises, this one grows the data to include the index: index 9
    // on 4 bytes of data makes the size 10. Growing may move the block and so invalidate pointers
    // obtained earlier.
    if (index >= m_size)
        SetSize(index + 1);
    return m_buffer + index;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::Clear()
{
    ReleaseAll();
    m_owned = true;
    m_mayReallocate = false;
    m_position = m_size = m_capacity = 0;
    m_reallocator = nullptr;
    return *this;
}

[[gnu::hot]] ZQ_TMemoryStream& ZQ_TMemoryStream::SetSize(uint32_t size)
{
    const uint32_t position = m_position;
    const uint32_t oldSize = m_size;
    if (size > m_size) {
        // Grow through the usual path, measured from the start.
        m_position = 0;
        try {
            ReserveTo(size);
        } catch (...) {
            m_position = position;
            m_size = oldSize;
            throw;
        }
        m_position = position;
        // ReserveTo fills only up to the position, which was 0 during the call, so the new bytes
        // have to be cleared here.
        std::memset(m_buffer + oldSize, 0, size - oldSize);
    }
    m_size = size;
    // Shrinking keeps the block and its capacity but pulls the position back to the new end.
    if (size < m_position)
        m_position = size;
    return *this;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::SetMayReallocate(bool may)
{
    m_mayReallocate = may;
    return *this;
}

ZQ_TMemoryStream& ZQ_TMemoryStream::Reserve(uint32_t count)
{
    // Added in 64 bits, so a sum beyond the 32-bit range is caught by ReserveTo instead of
    // wrapping to a small number.
    ReserveTo(uint64_t(m_position) + count);
    return *this;
}

void ZQ_TMemoryStream::ReserveTo(uint64_t needed)
{
    if (needed > UINT32_MAX)
        zq_raise<ZQ_EOutOfMemory>(kSource, __LINE__);
    if (needed > m_capacity) {
        // Doubles the need and rounds to a multiple of 1024: 100 gives 1024, 1500 gives 3072. If
        // doubling leaves the 32-bit range, only the need is rounded up: 3,000,000,000 gives
        // 3,000,000,512.
        uint64_t capacity = (2 * needed + 1023) & ~uint64_t(1023);
        if (capacity > UINT32_MAX)
            capacity = (needed + 1023) & ~uint64_t(1023);
        if (capacity > UINT32_MAX)
            zq_raise<ZQ_EOutOfMemory>(kSource, __LINE__);
        uint32_t newCapacity = static_cast<uint32_t>(capacity);
        if (m_owned) {
            m_buffer = static_cast<unsigned char*>(zq_realloc(m_buffer, newCapacity));
        } else if (m_mayReallocate) {
            // The data moves to a block of the stream's own. The attached one is not freed, and
            // from here on growth takes the owned path.
            auto* fresh = static_cast<unsigned char*>(zq_malloc(newCapacity));
            if (m_size)
                std::memcpy(fresh, m_buffer, m_size);
            m_buffer = fresh;
            m_owned = true;
        } else if (m_reallocator) {
            // The reallocator may change the capacity through the pointer. Nothing is copied here,
            // so the block it returns must already hold the data.
            void* fresh = m_reallocator(this, &newCapacity);
            if (!fresh)
                zq_raise<ZQ_EOutOfMemory>(kSource, __LINE__);
            m_buffer = static_cast<unsigned char*>(fresh);
            m_capacity = newCapacity;
            // A reallocator that gave less room than asked leaves the stream full.
            if (newCapacity < needed)
                zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
        } else {
            zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
        }
        m_capacity = newCapacity;
    }
    // A gap between the data's end and the position becomes zero bytes.
    if (m_position > m_size)
        std::memset(m_buffer + m_size, 0, m_position - m_size);
    // The data ends where the reservation ends, even if it reached further before: writing 2 bytes
    // at position 3 of 10 leaves a size of 5.
    m_size = static_cast<uint32_t>(needed);
}

// The position may lie past the end after a Seek; the comparison keeps the unsigned subtraction
// from wrapping to a huge count.
uint32_t ZQ_TMemoryStream::Available() { return m_position >= m_size ? 0 : m_size - m_position; }

uint32_t ZQ_TMemoryStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    const uint32_t available = Available();
    // Checked before anything is copied, so a failed read leaves the position where it was. A
    // minimum of 0 makes a read at the end return 0 instead of raising.
    if (available < minimum)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    const uint32_t n = maximum < available ? maximum : available;
    if (n)
        std::memcpy(buffer, m_buffer + m_position, n);
    m_position += n;
    return n;
}

ZQ_IStream& ZQ_TMemoryStream::Read(void* buffer, uint32_t length)
{
    if (Available() < length)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    if (length)
        std::memcpy(buffer, m_buffer + m_position, length);
    m_position += length;
    return *this;
}

uint8_t ZQ_TMemoryStream::Read()
{
    if (m_position >= m_size)
        zq_raise<ZQ_EStreamEndReached>(kSource, __LINE__);
    return m_buffer[m_position++];
}

bool ZQ_TMemoryStream::Skip(uint32_t count)
{
    if (Available() < count)
        return false;
    m_position += count;
    return true;
}

ZQ_IStream& ZQ_TMemoryStream::Write(const void* data, uint32_t length)
{
    Reserve(length);
    if (length)
        std::memcpy(m_buffer + m_position, data, length);
    m_position += length;
    return *this;
}

ZQ_IStream& ZQ_TMemoryStream::Write(uint8_t value)
{
    Reserve(1);
    m_buffer[m_position++] = value;
    return *this;
}

ZQ_IStream& ZQ_TMemoryStream::Mark(uint32_t index, uint32_t)
{
    if (!m_marks)
        m_marks = static_cast<uint32_t*>(zq_calloc(256, sizeof(uint32_t)));
    // Only the low 8 bits choose the slot, so index 256 shares slot 0. The table starts zeroed and
    // is made on the first Mark.
    m_marks[index & 0xFF] = m_position;
    return *this;
}

ZQ_IStream& ZQ_TMemoryStream::Unmark(uint32_t index)
{
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__);
    m_marks[index & 0xFF] = 0;
    return *this;
}

ZQ_IStream& ZQ_TMemoryStream::Reset(uint32_t index)
{
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__);
    // A slot that was never set, or was cleared by Unmark, holds 0 and leads back to the start;
    // only a stream without a table raises.
    Seek(m_marks[index & 0xFF]);
    return *this;
}

[[gnu::hot]] uint32_t ZQ_TMemoryStream::Seek(uint32_t position)
{
    const uint32_t previous = m_position;
    // No bounds are checked. Past the end, reads of one or more bytes raise, while a write first
    // fills the gap. The old position is returned so a caller can go back to it.
    m_position = position;
    return previous;
}
