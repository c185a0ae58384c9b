// The buffered stream.
#include "ZQTypes/zq_tbufferedstream.h"

#include "ZQTypes/zq_exceptions.h"
#include "ZQTypes/zq_memalloc.h"

#include <algorithm>
#include <cstring>

namespace {

// Puts a read buffer and a write buffer in front of another ZQ_IStream, so that small transfers
// need not each reach it. Reads drain the read buffer and call Refill when it is empty; writes
// collect in the write buffer until Flush hands them on through WriteOut. For each side, a base
// holds the stream position of the buffer's first byte, a position the next byte, and a fill the
// count of valid bytes. The bound stream is not owned and must outlive this object, whose
// destructor still flushes to it.
const char* const kSource = "ZQTypes/Private/Source/zq_tbufferedstream";

ZQ_TObject* CreateBufferedStream() { return new ZQ_TBufferedStream(); }

// Lifts small sizes to MinimumSize, 0 included. With no capacity, the loop in Write would copy
// nothing per turn and not end.
uint32_t Sized(uint32_t size)
{
    return size <= ZQ_TBufferedStream::MinimumSize ? ZQ_TBufferedStream::MinimumSize : size;
}

uint8_t* CopyOf(const uint8_t* block, uint32_t size)
{
    auto* copy = static_cast<uint8_t*>(zq_malloc(size));
    std::memcpy(copy, block, size);
    return copy;
}

} // namespace

ZQ_TClassInfo* ZQ_TBufferedStream::ClassInfo()
{
    return ZQ_TClassInfo::Declare(false, "ZQ_TBufferedStream", sizeof(ZQ_TBufferedStream), ZQ_TObject::ClassInfo(),
                                  &CreateBufferedStream, nullptr, {ZQ_IStream::ClassInfo()});
}

void* ZQ_TBufferedStream::FindClass(const char* name)
{
    if (!name)
        return ClassInfo();
    if (std::strcmp(name, "ZQ_TBufferedStream") == 0)
        return this;
    if (void* p = ZQ_TObject::FindClass(name))
        return p;
    return ZQ_IStream::FindClass(name);
}

ZQ_TBufferedStream::ZQ_TBufferedStream() = default;

ZQ_TBufferedStream::ZQ_TBufferedStream(uint32_t readSize, uint32_t writeSize)
    : m_readSize(Sized(readSize)), m_writeSize(Sized(writeSize))
{}

ZQ_TBufferedStream::ZQ_TBufferedStream(ZQ_IStream* stream, uint32_t readSize, uint32_t writeSize)
    : m_readSize(Sized(readSize)), m_writeSize(Sized(writeSize))
{
    Bind(stream);
}

ZQ_TBufferedStream::ZQ_TBufferedStream(const ZQ_TBufferedStream& other)
    : ZQ_IInterface(other), ZQ_IStream(other), ZQ_TObject(other)
{
    *this = other;
}

ZQ_TBufferedStream::~ZQ_TBufferedStream()
{
    if (m_stream) {
        try {
            Flush();
        } catch (...) {
            // A destructor must not throw; whoever needs to know whether the
            // last bytes arrived calls Flush or Close first.
        }
    }
    Release();
}

void ZQ_TBufferedStream::Release()
{
    zq_free(m_readBuffer);
    zq_free(m_writeBuffer);
    zq_free(m_marks);
    m_readBuffer = m_writeBuffer = nullptr;
    m_marks = nullptr;
}

ZQ_TBufferedStream& ZQ_TBufferedStream::operator=(const ZQ_TBufferedStream& other)
{
    if (this == &other)
        return *this;
    // Bytes still pending here belong to the old stream and must go out before m_stream changes.
    if (m_stream)
        Flush();
    // Copies first, so that a failed allocation leaves this stream as it was.
    uint8_t* read = other.m_readBuffer ? CopyOf(other.m_readBuffer, other.m_readSize) : nullptr;
    uint8_t* write = nullptr;
    uint32_t* marks = nullptr;
    try {
        // Buffers are copied at full capacity, not just their fill, so they match the sizes taken
        // over below and can be filled further.
        if (other.m_writeBuffer)
            write = CopyOf(other.m_writeBuffer, other.m_writeSize);
        if (other.m_marks)
            marks = reinterpret_cast<uint32_t*>(
                CopyOf(reinterpret_cast<const uint8_t*>(other.m_marks), 256 * sizeof(uint32_t)));
    } catch (...) {
        // marks is not freed because its allocation is the last that can fail; whenever this runs
        // it is still null.
        zq_free(read);
        zq_free(write);
        throw;
    }
    Release();
    m_stream = other.m_stream;
    m_readSize = other.m_readSize;
    m_writeSize = other.m_writeSize;
    m_readBuffer = read;
    m_writeBuffer = write;
    m_marks = marks;
    m_readFill = other.m_readFill;
    m_writeFill = other.m_writeFill;
    m_readPosition = other.m_readPosition;
    m_writePosition = other.m_writePosition;
    m_readBase = other.m_readBase;
    m_writeBase = other.m_writeBase;
    return *this;
}

// Null unbinds. Pending writes go to the old stream first, whereas unread bytes already fetched
// from it are dropped.
ZQ_TBufferedStream& ZQ_TBufferedStream::Bind(ZQ_IStream* stream)
{
    if (m_stream)
        Flush();
    m_stream = stream;
    m_readFill = m_writeFill = 0;
    m_readPosition = m_writePosition = 0;
    // A seekable stream may be bound midway, so both bases start at its current position;
    // otherwise positions count from 0 at binding.
    m_readBase = m_writeBase = (stream && stream->IsSeekable()) ? stream->Tell() : 0;
    return *this;
}

ZQ_IStream& ZQ_TBufferedStream::Bound()
{
    if (!m_stream)
        zq_raise<ZQ_EStreamIsNotBound>(kSource, __LINE__);
    return *m_stream;
}

// Call it only with the buffer drained, since unread bytes would be lost. It either leaves at
// least one byte or raises, which is why Read can index the buffer straight afterwards.
void ZQ_TBufferedStream::Refill()
{
    ZQ_IStream& stream = Bound();
    // Steps over the finished window: base 100 with 64 bytes filled becomes 164. As the fill is
    // then cleared, a retry after a failed read adds nothing more.
    m_readBase += m_readFill;
    if (!m_readBuffer)
        m_readBuffer = static_cast<uint8_t*>(zq_malloc(m_readSize));
    // Emptied before the read: a read that raises leaves a consistent,
    // empty buffer behind.
    m_readFill = 0;
    m_readPosition = 0;
    m_readFill = stream.Read(m_readBuffer, 1, m_readSize);
}

void ZQ_TBufferedStream::WriteOut()
{
    if (m_writeFill == 0)
        return;
    ZQ_IStream& stream = Bound();
    // The counters are cleared only after this succeeds, so a write that raises leaves the bytes
    // pending.
    stream.Write(m_writeBuffer, m_writeFill);
    if (stream.IsSeekable()) {
        stream.Seek(m_writeBase + m_writePosition);
        m_writeBase = stream.Tell();
    } else {
        m_writeBase += m_writeFill;
    }
    m_writePosition = 0;
    m_writeFill = 0;
}

bool ZQ_TBufferedStream::Close()
{
    const bool flushed = Flush();
    const bool closed = Bound().Close();
    return flushed && closed;
}

bool ZQ_TBufferedStream::Flush()
{
    ZQ_IStream& stream = Bound();
    WriteOut();
    return stream.Flush();
}

bool ZQ_TBufferedStream::IsReadable() { return m_stream && m_stream->IsReadable(); }
bool ZQ_TBufferedStream::IsWritable() { return m_stream && m_stream->IsWritable(); }
bool ZQ_TBufferedStream::IsMarkable() { return m_stream && m_stream->IsSeekable(); }
bool ZQ_TBufferedStream::IsSeekable() { return m_stream && m_stream->IsSeekable(); }

uint32_t ZQ_TBufferedStream::Available() { return Bound().Available() + (m_readFill - m_readPosition); }

uint8_t ZQ_TBufferedStream::Read()
{
    Bound();
    if (m_readPosition >= m_readFill)
        Refill();
    return m_readBuffer[m_readPosition++];
}

ZQ_IStream& ZQ_TBufferedStream::Read(void* buffer, uint32_t length)
{
    Bound();
    auto* out = static_cast<uint8_t*>(buffer);
    while (length > 0) {
        if (m_readPosition >= m_readFill)
            Refill();
        // Should a later Refill raise, the bytes copied so far stay in the caller's buffer and are
        // already consumed.
        const uint32_t n = std::min(length, m_readFill - m_readPosition);
        std::memcpy(out, m_readBuffer + m_readPosition, n);
        m_readPosition += n;
        out += n;
        length -= n;
    }
    return *this;
}

uint32_t ZQ_TBufferedStream::Read(void* buffer, uint32_t minimum, uint32_t maximum)
{
    Bound();
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t delivered = 0;
    for (;;) {
        const uint32_t n = std::min(maximum - delivered, m_readFill - m_readPosition);
        if (n > 0) {
            std::memcpy(out + delivered, m_readBuffer + m_readPosition, n);
            m_readPosition += n;
            delivered += n;
        }
        // The stream is asked for more only while the minimum is unmet: with 3 bytes buffered and
        // maximum 10, minimum 2 returns 3 at once and minimum 4 refills. Minimum 0 on an empty
        // buffer returns 0. The second test ends the loop when minimum exceeds maximum.
        if (delivered >= minimum || delivered >= maximum)
            return delivered;
        Refill();
    }
}

bool ZQ_TBufferedStream::Skip(uint32_t count)
{
    ZQ_IStream& stream = Bound();
    const uint32_t left = m_readFill - m_readPosition;
    if (count <= left) {
        m_readPosition += count;
        return true;
    }
    const bool skipped = stream.Skip(count - left);
    // Uses m_readPosition before it is cleared. With base 0, 64 bytes filled and position 60,
    // skipping 10 moves the stream by 6 and gives base 70.
    m_readBase += m_readPosition + count;
    m_readFill = m_readPosition = 0;
    return skipped;
}

ZQ_IStream& ZQ_TBufferedStream::Write(uint8_t value)
{
    Bound();
    if (!m_writeBuffer)
        m_writeBuffer = static_cast<uint8_t*>(zq_malloc(m_writeSize));
    // A buffer filled by the last byte waits until the next write, unlike in the block version,
    // which flushes as soon as it is full.
    if (m_writePosition >= m_writeSize)
        Flush();
    m_writeBuffer[m_writePosition++] = value;
    m_writeFill = std::max(m_writeFill, m_writePosition);
    return *this;
}

ZQ_IStream& ZQ_TBufferedStream::Write(const void* data, uint32_t length)
{
    Bound();
    if (!m_writeBuffer)
        m_writeBuffer = static_cast<uint8_t*>(zq_malloc(m_writeSize));
    const auto* in = static_cast<const uint8_t*>(data);
    while (length > 0) {
        // Write(uint8_t) can leave the buffer full, so room is made before copying.
        if (m_writePosition >= m_writeSize) {
            m_writeFill = m_writeSize;
            Flush();
        }
        const uint32_t n = std::min(length, m_writeSize - m_writePosition);
        std::memcpy(m_writeBuffer + m_writePosition, in, n);
        m_writePosition += n;
        m_writeFill = std::max(m_writeFill, m_writePosition);
        in += n;
        length -= n;
        if (m_writePosition >= m_writeSize) {
            m_writeFill = m_writeSize;
            Flush();
        }
    }
    return *this;
}

ZQ_IStream& ZQ_TBufferedStream::Mark(uint32_t index, uint32_t)
{
    Bound();
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__);
    if (!m_marks)
        m_marks = static_cast<uint32_t*>(zq_calloc(256, sizeof(uint32_t)));
    m_marks[index % 256] = Tell();
    return *this;
}

ZQ_IStream& ZQ_TBufferedStream::Unmark(uint32_t index)
{
    Bound();
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__);
    // Without a mark table there is nothing to clear, so this passes quietly, whereas Reset
    // raises. A cleared slot holds 0, and Reset then goes to position 0.
    if (m_marks)
        m_marks[index % 256] = 0;
    return *this;
}

ZQ_IStream& ZQ_TBufferedStream::Reset(uint32_t index)
{
    Bound();
    if (!IsMarkable())
        zq_raise<ZQ_EStreamIsNotMarkable>(kSource, __LINE__);
    if (!m_marks)
        zq_raise<ZQ_EIllegalStreamMark>(kSource, __LINE__);
    Seek(m_marks[index % 256]);
    return *this;
}

uint32_t ZQ_TBufferedStream::Tell()
{
    Bound();
    if (!IsSeekable())
        zq_raise<ZQ_EStreamIsNotSeekable>(kSource, __LINE__);
    if (m_readBase != 0 || m_readPosition != 0)
        return m_readBase + m_readPosition;
    return m_writeBase + m_writePosition;
}

uint32_t ZQ_TBufferedStream::Seek(uint32_t position)
{
    ZQ_IStream& stream = Bound();
    if (!IsSeekable())
        zq_raise<ZQ_EStreamIsNotSeekable>(kSource, __LINE__);
    const uint32_t previous = Tell();
    // Pending bytes belong before the move, so they go out first; what the read buffer holds was
    // fetched for the old position and is discarded below.
    Flush();
    stream.Seek(position);
    m_readBase = m_writeBase = position;
    m_readFill = m_writeFill = 0;
    m_readPosition = m_writePosition = 0;
    return previous;
}
