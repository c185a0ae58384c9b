// A readable, writable, markable and seekable stream over bytes in memory:
// a growable buffer of its own, or a buffer its caller attaches (optionally
// with a function that grows it).
#pragma once

#include "ZQTypes/zq_classdecl.h"
#include "ZQTypes/zq_istream.h"
#include "ZQTypes/zq_tobject.h"

#include <cstdint>
#include <cstring>

class ZQ_TMemoryStream : public ZQ_TObject, public virtual ZQ_IStream
{
    ZQ_DECLARE_CLASS(ZQ_TMemoryStream)
public:
    // Called with the capacity already set to the wanted value; gives the
    // new buffer (it may change the capacity) or null on failure.
    using Reallocator = void* (*)(ZQ_TMemoryStream* stream, uint32_t* capacity);

    // Selects the copying constructor that shares an attached buffer.
    struct ShareAttached
    {};

    ZQ_TMemoryStream();
    // Copies as CopyFrom: never shares a buffer.
    ZQ_TMemoryStream(const ZQ_TMemoryStream& other);
    // Copies as Assign.
    ZQ_TMemoryStream(const ZQ_TMemoryStream& other, ShareAttached);
    ZQ_TMemoryStream(void* buffer, uint32_t capacity, uint32_t size, Reallocator reallocator = nullptr);
    ~ZQ_TMemoryStream() override;
    ZQ_TMemoryStream& operator=(const ZQ_TMemoryStream& other);

    virtual ZQ_TMemoryStream& CopyFrom(const ZQ_TMemoryStream& other);
    virtual ZQ_TMemoryStream& Assign(const ZQ_TMemoryStream& other);
    virtual ZQ_TMemoryStream& Attach(void* buffer, uint32_t capacity, uint32_t size, Reallocator reallocator = nullptr);
    const unsigned char* GetData() const { return m_buffer; }
    unsigned char* GetData() { return m_buffer; }
    // Raises ZQ_EStreamEndReached for an index at or past the size.
    virtual const unsigned char* At(uint32_t index) const;
    // Extends the size to index + 1 when needed.
    virtual unsigned char* At(uint32_t index);
    uint32_t GetSize() const { return m_size; }
    uint32_t GetCapacity() const { return m_capacity; }
    bool IsOwned() const { return m_owned; }
    virtual ZQ_TMemoryStream& Clear();
    virtual ZQ_TMemoryStream& SetSize(uint32_t size);
    bool GetMayReallocate() const { return m_mayReallocate; }
    ZQ_TMemoryStream& SetMayReallocate(bool may);
    // Room for count bytes at the position; the size becomes position + count.
    virtual ZQ_TMemoryStream& Reserve(uint32_t count);

    bool Close() override { return true; }
    bool Flush() override { return true; }
    bool IsReadable() override { return true; }
    bool IsWritable() override { return true; }
    bool IsMarkable() override { return true; }
    bool IsSeekable() override { return true; }
    uint32_t Available() override;
    uint32_t Read(void* buffer, uint32_t minimum, uint32_t maximum) override;
    ZQ_IStream& Read(void* buffer, uint32_t length) override;
    uint8_t Read() override;
    bool Skip(uint32_t count) override;
    ZQ_IStream& Write(const void* data, uint32_t length) override;
    ZQ_IStream& Write(uint8_t value) override;
    ZQ_IStream& Mark(uint32_t index, uint32_t limit = 0) override;
    ZQ_IStream& Unmark(uint32_t index) override;
    ZQ_IStream& Reset(uint32_t index) override;
    uint32_t Tell() override { return m_position; }
    uint32_t Seek(uint32_t position) override;

    // This class's own Write and Read, done in place when the room or the
    // bytes are there: a data stream writes and reads its tags through them.
    void WriteInPlace(const void* data, uint32_t length)
    {
        if (m_position <= m_size && m_size <= m_capacity && length <= m_capacity - m_position) {
            if (length)
                std::memcpy(m_buffer + m_position, data, length);
            m_position += length;
            m_size = m_position;
        } else {
            ZQ_TMemoryStream::Write(data, length);
        }
    }
    void ReadInPlace(void* buffer, uint32_t length)
    {
        if (m_position <= m_size && length <= m_size - m_position) {
            if (length)
                std::memcpy(buffer, m_buffer + m_position, length);
            m_position += length;
        } else {
            ZQ_TMemoryStream::Read(buffer, length);
        }
    }
    uint8_t ReadInPlace() { return m_position < m_size ? m_buffer[m_position++] : ZQ_TMemoryStream::Read(); }

private:
    void ReleaseAll();
    void ReserveTo(uint64_t needed);

    bool m_owned = true;
    bool m_mayReallocate = false;
    uint32_t m_position = 0;
    uint32_t m_size = 0;
    uint32_t m_capacity = 0;
    unsigned char* m_buffer = nullptr;
    uint32_t* m_marks = nullptr;
    Reallocator m_reallocator = nullptr;
};
